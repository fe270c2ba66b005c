// The viewer's input on the real player window, offscreen: clicks, moves,
// keys and keyword choices replayed by the input script through the
// window's handlers, the pages seen through the snapshot hook, and the
// text, zone, keyword list and long text elements, the actions and the
// printout of the window.
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_instance_locks.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/fake_shell.h"
#include "platform/testing/fake_tray_icon.h"
#include "platform/testing/fake_window_directory.h"
#include "platform/testing/recording_printer.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "platform/text.h"
#include "player/main_form.h"
#include "player/messages.h"
#include "player_window_fixture.h"
#include "record_samples.h"
#include "widgets/look.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using platform::VPath;
using player::TForm1;
using playertest::stagedText;

namespace {

QByteArray bmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Every column its own colour: red and green hold the column's number.
QImage columnPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        const QRgb c = qRgb(x & 0xFF, (x >> 8) & 0xFF, 7);
        for (int y = 0; y < height; ++y)
            picture.setPixel(x, y, c);
    }
    return picture;
}
int columnAt(const QImage& image, int x, int y = 240) {
    const QRgb c = image.pixel(x, y);
    return qRed(c) | qGreen(c) << 8;
}

// The program folder C:\prog with the shipped language table, every
// service faked, the page journals written straight into its BASE folder
// (a preview plays them) or a presentation to unpack (a normal run).
struct Viewer : playertest::PlayerWindowServices {
    platform::testing::FakeProcesses processes;
    platform::testing::FakeShell shell;
    platform::testing::RecordingPrinters printers;

    Viewer() {
        root.writeFile("c/prog/base/.keep", "");
        services.processes = &processes;
        services.shell = &shell;
        services.printers = &printers;
    }
    // The window goes before the services it was given.
    ~Viewer() { form.reset(); }

    static core::TElementRecord element(int kind, int column, const QString& name,
                                        QRect r = {0, 0, 10, 10}) {
        core::TElementRecord e =
            coretest::element(kind, column, name, r.x(), r.y(), r.width(), r.height());
        e.Transition = stagedText(220);
        e.Action = stagedText(player::msg::kNoAction);
        e.Speed = 50;
        if (kind >= 30 && kind <= 49) {
            e.Text = "Arial," + stagedText(130) + ",12";
            e.Effect = stagedText(145) + ",0,0,0";
            e.Colour2 = 0xFFFFFF;
        }
        return e;
    }
    // A text element drawn at once: the content of a column.
    static core::TElementRecord text(int column, const QString& line) {
        return element(30, column, line, {400, 400, 100, 30});
    }
    static core::TElementRecord withAction(core::TElementRecord e, int message, const QString& p1,
                                           const QString& p2 = {}, const QString& onClick = "oui") {
        e.Action = stagedText(message);
        e.ActionParam1 = p1;
        e.ActionParam2 = p2;
        e.OnClick = onClick;
        return e;
    }
    void journal(int page, const std::vector<core::TElementRecord>& records) {
        core::writeRecordFile(root.fs(), VPath(QStringLiteral("C:\\prog\\base\\%1.Jou").arg(page)),
                              records);
    }
    void keywords(const std::vector<core::TKeywordRecord>& records) {
        core::writeRecordFile(root.fs(), VPath("C:\\prog\\base\\MOTS.PMG"), records);
    }
    void script(const QStringList& lines) {
        root.writeFile("c/script.txt", lines.join('\n').toUtf8());
    }

