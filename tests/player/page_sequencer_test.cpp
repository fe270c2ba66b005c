// The page sequencer over journals written by the tests, on the fake clock,
// with element routines that end each element at once.
#include "player_fixture.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace playertest;
using player::ElementRoutineId;

namespace {

// Long enough for any run of these tests to reach its end.
constexpr int kLongMs = 10'000;

struct RunCase {
    const char* name;
    std::vector<int> columns;  // one element per entry, named c<column>-<n>
    int start;
    QStringList played;
    int lastColumn;
};

}  // namespace

// Which columns a run plays from a start column, and that the page then
// waits with its journal closed.
TEST(PageSequencer, ARunPlaysTheFilledColumnsThatFollowEachOther) {
    const RunCase cases[] = {
        {"columns 1, 2 and 4 from 1", {1, 2, 4}, 1, {"1:c1-0", "1:c2-1"}, 2},
        {"columns 1, 2 and 4 from 4", {1, 2, 4}, 4, {"1:c4-2"}, 4},
        {"an empty start column is passed over", {1, 4, 5}, 3, {"1:c4-1", "1:c5-2"}, 5},
        {"two empty columns end the run at once", {5}, 3, {}, 3},
        {"a first record in column 5 from 1", {5, 6}, 1, {}, 1},
        {"earlier columns are passed over", {1, 1, 2, 3}, 2, {"1:c2-2", "1:c3-3"}, 3},
        {"several elements of one column", {2, 2, 2}, 2, {"1:c2-0", "1:c2-1", "1:c2-2"}, 2},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerFixture f;
        std::vector<core::TElementRecord> journal;
        for (size_t i = 0; i < c.columns.size(); ++i) {
            journal.push_back(f.element(3 + int(i), c.columns[i],
                                        QStringLiteral("c%1-%2").arg(c.columns[i]).arg(i)));
        }
        f.writeJournal(1, journal);
        auto& seq = f.make();
        f.play(1, c.start);
        f.clock.advance(kLongMs);
        EXPECT_EQ(f.log->played, c.played);
        EXPECT_EQ(seq.state().RunFirstColumn, c.start);
        EXPECT_EQ(seq.state().RunLastColumn, c.lastColumn);
        EXPECT_TRUE(seq.state().PageReady);
        EXPECT_TRUE(seq.state().PageFinished);
        EXPECT_TRUE(seq.state().PageFileClosed);
        EXPECT_FALSE(seq.state().ActionRunning);
        EXPECT_FALSE(seq.timer1Active());
        EXPECT_EQ(f.notices, QStringList{"waiting"});
        EXPECT_EQ(f.lastCursor, "default");
        EXPECT_TRUE(f.prompter.errors.isEmpty()) << f.prompter.errors.join("; ").toStdString();
    }
}

// Each element takes one tick of the page timer (one display frame), then
// its pause on a timer of its own interval.
TEST(PageSequencer, APauseOfTwoAndAHalfSecondsWaits2500Ms) {
    PlayerFixture f;
    auto first = f.element(3, 1, "first");
    first.Pause = 2.5;
    f.writeJournal(1, {first, f.element(4, 1, "second")});
    auto& seq = f.make();
    f.play(1);
    EXPECT_EQ(f.log->played, QStringList{"1:first"});
    EXPECT_EQ(seq.timer1IntervalMs(), 2);  // asked; the page timer runs it once a frame

    f.clock.advance(16);  // the element is drawn
    EXPECT_TRUE(seq.state().ContinueRequest);
    EXPECT_EQ(seq.timer1IntervalMs(), 2500);
    f.clock.advance(2499);
    EXPECT_EQ(f.log->played, QStringList{"1:first"});
    f.clock.advance(1);
    EXPECT_EQ(f.log->played, (QStringList{"1:first", "1:second"}));
    EXPECT_FALSE(seq.state().ContinueRequest);
    f.clock.advance(16);
    EXPECT_TRUE(seq.state().PageFinished);
}

