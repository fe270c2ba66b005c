// The presentation player.
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/processes.h"
#include "platform/prompter.h"
#include "platform/qt_media_player.h"
#include "platform/system_services.h"
#include "player/main_form.h"
#include "widgets/look.h"

#include <QCoreApplication>

namespace {

// The program folder as the system spells it: "C:\prog", "C:" for a root.
std::optional<QString> programFolder(const platform::FileSystem& fs) {
    const auto folder = fs.toVirtual(platform::selfPath().parent());
    if (!folder) {
        return std::nullopt;
    }
    QString text = folder->text();
    while (text.endsWith(u'\\')) {
        text.chop(1);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    platform::PrepareMediaBackend();
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("runorva"));
    widgets::ApplyOneLook(app);
    // The player ends when its window has closed, not when its boxes or a
    // hidden tray window leave no window on the screen.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::SystemServices system;
    const platform::Services& services = system.services();
    app.setErrorPrompter(services.prompter);

    const auto folder = programFolder(*services.fs);
    if (!folder) {
        services.prompter->errorBox(QStringLiteral("The program folder is on no drive."));
        return 1;
    }
    player::PlayerStart start;
    start.programFolder = *folder;
    start.programName = platform::selfName();
    start.arguments = app.arguments();
    start.arguments.removeFirst();
    // A test watching the real program asks for pictures of the page.
    const QString snapshots = qEnvironmentVariable("ORVALIS_SNAPSHOTS");
    if (!snapshots.isEmpty()) {
        start.snapshotFolder = services.fs->toVirtual(platform::NativePath(snapshots));
    }
    // ... and may replay the viewer's input, and print into PDF files.
    const QString input = qEnvironmentVariable("ORVALIS_INPUT_SCRIPT");
    if (!input.isEmpty()) {
        start.inputScript = services.fs->toVirtual(platform::NativePath(input));
    }
    const QString prints = qEnvironmentVariable("ORVALIS_PRINT_PDF");
    if (!prints.isEmpty()) {
        start.printFolder = services.fs->toVirtual(platform::NativePath(prints));
    }

    player::TForm1 form(services, std::move(start));
    QObject::connect(&form, &player::TForm1::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!form.FormCreate()) {
        return 0;
    }
    if (form.startsShown()) {
        form.show();
    }
    return app.exec();
}