    player::PlayerStart startOf(QStringList arguments) {
        player::PlayerStart s;
        s.programFolder = QStringLiteral("C:\\prog");
        s.programName = QStringLiteral("runorva");
        s.arguments = std::move(arguments);
        s.snapshotFolder = VPath("C:\\snaps");
        if (root.fileExists("c/script.txt"))
            s.inputScript = VPath("C:\\script.txt");
        return s;
    }
    // A preview of the journals from page 1.
    bool preview() { return start(startOf({"somm", "1"})); }
    // A normal run of C:\prog\demo.OVP holding the journals' records.
    bool normalRun(const std::map<int, std::vector<core::TElementRecord>>& pages,
                   const QString& programName = QStringLiteral("runorva")) {
        std::vector<core::TPackedElementRecord> packed;
        for (const auto& [page, records] : pages) {
            for (const auto& r : records) {
                core::TPackedElementRecord p;
                p.Element = r;
                p.PageNumber = page;
                packed.push_back(p);
            }
        }
        core::writeRecordFile(root.fs(), VPath("C:\\prog\\demo.OVP"), packed);
        QStringList settings(16, QStringLiteral("$"));
        settings[1] = "640";
        settings[2] = "480";
        settings[3] = "1";
        settings[4] = "0";
        root.writeFile("c/prog/demo.INI", settings.join("\r\n").toLatin1() + "\r\n");
        player::PlayerStart s = startOf(
            programName.endsWith(".scr") ? QStringList{} : QStringList{"C:\\prog\\demo.OVP"});
        s.programName = programName;
        return start(std::move(s));
    }
    bool start(player::PlayerStart s) {
        form = std::make_unique<TForm1>(services, std::move(s));
        if (!form->FormCreate())
            return false;
        form->show();
        QCoreApplication::processEvents();
        return true;
    }
    // Lets the page, the script's waits and the timers run for ms.
    void run(int ms = 3000) {
        for (int t = 0; t < ms && form && !form->closedDone(); t += 20) {
            clock.advance(20);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    // The page and columns of each wait so far: "<page> <first>-<last>".
    QStringList waits() {
        QStringList out;
        const QString text = QString::fromUtf8(root.readFile("c/snaps/snapshots.txt"));
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            out << line.section(' ', 1, 2);
        return out;
    }
    const QImage& page() { return form->sequencer()->Im1(); }
};

}  // namespace

class ViewerWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A zone's right and bottom edges count; a point beyond them is a miss.
    void a_click_on_a_zones_edge_jumps_and_one_past_it_does_not() {
        Viewer v;
        v.journal(1, {Viewer::withAction(Viewer::element(52, 1, "zone", {100, 100, 50, 50}),
                                         player::msg::kGoToColumn, "3"),
                      Viewer::text(3, "three")});
        v.script(
            {"wait 500", "move 0 0", "click 0 0", "click 151 150", "wait 500", "move 150 150"});
        QVERIFY(v.preview());
        v.run(400);
        QCOMPARE(v.waits(), QStringList{"1 1-1"});
        v.run(200);
        QCOMPARE(v.waits(), QStringList{"1 1-1"});
        v.form->Im1MouseMove(125, 125);
        QCOMPARE(v.form->Im1->cursor().shape(), Qt::PointingHandCursor);
        v.form->Im1MouseMove(0, 0);  // no panorama here: no hand
        QCOMPARE(v.form->Im1->cursor().shape(), Qt::ArrowCursor);
        v.form->FormMouseDown(150, 150);
        v.run(500);
        QCOMPARE(v.waits(), (QStringList{"1 1-1", "1 3-3"}));
        QVERIFY2(v.prompter.failures().isEmpty(), qPrintable(v.prompter.failures().join('|')));
    }

    // The later of two overlapping zones decides when it has an action;
    // without one the earlier zone's action runs.
    void overlapping_zones_run_the_upper_action() {
        for (bool upperAction : {true, false}) {
            Viewer v;
            auto lower = Viewer::withAction(Viewer::element(30, 1, "lower", {0, 0, 200, 200}),
                                            player::msg::kGoToPage, "2");
            auto upper = Viewer::element(52, 1, "upper", {100, 100, 200, 200});
            if (upperAction)
                upper = Viewer::withAction(upper, player::msg::kGoToPage, "3");
            v.journal(1, {lower, upper});
            v.journal(2, {Viewer::text(1, "two")});
            v.journal(3, {Viewer::text(1, "three")});
            v.script({"wait 300", "click 150 150", "wait 300"});
            QVERIFY(v.preview());
            v.run(1000);
            QCOMPARE(v.waits(), (QStringList{"1 1-1", upperAction ? "3 1-1" : "2 1-1"}));
        }
    }

