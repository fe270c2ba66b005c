// The player's window driven offscreen over presentations the tests write:
// start-up in each run mode, the unpack into the work folder, the failure
// chains, the tray times on the fake clock and the close.
#include "player/main_form.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/application.h"
#include "platform/instance_lock.h"
#include "platform/services.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_instance_locks.h"
#include "platform/testing/fake_media_player.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/fake_tray_icon.h"
#include "platform/testing/fake_window_directory.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "platform/text.h"
#include "platform/window_directory.h"
#include "player/messages.h"
#include "player_window_fixture.h"
#include "record_samples.h"
#include "widgets/look.h"

#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using platform::VPath;
using player::TForm1;
using playertest::stagedText;

namespace {

constexpr int kWaitMs = 20000;  // bounds every wait: a guard, not a speed check

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// A line of the staged language table of the player.
core::TPackedElementRecord packed(int page, int kind, int column, const QString& name) {
    core::TPackedElementRecord p;
    p.Element = coretest::element(kind, column, name);
    // Drawn at once, without action.
    p.Element.Transition = stagedText(220);
    p.Element.Action = stagedText(player::msg::kNoAction);
    p.Element.Speed = 50;
    p.Element.Pause = 0;
    if (kind >= 30 && kind <= 49) {
        // A text element in black on white, left aligned.
        p.Element.Text = "Arial," + stagedText(130) + ",12";
        p.Element.Effect = stagedText(145) + ",0,0,0";
        p.Element.Colour1 = 0;
        p.Element.Colour2 = 0xFFFFFF;
    }
    p.PageNumber = page;
    return p;
}

// The settings lines of a presentation, every line unset but the size and
// the start page.
QStringList settingsLines(int width = 640, int height = 480, int startPage = 1) {
    QStringList lines(16, QStringLiteral("$"));
    lines[1] = QString::number(width);
    lines[2] = QString::number(height);
    lines[3] = QString::number(startPage);
    lines[4] = QStringLiteral("0");
    return lines;
}

// The program folder C:\prog with the shipped rlang.asc, and every service
// of the player faked.
struct PlayerWindowFixture : playertest::PlayerWindowServices {
    QString programName = QStringLiteral("runorva");

    explicit PlayerWindowFixture(QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(8, 0)))
        : PlayerWindowServices(now) {
        root.writeFile("c/shows/.keep", "");
        // The pictures the sample pages show, on the player's drive.
        for (const char* name : {"a", "b", "p"}) {
            writePicture(QStringLiteral("c/%1.jpg").arg(QLatin1String(name)), Qt::darkCyan);
        }
    }

    // A JPEG of one colour below the root.
    void writePicture(const QString& relative, QColor colour, QSize size = {16, 16}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 100);
        root.writeFile(relative, bytes);
    }

    QString msg(int n) {
        const core::LangTable table =
            core::LangTable::load(root.fs(), VPath("C:\\prog\\rlang.asc"));
        return table.text(n);
    }

    void writeLines(const QString& relative, const QStringList& lines) {
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += l.toLatin1() + "\r\n";
        root.writeFile(relative, bytes);
    }
    void writePack(const QString& relative,
                   const std::vector<core::TPackedElementRecord>& records) {
        root.writeFile(relative, "");
        core::writeRecordFile(
            root.fs(), *root.fs().toVirtual(platform::NativePath(root.native(relative))), records);
    }
    // demo.OVP with two pages, and its settings.
    std::vector<core::TPackedElementRecord> writeDemo(
        const QStringList& settings = settingsLines()) {
        const std::vector<core::TPackedElementRecord> records = {
            packed(1, 3, 1, "\\a.jpg"), packed(1, 30, 1, "text"), packed(1, 50, 2, "zone"),
            packed(2, 4, 1, "\\b.jpg")};
        writePack("c/shows/demo.OVP", records);
        writeLines("c/shows/demo.INI", settings);
        return records;
    }

    bool start(QStringList arguments, std::optional<VPath> snapshots = {}) {
        player::PlayerStart s;
        s.programFolder = QStringLiteral("C:\\prog");
        s.programName = programName;
        s.arguments = std::move(arguments);
        s.snapshotFolder = std::move(snapshots);
        form = std::make_unique<TForm1>(services, s);
        return form->FormCreate();
    }
    // Shows the window and lets its activation play the stand-in elements
    // until the page waits or the window closes.
    void showAndPlay() {
        form->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        play();
    }
    void play() { PlayerWindowServices::play(200); }
};

}  // namespace

class PlayerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void a_normal_run_unpacks_plays_and_leaves_no_base_after_a_close_by_title() {
        PlayerWindowFixture f;
        f.root.writeFile("win/.keep", "");
        platform::LocalWindowDirectory directory(platform::NativePath(f.root.native("win")));
        f.services.windows = &directory;
        const auto records = f.writeDemo();
        f.root.writeFile("c/prog/base/7.Jou", "left by an earlier run");
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        QVERIFY(f.form->holdsInstanceLock());
        QCOMPARE(f.form->run().PlayerFolder, QStringLiteral("C:\\prog"));
        QCOMPARE(f.form->applicationTitle(), QStringLiteral("demo.OVP"));
        QCOMPARE(f.root.fs().listFiles(VPath("C:\\prog\\base")),
                 (QStringList{"1.Jou", "2.Jou", "pages.tae"}));
        const QByteArray one = f.root.readFile("c/prog/base/1.Jou");
        QCOMPARE(one.size(), 4 * 952);
        QCOMPARE(one.left(952), QByteArray(952, '\0'));
        for (int i = 1; i <= 3; ++i) {
            const auto expected = records[size_t(i - 1)].Element.toBytes();
            QCOMPARE(one.mid(i * 952, 952),
                     QByteArray(reinterpret_cast<const char*>(expected.data()), 952));
        }
        QCOMPARE(f.root.readFile("c/prog/base/2.Jou").size(), 2 * 952);

        f.showAndPlay();
        const auto& s = f.form->sequencer()->state();
        QCOMPARE(s.PlayPage, 1);
        QCOMPARE(s.RunLastColumn, 2);
        QVERIFY(s.PageFinished);
        QCOMPARE(f.form->sequencer()->Im1().size(), QSize(640, 480));