TEST(PageSequencer, PausesAreWholeMillisecondsOfAtLeastOne) {
    const std::pair<double, int> cases[] = {
        {2.5, 2500}, {0.0625, 62}, {0.1875, 188}, {0.0001, 1}, {0.0004, 1}, {1e-300, 1},
    };
    for (const auto& [seconds, ms] : cases) {
        EXPECT_EQ(player::PauseIntervalMs(seconds), ms) << seconds;
    }
    for (double bad : {-0.5, -1e-9, std::nan(""), 3e6, std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(player::PauseIntervalMs(bad), platform::Error) << bad;
    }
}

TEST(PageSequencer, SpeedsBelowOneCountAsOne) {
    const struct {
        int speed, increment, frameMs;
    } cases[] = {{-7, 1, 3000}, {0, 1, 3000}, {1, 1, 3000},
                 {19, 1, 157},  {25, 2, 120}, {100, 10, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(player::TransitionIncrementOf(c.speed), c.increment) << c.speed;
        EXPECT_EQ(player::FrameIntervalMsOf(c.speed), c.frameMs) << c.speed;
    }
}

// A negative pause in a journal ends the run with the error box, the page
// waiting.
TEST(PageSequencer, ANegativePauseEndsTheRunWithTheErrorBox) {
    PlayerFixture f;
    auto bad = f.element(3, 1, "bad");
    bad.Pause = -1.0;
    f.writeJournal(1, {bad, f.element(4, 1, "never")});
    auto& seq = f.make();
    f.play(1);
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.log->played, QStringList{"1:bad"});
    EXPECT_EQ(f.prompter.errors.size(), 1);
    EXPECT_TRUE(seq.state().PageFinished);
    EXPECT_FALSE(seq.timer1Active());
}

// An action with OnClick "non" runs by itself after its element and its
// pause; with "oui" it waits for a click.
TEST(PageSequencer, AnAutomaticGoToPageJumpsWithNoInput) {
    PlayerFixture f;
    auto jump = f.withAction(f.element(3, 1, "jump"), player::msg::kGoToPage, "2");
    jump.Pause = 0.5;
    f.writeJournal(1, {jump, f.element(4, 1, "not reached")});
    f.writeJournal(2, {f.element(3, 1, "page two")});
    auto& seq = f.make();
    f.play(1);
    f.clock.advance(16 + 499);
    EXPECT_EQ(f.log->played, QStringList{"1:jump"});
    f.clock.advance(1);
    EXPECT_EQ(f.log->played, (QStringList{"1:jump", "2:page two"}));
    f.clock.advance(kLongMs);
    EXPECT_EQ(seq.state().PlayPage, 2);
    EXPECT_TRUE(seq.state().PageFinished);
    EXPECT_EQ(f.notices, QStringList{"waiting"});

    PlayerFixture g;
    g.writeJournal(1,
                   {g.withAction(g.element(3, 1, "click me"), player::msg::kGoToPage, "2", "oui"),
                    g.element(4, 1, "next")});
    g.writeJournal(2, {g.element(3, 1, "page two")});
    auto& waits = g.make();
    g.play(1);
    g.clock.advance(kLongMs);
    EXPECT_EQ(g.log->played, (QStringList{"1:click me", "1:next"}));
    EXPECT_EQ(waits.state().PlayPage, 1);
    EXPECT_EQ(waits.zones().zone(3).ZoneRecord, 1);
}

// Go to a column, and go to a page and a column, from actions.
TEST(PageSequencer, ActionsGoToAColumnOrToAPageAndColumn) {
    PlayerFixture f;
    auto toColumn = f.withAction(f.element(3, 1, "to column 4"), player::msg::kGoToColumn, "4");
    auto toPage =
        f.withAction(f.element(3, 4, "to page 2 column 3"), player::msg::kGoToPageAndColumn, "2");
    toPage.ActionParam2 = "3";
    f.writeJournal(1, {toColumn, f.element(4, 2, "column 2"), toPage});
    f.writeJournal(2, {f.element(3, 1, "2 column 1"), f.element(3, 3, "2 column 3")});
    auto& seq = f.make();
    f.play(1);
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.log->played,
              (QStringList{"1:to column 4", "1:to page 2 column 3", "2:2 column 3"}));
    EXPECT_EQ(seq.state().PlayPage, 2);
    EXPECT_EQ(seq.state().RunFirstColumn, 3);
}

