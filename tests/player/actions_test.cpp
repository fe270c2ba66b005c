// The actions that reach outside the page, the printouts over the recording
// printers, and the text elements' keyed composition.
#include "player/actions.h"
#include "core/drive_scan.h"
#include "media/colours.h"
#include "media/text_drawing.h"
#include "platform/fonts.h"
#include "platform/fs.h"
#include "platform/processes.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/fake_shell.h"
#include "platform/testing/recording_printer.h"
#include "platform/testing/temp_root.h"
#include "player/media_access.h"
#include "player/messages.h"
#include "player/printing.h"
#include "player/text_elements.h"
#include "player_fixture.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>

namespace {

using platform::VPath;
using platform::testing::TempRoot;

// The print and font dialogs answered from the test.
class DialogPrompter : public playertest::RecordingPrompter {
public:
    std::optional<platform::PrintSetup> choosePrinter(
        const platform::PrintSetup& initial) override {
        asked << "print";
        if (!printSetup)
            return std::nullopt;
        platform::PrintSetup s = *printSetup;
        s.pdfFile = initial.pdfFile;
        return s;
    }
    std::optional<QFont> chooseFont(const QFont&) override {
        asked << "font";
        return font;
    }
    std::optional<platform::PrintSetup> printSetup;
    std::optional<QFont> font;
    QStringList asked;
};

// A page whose printable height gives 60 lines a sheet at 10 points and
// 300 dpi: 750 points high (3125 pixels), lines of 42 + 10 pixels.
platform::PrintSetup sixtyLines(int copies) {
    platform::PrintSetup s;
    s.pageSize = QPageSize(QSize(500, 750), QStringLiteral("tall"), QPageSize::ExactMatch);
    s.marginsMm = {0, 0, 0, 0};
    s.copies = copies;
    return s;
}

QByteArray linesText(int count) {
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    return text;
}

TEST(PlayerPrinting, TheLinePitchIsTheFontHeightPlusTenAndASheetHoldsOneLineAtLeast) {
    EXPECT_EQ(player::PrinterFontHeight(10, 300), -42);
    const auto sixty = player::TextSheetLayoutOf(3125, -42);
    EXPECT_EQ(sixty.linesPerSheet, 60);
    EXPECT_EQ(sixty.lineStep, 52);
    const auto tiny = player::TextSheetLayoutOf(20, -42);
    EXPECT_EQ(tiny.linesPerSheet, 1);
    EXPECT_EQ(tiny.lineStep, 20);
}

TEST(PlayerPrinting, EachCopyIsAJobAndASheetStartsOnlyWhenALineFollows) {
    struct Case {
        int lines, copies, pages;
    };
    for (const Case& c : std::vector<Case>{{130, 2, 3}, {120, 1, 2}, {0, 1, 1}, {61, 1, 2}}) {
        SCOPED_TRACE(c.lines);
        TempRoot root;
        root.writeFile("c/notes.txt", linesText(c.lines));
        platform::testing::RecordingPrinters printers;
        DialogPrompter prompter;
        prompter.printSetup = sixtyLines(c.copies);
        prompter.font = platform::MakeFont(QStringLiteral("DejaVu Sans"), 10);
        QStringList busy;
        player::PlayerPrinting printing(
            {printers, prompter, [&](bool on) { busy << (on ? "busy" : "default"); }, {}});
        ASSERT_TRUE(printing.PrintTextFile(root.fs(), VPath("C:\\notes.txt")));
        EXPECT_EQ(prompter.asked, (QStringList{"print", "font"}));
        EXPECT_EQ(busy, (QStringList{"busy", "default"}));
        ASSERT_EQ(printers.jobs().size(), size_t(c.copies));
        for (const auto& job : printers.jobs()) {
            EXPECT_TRUE(job.finished);
            EXPECT_EQ(job.setup.copies, c.copies);  // as asked; each job prints one
            ASSERT_EQ(job.pages.size(), size_t(c.pages));
        }
        if (c.lines == 130) {
            const auto& page = printers.jobs()[0].pages;
            EXPECT_EQ(page[0].texts().size(), 60);
            EXPECT_EQ(page[2].texts(),
                      (QStringList{"line 121", "line 122", "line 123", "line 124", "line 125",
                                   "line 126", "line 127", "line 128", "line 129", "line 130"}));
            const auto* first = page[1].findText("line 61");
            const auto* second = page[1].findText("line 62");
            ASSERT_TRUE(first && second);
            EXPECT_EQ(first->position.x(), 3);
            EXPECT_EQ(second->position.y() - first->position.y(), 52);
            EXPECT_EQ(first->font.pixelSize(), 42);
        }
    }
}

TEST(PlayerPrinting, ARefusedDialogPrintsNothing) {
    TempRoot root;
    root.writeFile("c/notes.txt", linesText(3));
    platform::testing::RecordingPrinters printers;
    DialogPrompter prompter;
    player::PlayerPrinting printing({printers, prompter, {}, {}});
    EXPECT_FALSE(printing.PrintTextFile(root.fs(), VPath("C:\\notes.txt")));
    prompter.printSetup = sixtyLines(1);
    EXPECT_FALSE(printing.PrintTextFile(root.fs(), VPath("C:\\notes.txt")));  // no font
    prompter.printSetup.reset();
    EXPECT_FALSE(printing.PrintScreen(QImage(4, 4, QImage::Format_RGB32)));
    EXPECT_EQ(prompter.asked, (QStringList{"print", "print", "font", "print"}));
    EXPECT_TRUE(printers.jobs().empty());
}

TEST(PlayerPrinting, TheScreenIsPrintedThreeTimesLargerCentred) {
    platform::testing::RecordingPrinters printers;
    DialogPrompter prompter;
    platform::PrintSetup setup;  // A4 at 300 dpi
    setup.copies = 2;
    prompter.printSetup = setup;
    QImage window(640, 480, QImage::Format_RGB32);
    window.fill(Qt::darkBlue);
    player::PlayerPrinting printing({printers, prompter, {}, {}});
    ASSERT_TRUE(printing.PrintScreen(window));
    ASSERT_EQ(printers.jobs().size(), size_t(2));
    const QSize page = setup.printableSizePixels();
    for (const auto& job : printers.jobs()) {
        ASSERT_EQ(job.pages.size(), size_t(1));
        const auto pictures = job.pages[0].opsOf(platform::testing::PrintedOp::Kind::Picture);
        ASSERT_EQ(pictures.size(), size_t(1));
        EXPECT_EQ(pictures[0].rect,
                  QRectF((page.width() - 1920) / 2, (page.height() - 1440) / 2, 1920, 1440));
        EXPECT_EQ(job.pages[0].image.pixel(page.width() / 2, page.height() / 2),
                  QColor(Qt::darkBlue).rgb());
    }
}

TEST(PlayerPrinting, APrintFolderGetsEachJobAsItsOwnPdf) {
    TempRoot root;
    root.writeFile("c/prints/.keep", "");
    platform::testing::RecordingPrinters printers;
    DialogPrompter prompter;
    platform::PrintSetup setup;
    setup.copies = 2;
    prompter.printSetup = setup;
    player::PlayerPrinting printing({printers, prompter, {}, VPath("C:\\prints")});
    QImage window(4, 4, QImage::Format_RGB32);
    window.fill(Qt::red);
    ASSERT_TRUE(printing.PrintScreen(window));
    ASSERT_EQ(printers.jobs().size(), size_t(2));
    EXPECT_EQ(printers.jobs()[0].setup.pdfFile->text(), "C:\\prints\\print-001.pdf");
    EXPECT_EQ(printers.jobs()[1].setup.pdfFile->text(), "C:\\prints\\print-002.pdf");
}

// The actions over a C: drive holding the program folder, and a D: drive.
struct OutsideActions : ::testing::Test {
    TempRoot root;
    core::DriveState drives;
    QStringList shown;
    platform::testing::FakeProcesses processes;
    platform::testing::FakeShell shell;
    platform::testing::RecordingPrinters printers;
    DialogPrompter prompter;
    media::MediaToolbox toolbox{media::MediaHost{&root.fs(),
                                                 &drives,
                                                 [](int n) { return QStringLiteral("m%1").arg(n); },
                                                 [this](const QString& text) { shown << text; },
                                                 player::PlayerMediaOptions(),
                                                 {}}};
    int defaultCursors = 0;

