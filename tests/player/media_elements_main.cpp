// GoogleTest main of the media elements' tests: the fake players deliver
// their notices queued, so the tests need an application's event loop.
#include "platform/testing/gtest_main.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    return platform::testing::RunGoogleTests<QCoreApplication>(argc, argv);
}
