// GoogleTest main of the media player tests: the GStreamer backend, as the
// programs choose it, and the caller's sound server. Each test points
// XDG_RUNTIME_DIR at a folder of its own, where no server listens, so the
// server's socket is named before that happens.
#include "platform/qt_media_player.h"
#include "platform/testing/gtest_main.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
    platform::PrepareMediaBackend();
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/native");
        if (QFileInfo::exists(socket)) {
            qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toUtf8());
        }
    }
    return platform::testing::RunGoogleTests<QApplication>(argc, argv);
}
