// GoogleTest main for tests that need a QApplication: widgets, screens and
// cursors exist only with one. Runs on the offscreen platform, also when the
// test list is read at build time, with the programs' one look.
#include "platform/testing/gtest_main.h"
#include "widgets/look.h"

#include <QApplication>

int main(int argc, char** argv) {
    return platform::testing::RunGoogleTests<QApplication>(
        argc, argv, &widgets::ApplyOneLook);
}