// An action that does not change the page (here: open a document) leaves
// the page waiting, its journal closed, with the default cursor.
TEST(PageSequencer, AnAutomaticActionThatStaysOnThePageLeavesItWaiting) {
    for (int message : {player::msg::kRunProgram, player::msg::kOpenDocument,
                        player::msg::kPrintScreen, player::msg::kMusicPlayOrStop}) {
        SCOPED_TRACE(message);
        PlayerFixture f;
        f.writeJournal(1, {f.withAction(f.element(3, 1, "doc"), message, "\\a.txt"),
                           f.element(4, 1, "after")});
        auto& seq = f.make();
        f.play(1);
        f.clock.advance(kLongMs);
        EXPECT_EQ(f.log->played, QStringList{"1:doc"});
        EXPECT_EQ(f.log->actions,
                  QStringList{message == player::msg::kMusicPlayOrStop
                                  ? QStringLiteral("290 toggled")
                                  : QString::number(message) + " \\a.txt"});
        EXPECT_TRUE(seq.state().PageFinished);
        EXPECT_TRUE(seq.state().PageFileClosed);
        EXPECT_FALSE(seq.state().ActionRunning);
        EXPECT_FALSE(seq.timer1Active());
        EXPECT_EQ(f.lastCursor, "default");
        EXPECT_EQ(f.notices, QStringList{"waiting"});
    }
}

TEST(PageSequencer, QuitAsksTheWindowToClose) {
    PlayerFixture f;
    f.writeJournal(1, {f.withAction(f.element(3, 1, "bye"), player::msg::kQuit, ""),
                       f.element(4, 1, "after")});
    auto& seq = f.make();
    f.play(1);
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.notices, QStringList{"close quit"});
    EXPECT_TRUE(seq.closing());
    EXPECT_EQ(f.log->played, QStringList{"1:bye"});
}

// The zone table of a run: every element but sounds gives its kind's
// rectangle, and its record when it has an action; the later one wins.
TEST(PageSequencer, TheLaterOfTwoZonesOfOneKindWins) {
    PlayerFixture f;
    auto zoneA = f.withAction(coretest::element(50, 1, "zone A", 1, 2, 3, 4), 281, "2", "oui");
    auto zoneB = f.withAction(coretest::element(50, 2, "zone B", 10, 20, 30, 40), 281, "3", "oui");
    auto text = coretest::element(30, 2, "text", 5, 6, 7, 8);
    text.Action = f.lang.text(player::msg::kNoAction);
    auto text2 = f.withAction(coretest::element(31, 1, "text 2", 9, 9, 9, 9), 282, "2", "oui");
    auto text2Plain = coretest::element(31, 2, "text 2 again", 11, 12, 13, 14);
    text2Plain.Action = f.lang.text(player::msg::kNoAction);
    auto sound = coretest::element(1, 1, "\\music.wav", 50, 50, 50, 50);
    auto outside = f.element(4, 4, "column 4");
    outside.Left = 99;
    f.writeJournal(1, {sound, zoneA, text2, zoneB, text, text2Plain, outside});
    auto& seq = f.make();
    f.play(1);
    EXPECT_EQ(seq.zones().zone(50), (player::ZoneTable::Zone{4, 10, 20, 30, 40}));
    EXPECT_EQ(seq.zones().zone(30), (player::ZoneTable::Zone{0, 5, 6, 7, 8}));
    EXPECT_EQ(seq.zones().zone(31), (player::ZoneTable::Zone{3, 11, 12, 13, 14}));
    EXPECT_EQ(seq.zones().zone(4), player::ZoneTable::Zone{});  // not in the run
    for (int kind = 2; kind <= 63; ++kind) {
        if (kind != 30 && kind != 31 && kind != 50) {
            EXPECT_EQ(seq.zones().zone(kind), player::ZoneTable::Zone{}) << kind;
        }
    }
}