    OutsideActions() {
        root.addDrive(u'D', platform::DriveKind::Fixed);
        root.writeFile("c/prog/.keep", "");
        root.fs().setCurrentFolder(VPath("C:\\prog"));
        drives.MediaDrive = QStringLiteral("C:");
        drives.KnownDrives = {QStringLiteral("C:"), QStringLiteral("D:"), QString(),
                              QStringLiteral("D:")};
    }
    player::PlayerActions actions(platform::Processes& p) {
        return player::PlayerActions(player::ActionEnvironment{
            root.fs(), &p, &shell, toolbox, [] { return QImage(); }, [this] { ++defaultCursors; },
            std::make_unique<player::PlayerPrinting>(
                player::PrintEnvironment{printers, prompter, {}, {}})});
    }
};

TEST_F(OutsideActions, ProgramsStartInTheirFolderWithTheirOneArgument) {
    root.writeFile("drive-d/tools/view", "#!/bin/sh\n");
    root.writeFile("drive-d/docs/a b.txt", "text");
    auto run = actions(processes);
    run.run(player::msg::kRunProgram, "C:\\tools\\view", {});  // found on D:
    run.run(player::msg::kRunProgramWithFile, "\\tools\\view", "X:\\docs\\a b.txt");
    ASSERT_EQ(processes.starts.size(), size_t(2));
    EXPECT_EQ(processes.starts[0].program, "D:\\tools\\view");
    EXPECT_EQ(processes.starts[0].args, QStringList{});
    EXPECT_EQ(processes.starts[0].workDir, "D:\\tools");
    EXPECT_EQ(processes.starts[1].args, QStringList{"D:\\docs\\a b.txt"});
    EXPECT_EQ(defaultCursors, 2);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(OutsideActions, AMissingFileShowsMessage59WithTheLastPathAndStartsNothing) {
    root.writeFile("drive-d/tools/view", "#!/bin/sh\n");
    auto run = actions(processes);
    run.run(player::msg::kRunProgramWithFile, "D:\\tools\\view", "C:\\docs\\none.txt");
    run.run(player::msg::kRunProgram, "C:\\none", {});
    run.run(player::msg::kPrintTextFile, "C:\\none.txt", {});
    EXPECT_EQ(shown, (QStringList{"m59 D:\\docs\\none.txt", "m59 D:\\none", "m59 D:\\none.txt"}));
    EXPECT_TRUE(processes.starts.empty());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(OutsideActions, AFileThatDoesNotStartGoesToTheShellWithoutItsArgument) {
    root.writeFile("c/prog/setup.exe", "MZ");
    root.writeFile("c/prog/a.txt", "text");
    processes.startSucceeds = false;
    actions(processes).run(player::msg::kRunProgramWithFile, "C:\\prog\\setup.exe",
                           "C:\\prog\\a.txt");
    EXPECT_EQ(shell.opened, QStringList{"C:\\prog\\setup.exe"});
}

TEST_F(OutsideActions, DocumentsGoToTheShellAsStored) {
    auto run = actions(processes);
    run.run(player::msg::kOpenDocument, "\\docs\\guide.pdf", {});
    run.run(player::msg::kOpenDocument, "D:\\guide.pdf", {});
    run.run(player::msg::kOpenDocument, "https://example.org/a b?x=1", {});
    EXPECT_EQ(shell.opened,
              (QStringList{"C:\\docs\\guide.pdf", "D:\\guide.pdf", "https://example.org/a b?x=1"}));
    EXPECT_TRUE(shown.isEmpty());  // never located
}

TEST_F(OutsideActions, ALocatedTextFilePrints) {
    root.writeFile("drive-d/notes.txt", linesText(2));
    prompter.printSetup = sixtyLines(1);
    prompter.font = platform::MakeFont(QStringLiteral("DejaVu Sans"), 10);
    actions(processes).run(player::msg::kPrintTextFile, "C:\\notes.txt", {});
    ASSERT_EQ(printers.jobs().size(), size_t(1));
    EXPECT_EQ(printers.jobs()[0].pages[0].texts(), (QStringList{"line 1", "line 2"}));
}

bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20000)  // a guard, not a speed check
            return false;
        QThread::msleep(10);
    }
    return true;
}

