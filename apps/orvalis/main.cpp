// The authoring tool.
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/system_services.h"
#include "workspace/main_window.h"
#include "workspace/project_store.h"
#include "workspace/store_host.h"
#include "workspace/system_copies.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvalis"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvalis"));

    platform::SystemServices system;
    const platform::Services& services = system.services();
    app.setErrorPrompter(services.prompter);

    // The program folder, as the system's code spells paths: the folder of
    // the program file itself, also when it was started through a link.
    const auto appDir =
        services.fs->toVirtual(platform::NativePath(QCoreApplication::applicationDirPath()));
    if (!appDir) {
        services.prompter->errorBox(QStringLiteral("The program folder is on no drive."));
        return 1;
    }
    QString appDirText = appDir->text();
    while (appDirText.size() > 3 && appDirText.endsWith(u'\\')) {
        appDirText.chop(1);
    }
    if (appDirText.endsWith(u'\\')) {
        appDirText.chop(1);  // "C:\" -> "C:"
    }

    QStringList arguments = app.arguments();
    arguments.removeFirst();

    workspace::TSommaire window(services, appDirText, arguments);
    workspace::MainWindowStoreHost storeHost(window);
    workspace::NoSystemCopies systemCopies;
    workspace::ProjectStore store(window.state(), *services.fs, window.page(), storeHost,
                                  systemCopies);
    window.setProjectStore(&store);
    // The element dialogs, the media search and the windows of the other
    // commands are registered on window.commands() as they are built; until
    // then a row opens a stand-in that can only be cancelled, no media file
    // is found and those commands do nothing.
    try {
        if (!window.FormCreate()) {
            return 0;
        }
    } catch (const platform::Error& e) {
        // Outside the event loop nothing else would show it.
        services.prompter->errorBox(e.message());
        return 1;
    }
    window.show();
    return app.exec();
}