TEST(PageSequencer, TheZoneTableGuardsItsKinds) {
    player::ZoneTable zones;
    zones.store(61, 1, 2, 3, 4, 7);
    EXPECT_EQ(zones.zone(61), (player::ZoneTable::Zone{7, 1, 2, 3, 4}));
    for (int kind : {62, 63}) {
        zones.store(kind, 1, 2, 3, 4, 7);
        EXPECT_EQ(zones.zone(kind), player::ZoneTable::Zone{}) << kind;
    }
    for (int kind : {-1, 0, 1, 64, 70, std::numeric_limits<int>::max()}) {
        EXPECT_THROW(zones.store(kind, 1, 2, 3, 4, 7), platform::Error) << kind;
        EXPECT_THROW(zones.zone(kind), platform::Error) << kind;
    }
}

// A missing journal: message 19 in the OK box and the player closes; a tick
// that falls inside the box finds it all settled.
TEST(PageSequencer, AMissingPageGivesMessage19AndThePlayerCloses) {
    PlayerFixture f;
    auto jump = f.withAction(f.element(3, 1, "to nowhere"), player::msg::kGoToPage, "7");
    f.writeJournal(1, {jump});
    auto& seq = f.make();
    bool settled = false;
    f.duringOkBox = [&] {
        f.clock.advance(1000);
        settled = seq.closing() && seq.state().PageFileClosed && !seq.timer1Active() &&
                  !seq.state().ContinueRequest;
    };
    f.play(1);
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.okBoxes, QStringList{f.lang.text(19)});
    EXPECT_TRUE(settled);
    EXPECT_EQ(f.notices, QStringList{"close page missing"});
    EXPECT_EQ(f.log->played, QStringList{"1:to nowhere"});
    EXPECT_TRUE(f.prompter.errors.isEmpty());

    PlayerFixture g;
    auto& direct = g.make();
    EXPECT_EQ(direct.FindColumnRun(1), -1);
    EXPECT_EQ(g.okBoxes, QStringList{g.lang.text(19)});
    EXPECT_EQ(g.notices, QStringList{"close page missing"});
}

// A kind no element has inside a run: the range guard raises, the run
// stops with the error box, nothing is written out of bounds (ASan).
TEST(PageSequencer, AKind70RecordGivesTheErrorBoxAndNoCrash) {
    for (int kind : {70, 0, -3, 64}) {
        SCOPED_TRACE(kind);
        PlayerFixture f;
        f.writeJournal(1,
                       {f.withAction(f.element(3, 1, "to page 2"), player::msg::kGoToPage, "2")});
        f.writeJournal(2, {f.element(3, 1, "first"), f.element(kind, 1, "bad kind")});
        auto& seq = f.make();
        bool settled = false;
        f.prompter.duringErrorBox = [&] {
            f.clock.advance(1000);
            settled = seq.state().PageFinished && seq.state().PageFileClosed && !seq.timer1Active();
        };
        f.play(1);
        f.clock.advance(kLongMs);
        EXPECT_EQ(f.prompter.errors.size(), 1);
        EXPECT_TRUE(f.prompter.errors.value(0).contains(QString::number(kind)));
        EXPECT_TRUE(settled);
        EXPECT_EQ(f.log->played, QStringList{"1:to page 2"});
        EXPECT_FALSE(seq.state().ActionRunning);

        // Called straight, the routine raises to its caller.
        EXPECT_THROW(seq.ShowPage(2, 1), platform::Error);
    }
}

