#pragma once

#include "core/lang_table.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/vpath.h"
#include "player/element_routines.h"
#include "player/play_state.h"
#include "player/zone_table.h"
#include "transitions/transition_engine.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Clock;
class FileSystem;
class Prompter;
class Timer;
}  // namespace platform

namespace player {

// Timing rules of the sequence, each a range guard as well.
//
// The progress step of an element's transition: Speed div 10, at least 1; a
// Speed below 1 counts as 1.
int TransitionIncrementOf(int speed);
// The frame interval of characters and animations: 3000 div Speed ms, a
// Speed below 1 counting as 1.
int FrameIntervalMsOf(int speed);
// An element's pause in whole milliseconds, to the nearest (halves to even);
// a pause that rounds to 0 waits 1 ms. A negative, NaN or larger pause than
// a timer holds raises platform::Error.
int PauseIntervalMs(double pauseSeconds);

enum class PlayerCursor { Busy, Default };
enum class CloseReason { PageMissing, Quit };

// What the sequencer needs from the player: its files, its language table
// (MemoLang: it must outlive the sequencer and may be reloaded in place),
// the prompter for the error box, the clock its timers run on, and the OK
// box TMessOk.
struct SequencerEnvironment {
    const platform::FileSystem& fs;
    const core::LangTable& lang;
    platform::Prompter& prompter;
    platform::Clock& clock;
    std::function<void(const QString&)> showMessageOk;
};

// The run settings the sequencer plays with.
struct SequencerSettings {
    platform::VPath playerFolder;  // <PlayerFolder>: journals in its BASE folder
    QSize presentationSize{640, 480};
    bool hideCursor = false;      // no cursor changes at all
    bool soundAvailable = false;  // sounds of a run replace the background music
};

// The page sequencer of the player: plays a page of the presentation from a
// column, element by element, and leaves it waiting for the viewer at the
// first empty column.
//
// The window drives it and shows it: it calls Reset and ShowPage at each
// activation, passes the viewer's clicks on, paints Im1() on repaint(),
// sets the cursor on cursorRequested() (never sent under hideCursor) and
// closes itself on closeRequested(). The sequencer owns Timer1, made on the
// environment's clock: page timers (one display frame at least) for the
// transition steps, plain timers for pauses and frame strips; its ticks run
// under the sequencer's own barrier, which ends the run and shows a failure
// in the standard error box. The routines below raise platform::Error
// (range guards, input/output errors) to their caller; runGuarded() is the
// barrier for a window that calls them.
//
// The journal <PlayerFolder>\BASE\<PlayPage>.JOU stays open for the run and
// is read once, whole records only (a partial record at its end is no
// record).
class PageSequencer : public QObject {
    Q_OBJECT
public:
    // Raises platform::ConversionError for a presentation size outside
    // 1..16384 in either direction.
    PageSequencer(SequencerEnvironment env, SequencerSettings settings,
                  ElementRoutines routines = StandInRoutines(),
                  std::shared_ptr<PageRoutines> pageRoutines = {}, QObject* parent = nullptr);
    ~PageSequencer() override;

    // The play state afresh with its initial values: Timer1 off, the
    // journal closed, the zones cleared, PlayPage kept.
    void Reset();

    // Opens <PlayerFolder>\BASE\<PlayPage>.JOU, PageIndex := 0. A missing
    // journal: the journal counts as closed, Timer1 stops, message 19 in the
    // OK box, closeRequested(PageMissing), false.
    bool OpenJouFile();
    // The last column of the run from column, with the zone table rebuilt
    // for it; -1 when the journal is missing. The journal stays open.
    // Raises platform::Error for a record of the run whose kind is outside
    // 1..63 (sounds are kind 1 and hold no zone).
    int FindColumnRun(int column);
    // Prepares and starts the run of page from column.
    void ShowPage(int page, int column);
    // The next element of the run, or the end of the run: the page waits.
    void PlayNextElement();
    // One tick of Timer1: the end of a pause, or one transition step.
    void Timer1Timer();
    // Ends the current element: its pause, then the next element or its
    // action.
    void AfterElementShown();
    // Runs the action of ElementRec.
    void RunCurrentAction();
    // The action executor for the page changes (281, 282, 283) and quit
    // (291); the other actions go to the page routines. A page or column
    // that is not a number raises platform::ConversionError.
    void RunAction(const QString& action, const QString& p1, const QString& p2);
    // A media element has nothing to wait for.
    void ContinueAfterMedia();
    // The page counts as finished: the journal closed, no element follows;
    // the element in its transition or pause ends as it would.
    void CountPageFinished();
    // Stops the run where it is (a click on a zone, the tray's closing
    // time): no pause continues, Timer1 off, the journal closed, the page
    // finished; with stopElements the page routines' stopElements too.
    void StopRun(bool stopElements);

