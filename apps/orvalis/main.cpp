// The authoring tool.
#include "apps/orvalis/wiring.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/qt_media_player.h"
#include "platform/system_services.h"
#include "widgets/look.h"
#include "workspace/main_window.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    platform::PrepareMediaBackend();
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvalis"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvalis"));
    widgets::ApplyOneLook(app);

    platform::SystemServices system;
    const platform::Services& services = system.services();
    app.setErrorPrompter(services.prompter);

    // The folder of the program file itself, also when it was started
    // through a link.
    const auto appDir = orvalis::ProgramFolder(
        *services.fs, platform::NativePath(QCoreApplication::applicationDirPath()));
    if (!appDir) {
        services.prompter->errorBox(QStringLiteral("The program folder is on no drive."));
        return 1;
    }
    QStringList arguments = app.arguments();
    arguments.removeFirst();

    orvalis::AuthoringTool tool(services, *appDir, arguments);
    try {
        if (!tool.window().FormCreate()) {
            return 0;
        }
    } catch (const platform::Error& e) {
        // Outside the event loop nothing else would show it.
        services.prompter->errorBox(e.message());
        return 1;
    }
    tool.window().show();
    return app.exec();
}
