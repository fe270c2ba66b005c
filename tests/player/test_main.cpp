#include "platform/testing/gtest_main.h"

#include <QGuiApplication>

// Fontconfig keeps its caches for the life of the process; they are not
// leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\nleak:FcConfig\nleak:libglib\n";
}

// Text and metafile drawing need the font database: a QGuiApplication on the
// offscreen platform.
int main(int argc, char** argv) {
    return platform::testing::RunGoogleTests<QGuiApplication>(argc, argv);
}