    // 2000 x 480 seen through 640 x 480 starts at 680; a right click moves
    // it by 10 % of its width, a click in its top quarter cannot go up.
    void a_panorama_scrolls_by_its_step_while_the_page_waits() {
        Viewer v;
        v.root.writeFile("c/p/pano.bmp", bmp(columnPicture(2000, 480)));
        auto pano = Viewer::element(25, 1, "\\p\\pano.bmp", {0, 0, 640, 480});
        pano.Extra = "2000";
        pano.ActionParam2 = "480";
        pano.Colour1 = 10;
        pano.Colour2 = 10;
        pano.Text = "non";
        v.journal(1, {pano});
        v.script({"wait 300", "click 600 240", "wait 100"});
        QVERIFY(v.preview());
        v.run(200);
        QCOMPARE(columnAt(v.page(), 0), 680);
        v.run(300);
        QCOMPARE(columnAt(v.page(), 0), 744);
        QCOMPARE(columnAt(v.page(), 639), 1383);
        QCOMPARE(v.form->sequencer()->state().ElementRec.FileName, QStringLiteral("\\p\\pano.bmp"));
        v.form->FormMouseDown(320, 100);  // up, but the picture is no higher
        v.run(100);
        QCOMPARE(columnAt(v.page(), 0), 744);
        QCOMPARE(columnAt(v.page(), 0, 0), 744);
        v.form->Im1MouseMove(300, 300);
        QCOMPARE(v.form->Im1->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(v.waits(), QStringList{"1 1-1"});
        QVERIFY2(v.prompter.failures().isEmpty(), qPrintable(v.prompter.failures().join('|')));
    }

    // With wrap the picture is an endless loop: past its left end the view
    // shows its last 64 columns, then its first ones.
    void a_wrapping_panorama_goes_on_past_its_left_end() {
        Viewer v;
        v.root.writeFile("c/p/pano.bmp", bmp(columnPicture(2048, 480)));
        auto pano = Viewer::element(25, 1, "\\p\\pano.bmp", {0, 0, 640, 480});
        pano.Extra = "2048";
        pano.ActionParam2 = "480";
        pano.Colour1 = 10;
        pano.Text = "oui";
        v.journal(1, {pano});
        QStringList lines{"wait 300"};
        for (int i = 0; i < 11; ++i)  // from 704 to 0
            lines << "click 10 240"
                  << "wait 40";
        v.script(lines);
        QVERIFY(v.preview());
        v.run(1500);
        QCOMPARE(columnAt(v.page(), 0), 0);
        v.form->FormMouseDown(0, 240);
        v.run(100);
        QCOMPARE(columnAt(v.page(), 0), 2048 - 64);
        QCOMPARE(columnAt(v.page(), 63), 2047);
        QCOMPARE(columnAt(v.page(), 64), 0);
        QCOMPARE(columnAt(v.page(), 639), 575);
    }

    // A panorama click during play is ignored: the playing element goes on.
    void a_panorama_click_during_play_is_ignored() {
        Viewer v;
        v.root.writeFile("c/p/pano.bmp", bmp(columnPicture(2000, 480)));
        auto pano = Viewer::element(25, 1, "\\p\\pano.bmp", {0, 0, 640, 480});
        pano.Extra = "2000";
        pano.ActionParam2 = "480";
        pano.Colour1 = 10;
        pano.Pause = 5;
        v.journal(1, {pano, Viewer::text(1, "after")});
        v.script({"wait 200", "click 600 240"});
        QVERIFY(v.preview());
        v.run(400);
        QCOMPARE(columnAt(v.page(), 0), 680);
        QVERIFY(!v.form->sequencer()->state().PageFinished);
        v.run(6000);
        QCOMPARE(v.waits(), QStringList{"1 1-1"});
        QCOMPARE(v.form->sequencer()->state().ElementRec.FileName, QStringLiteral("after"));
    }

    // "Alpha" and "alpha" are two keywords; one chosen twice jumps twice.
    void keywords_jump_by_their_exact_text() {
        Viewer v;
        std::vector<core::TKeywordRecord> keywords(4);
        keywords[1].Keyword = "Alpha";
        keywords[1].Page = "2";
        keywords[3].Keyword = "Beta";
        keywords[3].Page = "3";
        keywords[0].Keyword = "alpha";  // before Alpha, never listed
        std::vector<core::TKeywordRecord> file{{}, keywords[1], {}, keywords[3]};
        core::TKeywordRecord lower;
        lower.Keyword = "alpha";
        lower.Page = "3";
        lower.Column = "2";
        file.push_back(lower);
        v.keywords(file);
        auto list = Viewer::element(60, 1, "list", {20, 30, 200, 24});
        list.Text = "Arial";
        list.Extra2 = 900;
        list.Extra = stagedText(131);
        list.Speed = 0;
        v.journal(1, {list});
        v.journal(2, {Viewer::text(1, "two")});
        v.journal(3, {Viewer::text(1, "three"), Viewer::text(2, "three, column 2")});
        v.script({"wait 200", "choose Alpha", "wait 200", "choose Alpha", "wait 200",
                  "choose alpha", "wait 200", "choose ALPHA", "wait 200"});
        QVERIFY(v.preview());
        v.run(100);
        QComboBox* combo = v.form->ComboBox1;
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QStringLiteral("Alpha"));
        QCOMPARE(combo->itemText(1), QStringLiteral("Beta"));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->geometry(), QRect(20, 30, 200, 24));
        QCOMPARE(combo->maxVisibleItems(), 1);
        QCOMPARE(platform::FontPoints(combo->font()), 500);
        QVERIFY(combo->font().bold());
        v.run(1200);
        QCOMPARE(v.waits(), (QStringList{"1 1-1", "2 1-1", "2 1-1", "3 2-2"}));
        // A jump hides the list.
        QVERIFY(!combo->isVisible());
        QVERIFY2(v.prompter.failures().isEmpty(), qPrintable(v.prompter.failures().join('|')));
    }

    void the_keyword_file_lists_its_non_empty_keywords_only() {
        Viewer v;
        std::vector<core::TKeywordRecord> file(4);
        file[1].Keyword = "Alpha";
        file[3].Keyword = "Beta";
        v.keywords(file);
        v.journal(1, {Viewer::element(60, 1, "list", {0, 0, 100, 20})});
        QVERIFY(v.preview());
        v.run(200);
        QStringList items;
        for (int i = 0; i < v.form->ComboBox1->count(); ++i)
            items << v.form->ComboBox1->itemText(i);
        QCOMPARE(items, (QStringList{"Alpha", "Beta"}));
    }

    // A screen saver tolerates a jitter of 5 pixels and ends at 6.
    void a_saver_ends_on_a_move_of_six_pixels() {
        Viewer v;
        v.script({"wait 300", "move 100 100", "move 105 95", "move 95 105", "wait 300",
                  "move 106 100", "wait 300"});
        QVERIFY(v.normalRun({{1, {Viewer::text(1, "saver")}}}, "demo.scr"));
        QVERIFY(v.form->run().SaverMode);
        v.run(500);
        QVERIFY(!v.form->closedDone());
        v.run(600);
        QVERIFY(v.form->closedDone());
    }

    // Esc ends a run, with Shift too and from the keyword list; another key
    // does not, except in a screen saver.
    void escape_ends_a_run_and_any_key_a_saver() {
        struct Case {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool onList;
            bool saver;
            bool ends;
        };
        const std::vector<Case> cases = {
            {Qt::Key_Escape, Qt::NoModifier, false, false, true},
            {Qt::Key_Escape, Qt::ShiftModifier, false, false, true},
            {Qt::Key_Escape, Qt::NoModifier, true, false, true},
            {Qt::Key_A, Qt::NoModifier, false, false, false},
            {Qt::Key_A, Qt::NoModifier, true, true, true},
        };
        for (const Case& c : cases) {
            Viewer v;
            v.keywords(std::vector<core::TKeywordRecord>(2));
            QVERIFY(v.normalRun({{1, {Viewer::element(60, 1, "list", {0, 0, 100, 20})}}},
                                c.saver ? "demo.scr" : "runorva"));
            v.run(200);
            QWidget* target = c.onList ? static_cast<QWidget*>(v.form->ComboBox1) : v.form.get();
            QTest::keyClick(target, c.key, c.modifiers);
            v.run(100);
            QCOMPARE(v.form->closedDone(), c.ends);
        }
    }

    // A zone that runs by itself jumps without a click; a zone of column 3
    // answers while column 1 still plays.
    void zones_run_by_themselves_and_answer_during_play() {
        {
            Viewer v;
            v.journal(1, {Viewer::withAction(Viewer::element(52, 1, "zone"), player::msg::kGoToPage,
                                             "2", {}, "non"),
                          Viewer::text(1, "never")});
            v.journal(2, {Viewer::text(1, "two")});
            QVERIFY(v.preview());
            v.run(500);
            QCOMPARE(v.waits(), QStringList{"2 1-1"});
        }
        {
            Viewer v;
            auto slow = Viewer::text(1, "slow");
            slow.Pause = 30;
            v.journal(1, {slow, Viewer::text(2, "two"),
                          Viewer::withAction(Viewer::element(53, 3, "zone", {0, 0, 50, 50}),
                                             player::msg::kGoToPage, "2")});
            v.journal(2, {Viewer::text(1, "page 2")});
            v.script({"wait 300", "click 20 20"});
            QVERIFY(v.preview());
            v.run(800);
            QCOMPARE(v.waits(), QStringList{"2 1-1"});
        }
    }

    // A moving animation's zone follows it: a click at its arrival point
    // runs its action, one at its start does not.
    void a_moving_animations_zone_is_at_its_arrival_point() {
        Viewer v;
        QImage frame(8, 8, QImage::Format_RGB32);
        frame.fill(Qt::red);
        v.root.writeFile("c/p/red.bmp", bmp(frame));
        auto moving = Viewer::withAction(Viewer::element(26, 1, "\\p\\red.bmp", {0, 0, 8, 8}),
                                         player::msg::kGoToPage, "2");
        moving.Colour1 = 1;
        moving.Colour2 = 2;
        moving.Text = "300";
        moving.Extra = "200";
        moving.Extra2 = 2;
        moving.Speed = 100;
        v.journal(1, {moving});
        v.journal(2, {Viewer::text(1, "two")});
        v.script({"wait 1500", "click 2 2", "wait 500", "click 304 204", "wait 200"});
        QVERIFY(v.preview());
        v.run(1600);
        QCOMPARE(v.page().pixel(302, 202), QColor(Qt::red).rgb());
        QCOMPARE(v.waits(), QStringList{"1 1-1"});
        v.run(300);
        QCOMPARE(v.waits(), QStringList{"1 1-1"});
        v.run(500);
        QCOMPARE(v.waits(), (QStringList{"1 1-1", "2 1-1"}));
    }

    // Quit ends the run and removes its work folder; an unknown action
    // leaves the next click working.
    void quit_closes_and_an_unknown_action_does_nothing() {
        Viewer v;
        v.script({"wait 300", "click 10 10", "wait 100", "click 110 110", "wait 300"});
        auto unknown = Viewer::element(52, 1, "unknown", {0, 0, 50, 50});
        unknown.Action = "Dance";
        unknown.OnClick = "oui";
        QVERIFY(v.normalRun(
            {{1,
              {unknown, Viewer::withAction(Viewer::element(53, 1, "quit", {100, 100, 50, 50}),
                                           player::msg::kQuit, {})}}}));
        QVERIFY(v.root.fileExists("c/prog/base/1.Jou"));
        v.run(350);
        QVERIFY(!v.form->closedDone());
        QVERIFY(!v.form->sequencer()->state().ActionRunning);
        v.run(500);
        QVERIFY(v.form->closedDone());
        QVERIFY(!v.root.fileExists("c/prog/base"));
    }

    // Before a jump the auto-disappearing texts are erased to the page
    // under them (black without a background); the others stay.
    void a_jump_erases_the_auto_disappearing_texts() {
        Viewer v;
        auto going = Viewer::element(31, 1, "Going", {10, 10, 100, 30});
        going.AutoDisappear = "oui";
        auto staying = Viewer::element(32, 1, "Staying", {10, 100, 100, 30});
        for (auto* t : {&going, &staying}) {
            t->Colour1 = 0xFFFFFF;  // white on the black page
            t->Colour2 = 0;
        }
        const auto inked = [&](int top) {
            for (int y = top; y < top + 30; ++y)
                for (int x = 10; x < 110; ++x)
                    if (v.page().pixel(x, y) != qRgb(0, 0, 0))
                        return true;
            return false;
        };
        v.journal(1, {going, staying,
                      Viewer::withAction(Viewer::element(52, 1, "zone", {300, 300, 20, 20}),
                                         player::msg::kGoToColumn, "3"),
                      Viewer::text(3, "three")});
        v.script({"wait 300", "click 310 310", "wait 300"});
        QVERIFY(v.preview());
        v.run(200);
        QVERIFY(inked(10));
        QVERIFY(inked(100));
        v.run(400);
        QCOMPARE(v.waits(), (QStringList{"1 1-1", "1 3-3"}));
        QVERIFY(!inked(10));
        QVERIFY(inked(100));
    }

    // A document's drive-less path is opened on the program folder's drive.
    void a_document_without_a_drive_opens_on_the_program_folders_drive() {
        Viewer v;
        v.root.addDrive(u'D', platform::DriveKind::Fixed);
        v.root.fs().setCurrentFolder(VPath("D:\\"));
        v.journal(1, {Viewer::withAction(Viewer::element(52, 1, "doc", {0, 0, 50, 50}),
                                         player::msg::kOpenDocument, "\\docs\\guide.pdf")});
        v.script({"wait 300", "click 10 10"});
        QVERIFY(v.preview());
        v.run(500);
        QCOMPARE(v.shell.opened, QStringList{"C:\\docs\\guide.pdf"});
        QVERIFY(v.processes.starts.empty());
    }

    // Print the screen: the window three times larger, centred, a job per
    // copy, each its own PDF with a print folder.
    void print_screen_draws_the_window_three_times_larger_centred() {
        Viewer v;
        v.root.writeFile("c/prints/.keep", "");
        v.journal(1, {Viewer::withAction(Viewer::element(52, 1, "print", {0, 0, 50, 50}),
                                         player::msg::kPrintScreen, {})});
        v.script({"wait 300", "click 10 10"});
        platform::PrintSetup setup;
        setup.copies = 2;
        setup.resolutionDpi = 300;
        v.prompter.expectPrintDialog(setup);
        player::PlayerStart s = v.startOf({"somm", "1"});
        s.printFolder = VPath("C:\\prints");
        QVERIFY(v.start(std::move(s)));
        v.run(500);
        QCOMPARE(v.printers.jobs().size(), size_t(2));
        for (size_t i = 0; i < 2; ++i) {
            const auto& job = v.printers.jobs()[i];
            QCOMPARE(job.setup.pdfFile->text(),
                     QStringLiteral("C:\\prints\\print-00%1.pdf").arg(i + 1));
            const auto pictures =
                job.pages.at(0).opsOf(platform::testing::PrintedOp::Kind::Picture);
            QCOMPARE(pictures.size(), size_t(1));
            const QSize page = setup.printableSizePixels();
            QCOMPARE(pictures[0].rect,
                     QRectF((page.width() - 1920) / 2, (page.height() - 1440) / 2, 1920, 1440));
            QCOMPARE(pictures[0].picture.size(), QSize(640, 480));
        }
        QVERIFY(v.prompter.allAnswered());
    }

    // A ".TxT" text takes the element's font; an RTF keeps its own bold; a
    // missing file gives messages 41 and 49, and the next element plays.
    void long_texts_show_in_their_own_or_the_elements_font() {
        {
            Viewer v;
            v.root.writeFile("c/docs/note.TxT", "caf\xe9\r\n");
            auto note = Viewer::element(61, 1, "\\docs\\note.TxT", {10, 20, 300, 200});
            note.Text = "Arial";
            note.Extra2 = 14;
            note.Extra = stagedText(132);
            v.journal(1, {note});
            QVERIFY(v.preview());
            v.run(200);
            QTextEdit* edit = v.form->RichEdit1;
            QVERIFY(edit->isVisible());
            QVERIFY(edit->isReadOnly());
            QCOMPARE(edit->geometry(), QRect(10, 20, 300, 200));
            QCOMPARE(edit->toPlainText().trimmed(), QStringLiteral("café"));
            QTextCursor at(edit->document());
            at.setPosition(2);
            QCOMPARE(at.charFormat().font().family(), QStringLiteral("Arial"));
            QVERIFY(at.charFormat().font().italic());
        }
        {
            Viewer v;
            v.root.writeFile("c/docs/note.rtf", "{\\rtf1 {\\b Strong} plain}");
            v.journal(1, {Viewer::element(61, 1, "\\docs\\note.rtf", {0, 0, 300, 200})});
            QVERIFY(v.preview());
            v.run(200);
            QTextCursor at(v.form->RichEdit1->document());
            at.setPosition(2);
            QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
            QVERIFY(v.form->RichEdit1->toPlainText().contains(QStringLiteral("plain")));
        }
        {
            Viewer v;
            v.prompter.expectDialog("MessOk", 1).expectDialog("MessOk", 1);
            v.journal(1, {Viewer::element(61, 1, "\\docs\\none.txt", {0, 0, 300, 200}),
                          Viewer::text(1, "next")});
            QVERIFY(v.preview());
            v.run(300);
            const QStringList texts = v.prompter.texts();
            QCOMPARE(texts.size(), 2);
            QVERIFY2(texts[0].contains(stagedText(41)), qPrintable(texts[0]));
            QCOMPARE(texts[1], stagedText(49) + " \\docs\\none.txt " + stagedText(44));
            QVERIFY(!v.form->RichEdit1->isVisible());
            QCOMPARE(v.form->sequencer()->state().ElementRec.FileName, QStringLiteral("next"));
            QCOMPARE(v.waits(), QStringList{"1 1-1"});
        }
        {
            // Past 16 MiB a long text is refused unread.
            Viewer v;
            v.root.writeFile("c/docs/huge.txt", QByteArray((qint64(16) << 20) + 1, 'a'));
            v.prompter.expectDialog("MessOk", 1);
            v.journal(1, {Viewer::element(61, 1, "\\docs\\huge.txt", {0, 0, 300, 200}),
                          Viewer::text(1, "next")});
            QVERIFY(v.preview());
            v.run(300);
            QCOMPARE(v.prompter.texts(),
                     QStringList{stagedText(49) + " \\docs\\huge.txt " + stagedText(44)});
            QVERIFY(!v.form->RichEdit1->isVisible());
            QCOMPARE(v.form->sequencer()->state().ElementRec.FileName, QStringLiteral("next"));
        }
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    ViewerWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "viewer_window_test.moc"
