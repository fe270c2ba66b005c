// The authoring tool's Preview over the staged player: the tool's window
// driven offscreen starts the real runorva on its work folder, and the next
// Preview closes that player through the window directory before it starts
// the next one.
#include "core/lang_table.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "main_window_fixture.h"
#include "platform/application.h"
#include "platform/processes.h"
#include "platform/transcript.h"
#include "platform/window_directory.h"
#include "program_machine.h"
#include "record_samples.h"
#include "widgets/look.h"
#include "workspace/page_grid.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <functional>

using platform::VPath;
using workspace::testing::MainWindowFixture;

namespace {

using appstest::waitUntil;

bool copyStaged(MainWindowFixture& f, const QString& name) {
    QFile source(platform::testing::programDir() + u'/' + name);
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    f.root.writeFile("c/prog/" + name, source.readAll());
    return QFile::setPermissions(f.root.native("c/prog/" + name),
                                 source.permissions() | QFileDevice::ExeOwner);
}

}  // namespace

class PreviewRunTest : public QObject {
    Q_OBJECT
private slots:
    void preview_starts_runorva_and_closes_it_before_the_next_one() {
        MainWindowFixture f;
        QVERIFY(copyStaged(f, "runorva"));
        QVERIFY(copyStaged(f, "rlang.asc"));
        // The player reads the same drives, answers its boxes at once and
        // publishes its window where the tool looks for it.
        f.root.writeFile("config/orvalis/drives.conf",
                         QStringLiteral("C=%1 fixed\nalias C:\\tempkelv=%2\n")
                             .arg(f.root.native("c"), f.root.native("cache/tempkelv"))
                             .toUtf8());
        qputenv(platform::kTranscriptVariable, f.root.native("transcript.txt").toUtf8());
        const QString windowFolder = f.root.native("runtime/orvalis/win");
        QDir().mkpath(windowFolder);
        platform::LocalWindowDirectory windows{platform::NativePath(windowFolder)};
        f.services.windows = &windows;
        platform::SystemProcesses processes(f.root.fs());
        f.services.processes = &processes;
        QVERIFY(f.start());
        f.show();

        auto& s = f.window->state();
        core::TPageRecord p;
        p.PageNumber = 2;
        p.Title = QStringLiteral("Page 2");
        s.PagesFile.write(s.PagesFile.appendIndex(), p);
        core::writeRecordFile(
            f.root.fs(), VPath("C:\\prog\\base\\2.ACT"),
            std::vector<core::TElementRecord>{[&] {
                // Drawn at once, without action, in the player's words.
                const auto lang =
                    core::LangTable::load(f.root.fs(), VPath("C:\\prog\\rlang.asc"));
                auto e = coretest::element(5, 1, "\\a.jpg");
                e.Transition = lang.text(220);
                e.Action = lang.text(280);
                return e;
            }()});
        {
            // The page's picture, on the player's drive.
            QImage image(10, 10, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG");
            f.root.writeFile("c/a.jpg", bytes);
        }
        f.window->page().FillPageCombo(2);
        s.CurrentPage = 2;
        f.window->page().LoadPage(2);
        f.window->page().WritePageJournal(2);
        s.Modified = 0;

        const auto playerWindow = [&] { return windows.find(QStringLiteral("Form1")); };
        f.window->BJouer->click();
        std::optional<platform::FoundWindow> first;
        QVERIFY2(waitUntil([&] { return (first = playerWindow()).has_value(); }),
                 "the first player never showed its window");

        f.window->Excuter1->trigger();
        // The first player was closed (its close answered) before the next
        // one started.
        QVERIFY2(waitUntil([&] { return !platform::isProcessRunning(first->pid); }),
                 "the first player still runs");
        std::optional<platform::FoundWindow> second;
        QVERIFY2(waitUntil([&] {
                     second = playerWindow();
                     return second && second->pid != first->pid;
                 }),
                 "the second player never showed its window");

        QVERIFY(windows.send(*second, platform::WindowRequest::Close));
        QVERIFY(waitUntil([&] { return !platform::isProcessRunning(second->pid); }));
        // A preview leaves the tool's work folder as it was.
        QVERIFY(f.root.fileExists("c/prog/base/2.Jou"));
        QFile transcript(f.root.native("transcript.txt"));
        QVERIFY(!transcript.exists() ||
                (transcript.open(QIODevice::ReadOnly) && !transcript.readAll().contains("box\t")));
        qunsetenv(platform::kTranscriptVariable);
        f.window.reset();  // before the directory it is published in
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    PreviewRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preview_run_test.moc"
