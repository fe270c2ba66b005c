// The zoom viewer.
#include "library/viewer_window.h"
#include "platform/application.h"
#include "platform/prompter.h"
#include "platform/qt_media_player.h"
#include "platform/system_services.h"
#include "widgets/look.h"

int main(int argc, char** argv) {
    platform::PrepareMediaBackend();
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("magnifier"));
    widgets::ApplyOneLook(app);

    platform::SystemServices system;
    const platform::Services& services = system.services();
    app.setErrorPrompter(services.prompter);

    QStringList arguments = app.arguments();
    arguments.removeFirst();
    library::viewer::TForm1 form(services, arguments);
    QObject::connect(&form, &library::viewer::TForm1::startCancelled, &app,
                     [&app] { app.exit(0); }, Qt::QueuedConnection);
    form.show();
    return app.exec();
}