// One real start: a script at a drive's root folder runs in that folder
// with no argument.
TEST_F(OutsideActions, AnExecutableScriptReallyStartsInItsFolder) {
    root.writeFile("drive-d/tools/run.sh", "#!/bin/sh\necho \"$# $(pwd)\" > started.txt\n");
    QFile::setPermissions(root.native("drive-d/tools/run.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::SystemProcesses system(root.fs());
    actions(system).run(player::msg::kRunProgram, "\\tools\\run.sh", {});
    const QString out = root.native("drive-d/tools/started.txt");
    ASSERT_TRUE(waitUntil([&] {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) && f.readAll().endsWith('\n');
    }));
    EXPECT_EQ(root.readFile("drive-d/tools/started.txt").trimmed(),
              "0 " + QFileInfo(root.native("drive-d/tools")).canonicalFilePath().toUtf8());
    EXPECT_TRUE(shell.opened.isEmpty());
}

// Text elements ------------------------------------------------------------

media::WinColour rgb(int r, int g, int b) {
    return media::RgbColour(r, g, b);
}

TEST(PlayerTextElements, NoKeyColourShowsOnTheGreenPageWhateverTheKey) {
    struct Case {
        const char* name;
        media::WinColour text, shadow, key;
    };
    const std::vector<Case> cases = {
        {"black on white key", rgb(0, 0, 0), rgb(0, 0, 255), media::kClWhite},
        {"white text, grey key", rgb(255, 255, 255), rgb(0, 0, 0), rgb(128, 128, 128)},
        {"grey text, white shadow, green key", rgb(128, 128, 128), rgb(255, 255, 255),
         rgb(0, 128, 0)},
    };
    const core::LangTable lang = playertest::playerLang();
    const auto message = [&](int n) { return lang.text(n); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(media::TextKeyColour(c.text, c.shadow), c.key);
        core::TElementRecord e = coretest::element(30, 1, "Wg,Mx");
        e.Width = 120;
        e.Height = 80;
        e.Text = "Arial," + lang.text(131) + ",28";
        e.Effect = "x,2,3,3";
        e.Colour1 = std::int32_t(c.text);
        e.Colour2 = std::int32_t(c.shadow);
        QImage page(120, 80, QImage::Format_RGB32);
        page.fill(QColor(0, 255, 0));
        const QImage shown = player::ComposeTextElement(e, page, message);
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                colours.insert(shown.pixel(x, y) | 0xFF000000);
        const auto q = [](media::WinColour w) {
            return qRgb(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF));
        };
        // The page, the text and its shadow, and nothing blended.
        EXPECT_EQ(colours, (QSet<QRgb>{qRgb(0, 255, 0), q(c.text), q(c.shadow)}));
    }
}

