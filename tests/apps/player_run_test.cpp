// The player as a real process over a copy of the staged program folder,
// with a home of its own and a transcript: the failure chains of its
// start-up, a second start that raises the first and ends, a close through
// the window directory, and the pictures of its snapshot hook.
#include "core/lang_table.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/drives.h"
#include "platform/fs.h"
#include "platform/window_directory.h"
#include "program_machine.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using appstest::kProgramWaitMs;
using appstest::stop;
using appstest::waitUntil;

// A machine of the player's own: home, XDG folders, a drive C: whose "prog"
// folder is a copy of the staged program folder, a presentation in
// C:\shows, and the transcript.
struct PlayerMachine : appstest::ProgramMachine {
    QString program = root + "/c/prog/runorva";
    std::shared_ptr<platform::DriveTable> drives;
    std::unique_ptr<platform::FileSystem> fs;

    PlayerMachine() : ProgramMachine(QStringLiteral("C=%1/c fixed\n")) {
        QDir().mkpath(root + "/c/shows");
        drives = std::make_shared<platform::DriveTable>(
            platform::DriveTable::fromText(QStringLiteral("C=%1/c fixed\n").arg(root)));
        fs = std::make_unique<platform::FileSystem>(drives);
        copyProgramFolder("c/prog", "runorva");
    }

    QString msg(int n) const {
        return core::LangTable::load(*fs, platform::VPath("C:\\prog\\rlang.asc")).text(n);
    }

    void writeFile(const QString& relative, const QByteArray& bytes) const {
        appstest::writeFile(root + u'/' + relative, bytes);
    }
    // <name>.OVP: a page of two columns and a second page; <name>.INI of
    // 320 x 240.
    void writePresentation(const QString& name, bool pack = true, bool settings = true) {
        std::vector<core::TPackedElementRecord> records;
        const auto add = [&](int page, int kind, int column, const char* file) {
            core::TPackedElementRecord r;
            r.PageNumber = page;
            r.Element.Kind = kind;
            r.Element.Column = column;
            r.Element.FileName = QString::fromLatin1(file);
            r.Element.Width = r.Element.Height = 10;
            r.Element.Speed = 50;
            // Drawn at once, without action.
            r.Element.Transition = msg(220);
            r.Element.Action = msg(280);
            records.push_back(r);
        };
        // The pictures, on the player's drive.
        for (const char* picture : {"a", "b"}) {
            QImage image(10, 10, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG");
            writeFile(QStringLiteral("c/%1.jpg").arg(QLatin1String(picture)), bytes);
        }
        add(1, 3, 1, "\\a.jpg");
        add(1, 50, 2, "zone");
        add(2, 3, 1, "\\b.jpg");
        if (pack) {
            writeFile("c/shows/" + name + ".OVP", "");
            core::writeRecordFile(*fs, platform::VPath("C:\\shows\\" + name + ".OVP"), records);
        }
        if (settings) {
            QByteArray lines;
            for (int i = 0; i < 16; ++i) {
                lines += (i == 1 ? "320" : i == 2 ? "240" : i == 3 ? "1" : i == 4 ? "0" : "$");
                lines += "\r\n";
            }
            writeFile("c/shows/" + name + ".INI", lines);
        }
    }

    void setUp(QProcess& process, const QStringList& arguments,
               const QString& snapshots = {}) const {
        QProcessEnvironment env = environment();
        env.remove("ORVALIS_SNAPSHOTS");
        if (!snapshots.isEmpty()) {
            env.insert("ORVALIS_SNAPSHOTS", snapshots);
        }
        ProgramMachine::setUp(process, program, arguments, env);
    }

    // The texts of the boxes of the transcript.
    QStringList boxTexts() const {
        QStringList texts;
        for (const QStringList& box : boxes()) {
            texts << box.value(3);
        }
        return texts;
    }

    std::unique_ptr<platform::LocalWindowDirectory> windows() const {
        return std::make_unique<platform::LocalWindowDirectory>(
            platform::NativePath(runtime + "/orvalis/win"));
    }
};

bool waitForWindow(QProcess& process, platform::LocalWindowDirectory& windows) {
    return waitUntil([&] {
               return process.state() == QProcess::NotRunning ||
                      windows.findByPid(process.processId()).has_value();
           }) &&
           process.state() == QProcess::Running;
}

}  // namespace