    // The transition protocol, for element routines: starts the appearance
    // of ElementRec (its erasure with erasing, a character's or animation's
    // frames with frameStrip) on Timer1.
    void StartTransition(bool erasing = false, bool frameStrip = false);

    // Runs work under the barrier of the sequencer's ticks: a failure ends
    // the run (the page waits, the journal closed) and is shown in the
    // standard error box. False when work failed.
    bool runGuarded(const std::function<void()>& work);

    PlayState& state() { return state_; }
    const PlayState& state() const { return state_; }
    const ZoneTable& zones() const { return zones_; }
    ZoneTable& zones() { return zones_; }
    // The page picture, Format_RGB32 of the presentation size.
    QImage& Im1() { return im1_; }
    const QImage& Im1() const { return im1_; }
    const SequencerSettings& settings() const { return settings_; }
    // The sound devices as the window's last activation found them.
    void setSoundAvailable(bool available) { settings_.soundAvailable = available; }
    const core::LangTable& lang() const { return env_.lang; }
    transitions::TransitionEngine& engine() { return *engine_; }

    bool timer1Active() const;
    // The interval Timer1 was last started with, as asked (before the page
    // timer's frame rule).
    int timer1IntervalMs() const { return timer1AskedMs_; }
    // The player is closing (a missing page or quit): no tick acts anymore.
    bool closing() const { return closing_; }
    // The debug trace: one line per element started (none when empty).
    void setTrace(std::function<void(const QString&)> trace) { trace_ = std::move(trace); }

    // Records of the open journal, record 0 included (0 when closed).
    int journalRecords() const { return static_cast<int>(journal_.size()); }
    // Record i of the open journal; nullptr outside it.
    const core::TElementRecord* journalRecord(int i) const {
        return i >= 0 && i < journalRecords() ? &journal_[static_cast<size_t>(i)] : nullptr;
    }

signals:
    // Im1 changed.
    void repaint();
    void cursorRequested(player::PlayerCursor cursor);
    // The run is over: the page waits for the viewer.
    void pageWaiting();
    // The window is to close.
    void closeRequested(player::CloseReason reason);

private:
    std::function<void(const QString&)> trace_;
    enum class TimerUse { TransitionStep, Interval };
    void startTimer1(TimerUse use, int intervalMs);
    void stopTimer1();
    void closeJournal();
    void setCursor(PlayerCursor cursor);
    void finishPage();
    void requestClose(CloseReason reason);
    // Shows a box with ticks held off while it is open.
    void showBox(const std::function<void()>& box);
    void onTick();

    SequencerEnvironment env_;
    SequencerSettings settings_;
    ElementRoutines routines_;
    std::shared_ptr<PageRoutines> pageRoutines_;
    std::unique_ptr<transitions::TransitionEngine> engine_;
    std::unique_ptr<platform::Timer> transitionTimer_;
    std::unique_ptr<platform::Timer> intervalTimer_;
    int timer1AskedMs_ = 0;

    PlayState state_;
    ZoneTable zones_;
    QImage im1_;
    core::TypedFile<core::TElementRecord> pageFile_;
    std::vector<core::TElementRecord> journal_;  // the open journal, read once
    int boxesOpen_ = 0;
    bool closing_ = false;
    quint64 pagesStarted_ = 0;
};

}  // namespace player