// A hot zone that runs by itself jumps as soon as the sequence reaches it.
TEST(PlayerTextElements, AHotZoneWithoutClickRunsItsActionAtOnce) {
    playertest::PlayerFixture f;
    core::TElementRecord zone =
        f.withAction(f.element(52, 1, "zone"), player::msg::kGoToPage, "2", "non");
    f.writeJournal(1, {zone, f.element(4, 1, "after the zone")});
    f.writeJournal(2, {f.element(4, 1, "page 2")});
    auto& seq = f.make();
    auto texts =
        std::make_shared<player::TextElements>(nullptr, [&](int n) { return f.lang.text(n); });
    player::ElementRoutines routines;
    routines.fill(std::make_shared<playertest::LoggingRoutine>(f.log));
    player::TextElements::install(texts, routines);
    player::SequencerSettings settings;
    settings.playerFolder = VPath("C:\\show");
    settings.presentationSize = QSize(64, 48);
    player::PageSequencer s(f.env(), settings, routines);
    texts->attach(s);
    s.runGuarded([&] { s.ShowPage(1, 1); });
    f.clock.advance(1000);
    EXPECT_EQ(f.log->played, QStringList{"2:page 2"});
    EXPECT_EQ(s.state().PlayPage, 2);
    EXPECT_TRUE(f.prompter.errors.isEmpty());
    (void)seq;
}

}  // namespace