        // As the authoring tool closes a preview player.
        const auto found = directory.find(QStringLiteral("Form1"));
        QVERIFY(found.has_value());
        QVERIFY(directory.send(*found, platform::WindowRequest::Close));
        QVERIFY(f.form->closedDone());
        QVERIFY(!f.root.fileExists("c/prog/base"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.prompter.failures().join("|")));
        f.form.reset();  // before the directory it is published in
    }

    void a_preview_shows_its_page_at_the_work_folders_size_and_leaves_base() {
        PlayerWindowFixture f;
        const std::vector<core::TElementRecord> page = {packed(1, 3, 1, "\\p.jpg").Element};
        f.root.writeFile("c/prog/base/.keep", "");
        core::writeRecordFile(f.root.fs(), VPath("C:\\prog\\base\\1.Jou"), page);
        core::writeRecordFile(f.root.fs(), VPath("C:\\prog\\base\\2.Jou"), page);
        f.writeLines("c/prog/base/$inip.ini", settingsLines(320, 200));
        f.locks.holdElsewhere("ZEVFirstIntance", 42);  // the tool holds it
        QVERIFY(f.start({"somm", "2"}));
        QVERIFY(f.form->run().PreviewMode);
        QCOMPARE(f.form->size(), QSize(320, 200));
        f.showAndPlay();
        QCOMPARE(f.form->sequencer()->state().PlayPage, 2);
        QVERIFY(f.form->sequencer()->state().PageFinished);
        QCOMPARE(f.form->applicationTitle(), f.msg(player::msg::kPreviewTitle));
        f.form->close();
        QVERIFY(f.form->closedDone());
        QCOMPARE(f.root.fs().listFiles(VPath("C:\\prog\\base")),
                 (QStringList{"$inip.ini", ".keep", "1.Jou", "2.Jou"}));
        QVERIFY(f.prompter.failures().isEmpty());
    }

    void a_second_instance_raises_the_first_and_ends() {
        PlayerWindowFixture f;
        f.writeDemo();
        f.locks.holdElsewhere("ZEVFirstIntance", 42);
        const auto first = f.windows.addWindow(QStringLiteral("Form1"), 42);
        QVERIFY(!f.start({"C:\\shows\\demo.OVP"}));
        QCOMPARE(f.form->windowTitle(), QString());
        QCOMPARE(f.windows.sent.size(), size_t(1));
        QCOMPARE(f.windows.sent[0].window, first);
        QVERIFY(f.windows.sent[0].request == platform::WindowRequest::RestoreOrRaise);
        QVERIFY(!f.root.fileExists("c/prog/base"));
    }

    void with_the_lock_held_by_another_process_a_run_plays_from_a_private_folder() {
        PlayerWindowFixture f;
        platform::SystemInstanceLocks locks;
        f.services.locks = &locks;
        const QString status = f.root.native("holder-status");
        QProcess holder;
        holder.start(platform::testing::testBinDir() + QStringLiteral("/platform_helper"),
                     {QStringLiteral("lock"), QStringLiteral("ZEVFirstIntance"), status});
        const auto held = [&] {
            QFile s(status);
            return s.open(QIODevice::ReadOnly) && s.readAll() == "held";
        };
        QVERIFY2(waitUntil(held), "the helper never held the lock");
        f.writeDemo();
        f.root.writeFile("c/prog/base/1.Jou", "the tool's page");
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        const QString folder = f.form->run().PlayerFolder;
        QVERIFY2(folder.startsWith(QStringLiteral("C:\\tempkelv\\player-")), qPrintable(folder));
        QVERIFY(f.root.fs().isFile(VPath(folder + "\\base\\2.Jou")));
        QVERIFY(f.root.fs().isFile(VPath(folder + "\\rlang.asc")));
        f.showAndPlay();
        QVERIFY(f.form->sequencer()->state().PageFinished);
        f.form->close();
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(f.root.readFile("c/prog/base/1.Jou"), QByteArray("the tool's page"));
        QVERIFY(!f.root.fs().exists(VPath(folder)));
        QVERIFY(f.prompter.failures().isEmpty());
    }

    void start_up_failures_chain_their_messages_and_close() {
        struct Case {
            const char* name;
            bool pack, emptyPack, settings;
            std::vector<int> messages;  // 0: the pack's path and message 3
        };
        const std::vector<Case> cases = {
            {"missing pack", false, false, true, {0, 16, 19}},
            {"empty pack", true, true, true, {18, 16, 19}},
            {"missing settings", true, false, false, {19}},
        };
        for (const Case& c : cases) {
            PlayerWindowFixture f;
            f.writeDemo();
            if (!c.pack)
                f.root.fs().deleteFile(VPath("C:\\shows\\demo.OVP"));
            if (c.emptyPack)
                f.root.writeFile("c/shows/demo.OVP", "");
            if (!c.settings)
                f.root.fs().deleteFile(VPath("C:\\shows\\demo.INI"));
            for (size_t i = 0; i < c.messages.size(); ++i)
                f.prompter.expectDialog("MessOk", 1);
            QVERIFY2(f.start({"C:\\shows\\demo.OVP"}), c.name);
            f.showAndPlay();
            QStringList expected;
            for (int m : c.messages) {
                expected << (m == 0 ? "C:\\prog\\base\\pages.tae " + f.msg(3) : f.msg(m));
            }
            QCOMPARE(f.prompter.texts(), expected);
            QVERIFY2(waitUntil([&] { return f.form->closedDone(); }), c.name);
            QVERIFY2(f.prompter.failures().isEmpty(), c.name);
        }
    }

    void without_the_lock_a_missing_settings_file_never_plays_the_tools_pages() {
        PlayerWindowFixture f;
        f.writeDemo();
        f.root.fs().deleteFile(VPath("C:\\shows\\demo.INI"));
        f.locks.holdElsewhere("ZEVFirstIntance", 42);  // the tool, no "Form1"
        f.root.writeFile("c/prog/base/1.Jou", "the tool's page");
        f.prompter.expectDialog("MessOk", 1);
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        QVERIFY(f.form->run().PrivateWorkFolder);
        f.showAndPlay();
        QCOMPARE(f.prompter.texts(), QStringList{f.msg(19)});
        QVERIFY(waitUntil([&] { return f.form->closedDone(); }));
        QCOMPARE(f.root.readFile("c/prog/base/1.Jou"), QByteArray("the tool's page"));
    }

    void the_command_line_names_the_presentation() {
        struct Case {
            QString programName;
            QStringList arguments;
            QString presentation;
            bool saver;
        };
        const std::vector<Case> cases = {
            {"runorva", {"C:\\my", "shows\\demo.OVP"}, "C:\\my shows\\demo.OVP", false},
            {"demo.scr", {"/s"}, "C:\\prog\\demo.OVP", true},
            {"demo.SCR", {}, "C:\\prog\\demo.OVP", true},
            {"demo", {"/p"}, "C:\\prog\\demo.OVP", false},
            // No switch but a path, with no settings beside it.
            {"demo.scr", {"/P"}, "", true},
        };
        for (const Case& c : cases) {
            PlayerWindowFixture f;
            f.programName = c.programName;
            QStringList settings = settingsLines();
            settings[10] = "hide";
            const auto records = std::vector<core::TPackedElementRecord>{packed(1, 3, 1, "x")};
            f.writePack("c/my shows/demo.OVP", records);
            f.writeLines("c/my shows/demo.INI", settings);
            f.writePack("c/prog/demo.OVP", records);
            f.writeLines("c/prog/demo.INI", settings);
            f.root.fs().setCurrentFolder(VPath("C:\\prog"));
            QVERIFY(f.start(c.arguments));
            QCOMPARE(f.form->run().PresentationFile, c.presentation);
            QCOMPARE(f.form->run().SaverMode, c.saver);
            // A screen saver never keeps the cursor hidden.
            QCOMPARE(f.form->run().HideCursor, !c.saver && !c.presentation.isEmpty());
        }
    }

    void without_a_pack_the_open_dialog_asks_and_cancel_ends() {
        PlayerWindowFixture f;
        f.root.writeFile("c/prog/exemples/.keep", "");
        f.prompter.expectOpenFile(std::nullopt);
        QVERIFY(!f.start({}));
        QVERIFY(f.prompter.allAnswered());
        PlayerWindowFixture g;
        g.writeDemo();
        g.writeLines("c/prog/runorva.INI", {"C:\\shows\\demo.OVP"});
        QVERIFY(g.start({}));
        QCOMPARE(g.form->run().PresentationFile, QStringLiteral("C:\\shows\\demo.OVP"));
    }

    void the_window_is_centred_on_a_1024_wide_screen() {
        PlayerWindowFixture f;
        f.writeDemo(settingsLines(800, 600));
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        QCOMPARE(f.form->run().ScreenWidth, 1024);
        QCOMPARE(f.form->run().ScreenHeight, 768);
        QCOMPARE(f.form->geometry(), QRect(112, 84, 800, 600));
        QCOMPARE(f.form->Im1->geometry(), QRect(0, 0, 800, 600));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Form1"));
        QVERIFY(f.form->windowFlags() & Qt::FramelessWindowHint);
    }

    void a_presentation_size_out_of_range_ends_the_start_with_the_error_box() {
        PlayerWindowFixture f;
        f.writeDemo(settingsLines(20000, 480));
        f.prompter.expectErrorBox();
        QVERIFY(!f.start({"C:\\shows\\demo.OVP"}));
        QVERIFY(f.prompter.allAnswered());
    }

    void the_tray_opens_at_its_time_once_that_minute() {
        PlayerWindowFixture f(QDateTime(QDate(2026, 1, 5), QTime(7, 4, 30)));
        QStringList settings = settingsLines();
        settings[14] = "7:05";
        f.writeDemo(settings);
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        QVERIFY(f.form->run().TrayMode);
        QCOMPARE(f.tray.calls, QStringList{"add Application Orvalis"});
        QVERIFY(!f.form->startsShown());
        f.clock.advance(28000);  // 7:04:58
        QVERIFY(!f.form->isVisible());
        f.clock.advance(2000);  // 7:05:00
        QVERIFY(f.form->isVisible());
        QVERIFY(f.form->run().TrayShown);
        f.play();
        QVERIFY(f.form->sequencer()->state().PageFinished);
        f.form->hide();
        f.clock.advance(20000);  // still 7:05
        QVERIFY(!f.form->isVisible());
        f.tray.click(platform::TrayClick::DoubleClick);
        QVERIFY(f.form->isVisible());
        f.form->hide();
        // Never closes by time; the menu shows the window again.
        f.form->Coucou1->trigger();
        QVERIFY(f.form->isVisible());
        f.form->close();
        QCOMPARE(f.tray.calls, (QStringList{"add Application Orvalis", "remove"}));
    }

    void after_the_closing_time_the_menu_plays_page_1_once() {
        PlayerWindowFixture f(QDateTime(QDate(2026, 1, 5), QTime(7, 4, 58)));
        QStringList settings = settingsLines(640, 480, 2);
        settings[14] = "7:05";
        settings[15] = "7:06";
        f.writeDemo(settings);
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}, VPath("C:\\snaps")));
        f.clock.advance(2000);  // 7:05:00: opens on the start page
        QCoreApplication::processEvents();
        f.play();
        QCOMPARE(f.form->playPage(), 2);
        f.clock.advance(60000);  // 7:06:00: hidden and stopped
        QVERIFY(!f.form->isVisible());
        QVERIFY(f.form->run().TrayStopped);
        QVERIFY(!f.form->sequencer()->timer1Active());
        f.form->Coucou1->trigger();
        QCoreApplication::processEvents();
        f.play();
        QVERIFY(f.form->isVisible());
        QVERIFY(!f.form->run().TrayStopped);
        // One wait per start: the opening's page 2, the menu's page 1.
        QCOMPARE(QString::fromUtf8(f.root.readFile("c/snaps/snapshots.txt")),
                 QStringLiteral("001 2 1-1 1 1\n002 1 1-2 1 1\n"));
    }

    void the_page_restarts_when_the_window_is_shown_again_not_when_it_is_activated() {
        PlayerWindowFixture f;
        f.writeDemo();
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}, VPath("C:\\snaps")));
        f.showAndPlay();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(f.form.get(), &activate);
        f.form->activateWindow();
        f.play();
        QCOMPARE(f.root.readFile("c/snaps/snapshots.txt").count('\n'), 1);
        f.form->hide();
        f.showAndPlay();
        QCOMPARE(f.root.readFile("c/snaps/snapshots.txt").count('\n'), 2);
    }

    void the_keyword_file_fills_the_list_at_activation() {
        PlayerWindowFixture f;
        f.writeDemo();
        std::vector<core::TKeywordRecord> keywords(3);
        keywords[0].Keyword = "sun";
        keywords[2].Keyword = "moon";
        f.root.writeFile("c/shows/demo.PMG", "");
        core::writeRecordFile(f.root.fs(), VPath("C:\\shows\\demo.PMG"), keywords);
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        f.showAndPlay();
        QCOMPARE(f.form->ComboBox1->count(), 2);
        QCOMPARE(f.form->ComboBox1->itemText(0), QStringLiteral("sun"));
        QCOMPARE(f.form->ComboBox1->currentIndex(), 0);
        QVERIFY(f.form->ComboBox1->isEnabled());
    }

    void a_tray_without_a_host_and_never_opening_shows_the_window() {
        PlayerWindowFixture f;
        f.tray.hostAvailable = false;
        QStringList settings = settingsLines();
        settings[15] = "23:00";
        f.writeDemo(settings);
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        QVERIFY(f.form->run().TrayMode);
        QVERIFY(f.form->startsShown());
    }

    // Pictures through the layers of the real window: two of one layer show
    // in turn; a corner key takes exactly the key red out of a picture over
    // the page background, and the page waits with it in its snapshot.
    void pictures_show_in_turn_and_keyed_over_the_background() {
        PlayerWindowFixture f;
        const auto writeBmp = [&](const char* relative, const QImage& image) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "BMP");
            f.root.writeFile(QString::fromLatin1(relative), bytes);
        };
        const auto solid = [](QSize size, QColor colour) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(colour);
            return image;
        };
        QImage sprite = solid({8, 8}, QColor(255, 0, 0));
        sprite.setPixel(3, 3, qRgb(254, 0, 0));
        writeBmp("c/pics/green.bmp", solid({640, 480}, Qt::green));
        writeBmp("c/pics/sprite.bmp", sprite);
        writeBmp("c/pics/red.bmp", solid({8, 8}, Qt::red));
        writeBmp("c/pics/blue.bmp", solid({8, 8}, Qt::blue));
        const auto at = [](core::TPackedElementRecord p, int left, int top, int w, int h) {
            p.Element.Left = left;
            p.Element.Top = top;
            p.Element.Width = w;
            p.Element.Height = h;
            return p;
        };
        auto keyed = at(packed(1, 6, 1, "\\pics\\sprite.bmp"), 100, 100, 8, 8);
        keyed.Element.Effect = stagedText(203);
        const std::vector<core::TPackedElementRecord> records = {
            at(packed(1, 3, 1, "\\pics\\green.bmp"), 0, 0, 640, 480),
            at(packed(1, 5, 1, "\\pics\\red.bmp"), 20, 20, 8, 8), keyed,
            at(packed(1, 5, 2, "\\pics\\blue.bmp"), 20, 20, 8, 8)};
        f.writePack("c/shows/demo.OVP", records);
        f.writeLines("c/shows/demo.INI", settingsLines());
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}, VPath("C:\\snaps")));
        QList<QRgb> layer5;
        QObject::connect(f.form->sequencer(), &player::PageSequencer::repaint, [&] {
            const QRgb c = f.form->sequencer()->Im1().pixel(22, 22);
            if (layer5.isEmpty() || layer5.last() != c)
                layer5 << c;
        });
        f.showAndPlay();
        QCOMPARE(layer5, (QList<QRgb>{QColor(Qt::green).rgb(), QColor(Qt::red).rgb(),
                                      QColor(Qt::blue).rgb()}));
        QImage snap;
        QVERIFY(snap.loadFromData(f.root.readFile("c/snaps/snap-001.png"), "PNG"));
        QCOMPARE(snap.pixel(100, 100), QColor(Qt::green).rgb());
        QCOMPARE(snap.pixel(107, 107), QColor(Qt::green).rgb());
        QCOMPARE(snap.pixel(103, 103), qRgb(254, 0, 0));
        QCOMPARE(snap.pixel(22, 22), QColor(Qt::blue).rgb());
        QVERIFY(f.prompter.failures().isEmpty());
        f.form->close();
    }

    // With ORVALIS_PLAYER_TRACE naming a file, each element started leaves
    // a line there; without it nothing is written.
    void the_debug_trace_has_a_line_per_element() {
        PlayerWindowFixture f;
        f.writeDemo();
        const QString trace = f.root.native("trace.txt");
        qputenv("ORVALIS_PLAYER_TRACE", trace.toLocal8Bit());
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        qunsetenv("ORVALIS_PLAYER_TRACE");
        f.showAndPlay();
        f.form->close();
        const QString text = QString::fromUtf8(f.root.readFile("trace.txt"));
        QCOMPARE(text.count(QStringLiteral("element page 1 record ")), 3);
        QVERIFY(text.contains(QStringLiteral("element page 1 record 1 kind 3 routine 1")));
    }

    // A video waiting for the viewer: its panel and bar show on the window
    // with only Play enabled; Play plays it, Eject hides bar and panel.
    void a_video_waits_for_the_bars_play_and_eject_hides_it() {
        PlayerWindowFixture f;
        platform::testing::FakeMediaPlayerFactory players;
        f.services.mediaPlayers = &players;
        f.root.writeFile("c/v/clip.avi", "video");
        players.media["C:\\v\\clip.avi"].videoSize = QSize(160, 120);
        auto video = packed(1, 2, 1, "\\v\\clip.avi");
        video.Element.Left = 100;
        video.Element.Top = 100;
        video.Element.Width = 160;
        video.Element.Height = 120;
        video.Element.Text = stagedText(397);
        video.Element.Effect = stagedText(391);
        f.writePack("c/shows/demo.OVP", {video});
        f.writeLines("c/shows/demo.INI", settingsLines());
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        f.showAndPlay();
        auto* panel = f.form->findChild<QWidget*>(QStringLiteral("VideoPanel"));
        auto* bar = f.form->findChild<QWidget*>(QStringLiteral("VideoPlayer"));
        QVERIFY(panel && bar);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(100, 100, 160, 120));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->y(), 220);
        auto* play = bar->findChild<QToolButton*>(QStringLiteral("PlayButton"));
        auto* stop = bar->findChild<QToolButton*>(QStringLiteral("StopButton"));
        auto* eject = bar->findChild<QToolButton*>(QStringLiteral("EjectButton"));
        auto* pause = bar->findChild<QToolButton*>(QStringLiteral("PauseButton"));
        QVERIFY(play && stop && eject && pause);
        QVERIFY(!pause->isVisible());
        QVERIFY(play->isEnabled() && !stop->isEnabled() && !eject->isEnabled());
        auto* player = qobject_cast<platform::testing::FakeMediaPlayer*>(
            f.form->mediaElements()->VideoPlayer());
        QVERIFY(player);
        QVERIFY(player->log.filter(QStringLiteral("play")).isEmpty());
        QTest::mouseClick(play, Qt::LeftButton);
        QCOMPARE(player->log.filter(QStringLiteral("play")).size(), 1);
        QVERIFY(!play->isEnabled() && stop->isEnabled() && eject->isEnabled());
        QTest::mouseClick(eject, Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        QVERIFY(f.form->findChild<QWidget*>(QStringLiteral("VideoPanel")) == nullptr ||
                !f.form->findChild<QWidget*>(QStringLiteral("VideoPanel"))->isVisible());
        QVERIFY(!player->isOpen());
        QVERIFY(f.prompter.failures().isEmpty());
        f.form->close();
        QVERIFY2(f.form->findChild<QWidget*>(QStringLiteral("VideoPanel")) == nullptr,
                 "the panel is released at close");
    }

    // The pointer's moves over the video panel count as moves over the
    // page: a zone with a record under the panel shows the hand.
    void a_move_over_the_video_goes_to_the_page() {
        PlayerWindowFixture f;
        platform::testing::FakeMediaPlayerFactory players;
        f.services.mediaPlayers = &players;
        f.root.writeFile("c/v/clip.avi", "video");
        players.media["C:\\v\\clip.avi"].videoSize = QSize(160, 120);
        auto zone = packed(1, 50, 1, "zone");
        zone.Element.Left = 100;
        zone.Element.Top = 100;
        zone.Element.Width = 160;
        zone.Element.Height = 120;
        zone.Element.Action = stagedText(281);
        zone.Element.ActionParam1 = "2";
        zone.Element.OnClick = "oui";
        auto video = packed(1, 2, 1, "\\v\\clip.avi");
        video.Element.Left = 100;
        video.Element.Top = 100;
        video.Element.Width = 160;
        video.Element.Height = 120;
        video.Element.Text = stagedText(397);
        video.Element.Effect = stagedText(391);
        f.writePack("c/shows/demo.OVP", {zone, video});
        f.writeLines("c/shows/demo.INI", settingsLines());
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}));
        f.showAndPlay();
        auto* panel = f.form->findChild<QWidget*>(QStringLiteral("VideoPanel"));
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(f.form->Im1->cursor().shape(), Qt::ArrowCursor);
        const QPointF inside(10, 10);
        QMouseEvent move(QEvent::MouseMove, inside, panel->mapToGlobal(inside), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QCOMPARE(f.form->Im1->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(f.prompter.failures().isEmpty());
        f.form->close();
    }

    void snapshots_record_each_wait_and_the_close() {
        PlayerWindowFixture f;
        f.writeDemo();
        QVERIFY(f.start({"C:\\shows\\demo.OVP"}, VPath("C:\\snaps")));
        f.showAndPlay();
        f.form->close();
        QVERIFY(f.root.fileExists("c/snaps/snap-001.png"));
        QVERIFY(f.root.fileExists("c/snaps/snap-002.png"));
        QCOMPARE(QString::fromUtf8(f.root.readFile("c/snaps/snapshots.txt")),
                 QStringLiteral("001 1 1-2 1 1\n002 1 1-2 1 1\n"));
        QImage picture;
        QVERIFY(picture.loadFromData(f.root.readFile("c/snaps/snap-001.png"), "PNG"));
        QCOMPARE(picture.size(), QSize(640, 480));
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    PlayerWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_form_test.moc"
