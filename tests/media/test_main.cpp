#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QTemporaryDir>

// Fontconfig keeps its caches for the life of the process; they are not
// leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\nleak:FcConfig\nleak:libglib\n";
}

// Text and metafile drawing need the font database: a QGuiApplication on the
// offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