// Kinds 62 and 63 play as hot zones and hold no zone.
TEST(PageSequencer, Kinds62And63PlayWithoutAZone) {
    PlayerFixture f;
    f.writeJournal(1,
                   {f.withAction(f.element(62, 1, "62"), 281, "1", "oui"), f.element(63, 1, "63")});
    auto& seq = f.make();
    f.play(1);
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.log->played, (QStringList{"1:62", "1:63"}));
    EXPECT_EQ(seq.zones().zone(62), player::ZoneTable::Zone{});
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

// A journal cut short keeps its whole records; the partial one is ignored.
TEST(PageSequencer, AJournalsPartialTailIsIgnored) {
    PlayerFixture f;
    f.writeJournal(1, {f.element(3, 1, "one"), f.element(4, 1, "two")}, QByteArray(500, '\x03'));
    auto& seq = f.make();
    f.play(1);
    EXPECT_EQ(seq.journalRecords(), 3);
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.log->played, (QStringList{"1:one", "1:two"}));
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

// Under HideCursor the sequencer never asks for a cursor.
TEST(PageSequencer, AHiddenCursorIsNeverChanged) {
    PlayerFixture f;
    f.writeJournal(1, {f.element(3, 1, "one")});
    f.make(true);
    f.play(1);
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.log->played, QStringList{"1:one"});
    EXPECT_TRUE(f.lastCursor.isEmpty());
}

// An activation starts from the initial play state.
TEST(PageSequencer, ResetGivesTheInitialPlayState) {
    PlayerFixture f;
    auto slow = f.element(3, 1, "slow");
    slow.Pause = 5;
    f.writeJournal(1, {f.withAction(slow, 281, "1", "oui")});
    auto& seq = f.make();
    f.play(1);
    f.clock.advance(100);
    ASSERT_TRUE(seq.timer1Active());
    seq.Reset();
    EXPECT_FALSE(seq.timer1Active());
    EXPECT_TRUE(seq.state().PageFileClosed);
    EXPECT_TRUE(seq.state().RunStart);
    EXPECT_FALSE(seq.state().PageReady);
    EXPECT_FALSE(seq.state().ContinueRequest);
    EXPECT_EQ(seq.state().transition.TransitionIncrement, 10);
    EXPECT_EQ(seq.state().PlayPage, 1);
    EXPECT_EQ(seq.zones().zone(3), player::ZoneTable::Zone{});
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.log->played, QStringList{"1:slow"});
}

// Around a run: the background music is replaced by a sound of the run
// (when there is sound), the layers are released and the elements stopped,
// then the pictures and texts of the run are pre-loaded.
TEST(PageSequencer, ARunPreloadsItsPicturesAndTextsAfterStoppingThePreviousOne) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        PlayerFixture f;
        auto character = f.element(24, 3, "\\walk.bmp");
        character.Text = "\\steps.wav";
        f.writeJournal(1, {f.element(4, 1, "picture"), f.element(30, 1, "text"),
                           f.element(5, 1, "Disappear"), f.element(1, 2, "\\song.wav"), character,
                           f.element(60, 3, "list"), f.element(7, 6, "later")});
        f.make(false, sound);
        f.play(1);
        QStringList expected;
        if (sound)
            expected << "music replaced"
                     << "music replaced";
        expected << "release layers"
                 << "stop elements"
                 << "preload 1"
                 << "preload 2"
                 << "preload 5";
        EXPECT_EQ(f.log->calls, expected);
        f.clock.advance(kLongMs);
        EXPECT_EQ(f.log->played.size(), 6);
    }
}

// A jump clears the layers first; the element after a jump asked for with
// ReverseNext shows with the counterpart of its transition.
TEST(PageSequencer, AJumpClearsTheLayersAndCarriesReverseNext) {
    PlayerFixture f;
    auto jump = f.withAction(f.element(3, 1, "jump"), player::msg::kGoToPage, "2");
    jump.ReverseNext = "oui";
    f.writeJournal(1, {jump});
    f.writeJournal(2, {f.element(3, 1, "reversed"), f.element(4, 1, "plain")});
    auto& seq = f.make();
    f.play(1);
    f.clock.advance(16);
    EXPECT_EQ(f.log->played, (QStringList{"1:jump", "2:reversed"}));
    EXPECT_TRUE(f.log->calls.contains("clear all layers"));
    EXPECT_FALSE(seq.state().ReverseNextPending);
    EXPECT_EQ(seq.state().ElementRec.Transition, f.lang.text(225));
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.log->played, (QStringList{"1:jump", "2:reversed", "2:plain"}));
    EXPECT_TRUE(seq.state().PageFinished);
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

