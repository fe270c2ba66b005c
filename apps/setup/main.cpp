// The presentation installer, shipped in every exported presentation folder.
#include "installer/setup_forms.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/processes.h"
#include "platform/prompter.h"
#include "platform/qt_media_player.h"
#include "platform/system_services.h"
#include "widgets/look.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    platform::PrepareMediaBackend();
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("setup"));
    widgets::ApplyOneLook(app);
    QApplication::setQuitOnLastWindowClosed(false);

    platform::SystemServices system;
    const platform::Services& services = system.services();
    app.setErrorPrompter(services.prompter);

    const auto folder = services.fs->toVirtual(platform::selfPath().parent());
    if (!folder) {
        services.prompter->errorBox(QStringLiteral("The program folder is on no drive."));
        return 1;
    }
    installer::TFprinc form(services, *folder);
    QObject::connect(&form, &installer::TFprinc::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form.show();
    return app.exec();
}
