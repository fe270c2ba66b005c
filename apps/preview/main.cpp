// The media library browser.
#include "library/browser_window.h"
#include "platform/application.h"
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
    QApplication::setApplicationName(QStringLiteral("preview"));
    widgets::ApplyOneLook(app);

    platform::SystemServices system;
    const platform::Services& services = system.services();
    app.setErrorPrompter(services.prompter);

    const auto folder = services.fs->toVirtual(platform::selfPath().parent());
    if (!folder) {
        services.prompter->errorBox(QStringLiteral("The program folder is on no drive."));
        return 1;
    }
    QStringList arguments = app.arguments();
    arguments.removeFirst();

    library::TForm1 form(services, *folder, arguments);
    form.show();
    return app.exec();
}