// Stopping a run during a pause: nothing more plays.
TEST(PageSequencer, AStoppedRunPlaysNothingMore) {
    PlayerFixture f;
    auto first = f.element(3, 1, "first");
    first.Pause = 1;
    f.writeJournal(1, {first, f.element(4, 1, "second")});
    auto& seq = f.make();
    f.play(1);
    f.clock.advance(100);
    ASSERT_TRUE(seq.state().ContinueRequest);
    f.log->calls.clear();
    seq.StopRun(true);
    EXPECT_FALSE(seq.timer1Active());
    EXPECT_FALSE(seq.state().ContinueRequest);
    EXPECT_TRUE(seq.state().PageFinished);
    EXPECT_TRUE(seq.state().PageFileClosed);
    EXPECT_EQ(f.log->calls, QStringList{"stop elements"});
    f.clock.advance(kLongMs);
    EXPECT_EQ(f.log->played, QStringList{"1:first"});
}

TEST(PageSequencer, APresentationSizeOutside1To16384IsAConversionError) {
    PlayerFixture f;
    for (QSize size :
         {QSize(0, 480), QSize(640, 0), QSize(-640, 480), QSize(16385, 10), QSize(10, 100000)}) {
        player::SequencerSettings settings;
        settings.playerFolder = platform::VPath("C:\\show");
        settings.presentationSize = size;
        EXPECT_THROW(player::PageSequencer(f.env(), settings), platform::ConversionError)
            << size.width() << "x" << size.height();
    }
    player::SequencerSettings settings;
    settings.presentationSize = QSize(16384, 1);
    player::PageSequencer largest(f.env(), settings);
    EXPECT_EQ(largest.Im1().size(), QSize(16384, 1));
    EXPECT_EQ(largest.Im1().format(), QImage::Format_RGB32);
}

TEST(ElementDispatch, EachKindAndMarkerHasItsRoutine) {
    const core::LangTable lang = playerLang();
    const struct {
        int kind;
        const char* file;
        ElementRoutineId routine;
    } cases[] = {
        {3, "\\a.jpg", ElementRoutineId::ShowPictureLayer},
        {29, "\\a.gif", ElementRoutineId::ShowPictureLayer},
        {3, "Background disappears", ElementRoutineId::ClearPictureElement},
        {12, "Disappear", ElementRoutineId::ClearPictureElement},
        {2, "\\v.avi", ElementRoutineId::ShowVideoElement},
        {2, "Disappear", ElementRoutineId::StopVideo},
        {2, "Stop the sound", ElementRoutineId::ShowVideoElement},
        {1, "\\s.wav", ElementRoutineId::ShowSoundElement},
        {1, "Stop the sound", ElementRoutineId::StopSound},
        {1, "Disappear", ElementRoutineId::ShowSoundElement},
        {30, "Hello", ElementRoutineId::ShowTextElement},
        {49, "Disappear", ElementRoutineId::ClearPictureElement},
        {49, "Background disappears", ElementRoutineId::ShowTextElement},
        {50, "Zone 1", ElementRoutineId::ShowHotZone},
        {59, "Disappear", ElementRoutineId::ShowHotZone},
        {60, "List", ElementRoutineId::ShowKeywordList},
        {61, "\\t.txt", ElementRoutineId::ShowLongText},
        {62, "x", ElementRoutineId::ShowHotZone},
        {63, "x", ElementRoutineId::ShowHotZone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(player::ElementRoutineFor(coretest::element(c.kind, 1, c.file), lang), c.routine)
            << c.kind << " " << c.file;
    }
}
