#pragma once

// The body of a GoogleTest main that needs a Qt application object (a
// QGuiApplication for fonts and pictures, a QApplication for widgets): on the
// offscreen platform unless the caller chose one, with a runtime folder of
// its own, as Qt wants one when the application starts; each test then
// points the XDG folders at its own temporary root.
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QtGlobal>

namespace platform::testing {

// setUp, when given, runs on the application object before the tests (the
// GUI tests' mains give it the programs' look).
template <class Application>
int RunGoogleTests(int argc, char** argv, void (*setUp)(Application&) = nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    if (setUp) {
        setUp(app);
    }
    return RUN_ALL_TESTS();
}

}  // namespace platform::testing