class PlayerRunTest : public QObject {
    Q_OBJECT
private slots:
    void start_up_failures_are_told_in_order_and_the_player_ends() {
        struct Case {
            const char* name;
            bool pack, emptyPack, settings;
            std::vector<int> messages;  // 0: the work copy's path and message 3
        };
        const std::vector<Case> cases = {
            {"missing pack", false, false, true, {0, 16, 19}},
            {"empty pack", true, true, true, {18, 16, 19}},
            {"missing settings", true, false, false, {19}},
        };
        for (const Case& c : cases) {
            PlayerMachine m;
            QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));
            m.writePresentation("demo", c.pack, c.settings);
            if (c.emptyPack) {
                m.writeFile("c/shows/demo.OVP", "");
            }
            QProcess player;
            m.setUp(player, {"C:\\shows\\demo.OVP"});
            player.start();
            const bool ended = player.waitForFinished(kProgramWaitMs);
            stop(player);
            QVERIFY2(ended, c.name);
            QCOMPARE(player.exitCode(), 0);
            QStringList expected;
            for (int n : c.messages) {
                expected << (n == 0 ? "C:\\prog\\base\\pages.tae " + m.msg(3) : m.msg(n));
            }
            QCOMPARE(m.boxTexts(), expected);
        }
    }

    void a_split_path_plays_and_a_close_by_title_removes_base() {
        PlayerMachine m;
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));
        m.writePresentation("my show");
        const QString snaps = m.root + "/c/snaps";
        QProcess player;
        m.setUp(player, {"C:\\shows\\my", "show.OVP"}, snaps);
        player.start();
        auto directory = m.windows();
        auto& windows = *directory;
        QVERIFY2(waitForWindow(player, windows), "the player never showed its window");
        QVERIFY2(waitUntil([&] { return QFile::exists(snaps + "/snap-001.png"); }),
                 "the first page never waited");
        QVERIFY(QFile::exists(m.root + "/c/prog/base/1.Jou"));
        const auto form = windows.find(QStringLiteral("Form1"));
        QVERIFY(form.has_value());
        QVERIFY(windows.send(*form, platform::WindowRequest::Close));
        const bool ended = player.waitForFinished(kProgramWaitMs);
        stop(player);
        QVERIFY(ended);
        QVERIFY(!QFileInfo::exists(m.root + "/c/prog/base"));
        QFile list(snaps + "/snapshots.txt");
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = list.readAll().split('\n');
        QVERIFY(lines.value(0).startsWith("001 1 1-2 1 "));
        QVERIFY(lines.value(1).startsWith("002 1 1-2 1 "));
        QImage picture(snaps + "/snap-001.png");
        QCOMPARE(picture.size(), QSize(320, 240));
        // The first page's picture (10 x 10 at the corner) on a black page.
        const QColor shown = picture.pixelColor(5, 5);
        QVERIFY(qAbs(shown.red() - 0) < 12 && qAbs(shown.green() - 128) < 12 &&
                qAbs(shown.blue() - 128) < 12);
        QCOMPARE(picture.pixelColor(15, 15), QColor(Qt::black));
        QCOMPARE(m.boxTexts(), QStringList{});
    }

    void a_second_start_raises_the_first_and_ends() {
        PlayerMachine m;
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));
        m.writePresentation("demo");
        QProcess first;
        m.setUp(first, {"C:\\shows\\demo.OVP"});
        first.start();
        auto directory = m.windows();
        auto& windows = *directory;
        QVERIFY2(waitForWindow(first, windows), "the first start never showed its window");
        QProcess second;
        m.setUp(second, {"C:\\shows\\demo.OVP"});
        second.start();
        const bool ended = second.waitForFinished(kProgramWaitMs);
        stop(second);
        const bool firstRuns = first.state() == QProcess::Running;
        stop(first);
        QVERIFY2(ended, "the second start did not end");
        QVERIFY2(firstRuns, "the first start ended");
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(m.boxTexts(), QStringList{});
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PlayerRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "player_run_test.moc"
