#include "player/page_sequencer.h"

#include "core/kinds.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "player/messages.h"
#include "player/presentation_settings.h"
#include "raster/rounding.h"

#include <cmath>
#include <limits>

namespace player {
namespace {

constexpr int kTransitionStepMs = 2;

bool isOui(const QString& flag) {
    return flag == u"oui";
}

// Runs the callback when the scope ends, whatever way it ends.
template <class F>
struct AtExit {
    F f;
    ~AtExit() { f(); }
};
template <class F>
AtExit(F) -> AtExit<F>;

// The kinds a record of a run may hold: sounds (1) and the kinds of the zone
// table (2..63).
void requireElementKind(const core::TElementRecord& r, int page, int index) {
    if (r.Kind < core::kind::Sound || r.Kind > ZoneTable::kLastKind) {
        throw platform::Error(
            QStringLiteral("Range check error: element kind %1 in record %2 of page %3.")
                .arg(r.Kind)
                .arg(index)
                .arg(page));
    }
}

}  // namespace

int TransitionIncrementOf(int speed) {
    return std::max(1, std::max(1, speed) / 10);
}

int FrameIntervalMsOf(int speed) {
    return 3000 / std::max(1, speed);
}

int PauseIntervalMs(double pauseSeconds) {
    const double ms = pauseSeconds * 1000.0;
    if (!(ms >= 0.0) || ms > double(std::numeric_limits<int>::max())) {
        throw platform::Error(
            QStringLiteral("Range check error: a pause of %1 seconds.").arg(pauseSeconds));
    }
    return static_cast<int>(std::max<std::int64_t>(1, raster::Round(ms)));
}

PageSequencer::PageSequencer(SequencerEnvironment env, SequencerSettings settings,
                             ElementRoutines routines, std::shared_ptr<PageRoutines> pageRoutines,
                             QObject* parent)
    : QObject(parent),
      env_(std::move(env)),
      settings_(std::move(settings)),
      routines_(std::move(routines)),
      pageRoutines_(pageRoutines ? std::move(pageRoutines) : std::make_shared<PageRoutines>()) {
    const QSize size = settings_.presentationSize;
    CheckPresentationSize(size.width(), size.height());
    for (auto& routine : routines_) {
        if (!routine) {
            routine = std::make_shared<EndAtOnceRoutine>();
        }
    }

    transitions::TransitionHooks hooks;
    hooks.showWarning = [this](const QString& text) {
        showBox([&] {
            if (env_.showMessageOk)
                env_.showMessageOk(text);
        });
    };
    if (!settings_.hideCursor) {
        hooks.setCursor = [this](transitions::TransitionCursor c) {
            setCursor(c == transitions::TransitionCursor::Busy ? PlayerCursor::Busy
                                                               : PlayerCursor::Default);
        };
    }
    hooks.frameStrips = [this](int number, transitions::TransitionState& state,
                               const transitions::TransitionInputs& inputs) {
        pageRoutines_->frameStrips(number, state, inputs);
    };
    engine_ = std::make_unique<transitions::TransitionEngine>(env_.lang, std::move(hooks));

    transitionTimer_ = env_.clock.createPageTimer();
    intervalTimer_ = env_.clock.createTimer();
    connect(transitionTimer_.get(), &platform::Timer::timeout, this, &PageSequencer::onTick);
    connect(intervalTimer_.get(), &platform::Timer::timeout, this, &PageSequencer::onTick);

    im1_ = QImage(size, QImage::Format_RGB32);
    im1_.fill(Qt::black);
    Reset();
}

PageSequencer::~PageSequencer() {
    stopTimer1();
    closeJournal();
}

void PageSequencer::Reset() {
    stopTimer1();
    closeJournal();
    const int page = state_.PlayPage;
    state_ = PlayState{};
    state_.PlayPage = page;
    state_.WorkWidth = settings_.presentationSize.width();
    state_.WorkHeight = settings_.presentationSize.height();
    zones_.clear();
}

bool PageSequencer::OpenJouFile() {
    closeJournal();
    state_.PageIndex = 0;
    const platform::VPath path =
        settings_.playerFolder.child(QStringLiteral("BASE"))
            .child(QString::number(state_.PlayPage) + QStringLiteral(".JOU"));
    if (!env_.fs.isFile(path)) {
        // Everything is settled before the box: a tick during it finds the
        // player closing.
        state_.PageFileClosed = true;
        state_.ContinueRequest = false;
        stopTimer1();
        closing_ = true;
        showBox([&] {
            if (env_.showMessageOk)
                env_.showMessageOk(env_.lang.text(msg::kPageMissing));
        });
        emit closeRequested(CloseReason::PageMissing);
        return false;
    }
    pageFile_.open(env_.fs, path);
    journal_.clear();
    journal_.push_back(core::TElementRecord{});
    for (auto& r : pageFile_.readAll()) {
        journal_.push_back(std::move(r));
    }
    return true;
}

int PageSequencer::FindColumnRun(int column) {
    if (!OpenJouFile()) {
        return -1;
    }
    zones_.clear();
    const QString noAction = env_.lang.text(msg::kNoAction);
    qint64 last = column;
    for (int i = 1; i < journalRecords(); ++i) {
        const core::TElementRecord& r = journal_[static_cast<size_t>(i)];
        if (r.Column >= last && r.Column <= last + 1) {
            last = r.Column;
            requireElementKind(r, state_.PlayPage, i);
            if (r.Kind != core::kind::Sound) {
                zones_.store(r.Kind, r.Left, r.Top, r.Width, r.Height,
                             r.Action != noAction ? i : 0);
            }
            if (settings_.soundAvailable &&
                (r.Kind == core::kind::Sound ||
                 (r.Kind == core::kind::Character && !r.Text.isEmpty()))) {
                pageRoutines_->clearBackgroundMusic();
            }
        } else if (r.Column < column) {
            continue;
        } else {
            break;
        }
    }
    return static_cast<int>(last);
}

void PageSequencer::ShowPage(int page, int column) {
    setCursor(PlayerCursor::Busy);
    stopTimer1();
    state_.ContinueRequest = false;
    state_.PageReady = false;
    state_.PageFinished = false;
    state_.ActionRunning = true;
    state_.PlayPage = page;
    ++pagesStarted_;

    const int last = FindColumnRun(column);
    if (last < 0) {
        return;  // the window is closing
    }
    state_.RunLastColumn = last;
    state_.PageFileClosed = false;
    state_.RunFirstColumn = column;
    state_.PlayPage = page;

    pageRoutines_->releaseLayers();
    pageRoutines_->stopElements();

    const QString disappear = env_.lang.text(core::msg::kDisappear);
    const QString backgroundDisappear = env_.lang.text(core::msg::kBackgroundDisappear);
    pageRoutines_->preloadStarting();
    for (int i = 0; i < journalRecords(); ++i) {
        const core::TElementRecord& r = journal_[static_cast<size_t>(i)];
        if (r.Column > qint64(last) + 1) {
            break;
        }
        if (r.Column < column) {
            continue;
        }
        const bool picture = r.Kind >= core::kind::FirstPicture &&
                             r.Kind <= core::kind::LastAnimation && r.FileName != disappear &&
                             r.FileName != backgroundDisappear;
        const bool text = r.Kind >= core::kind::FirstText && r.Kind <= core::kind::LastText;
        if (picture || text) {
            pageRoutines_->preload(i, r);
        }
    }
    pageRoutines_->preloadDone();

    state_.RunStart = true;
    state_.PageReady = true;
    PlayNextElement();
}

void PageSequencer::PlayNextElement() {
    setCursor(PlayerCursor::Busy);
    state_.ActionPending = false;
    if (state_.RunStart) {
        state_.PageIndex = 0;
        state_.RunStart = false;
        state_.ActionRunning = false;
    }
    int next = -1;
    if (pageFile_.isOpen()) {
        for (int i = state_.PageIndex + 1; i < journalRecords(); ++i) {
            const int c = journal_[static_cast<size_t>(i)].Column;
            if (c < state_.RunFirstColumn) {
                continue;
            }
            if (c <= state_.RunLastColumn) {
                next = i;
            }
            break;
        }
    }
    if (next < 0) {
        finishPage();
        return;
    }
    state_.PageIndex = next;
    state_.ElementRec = journal_[static_cast<size_t>(next)];
    requireElementKind(state_.ElementRec, state_.PlayPage, next);
    const ElementRoutineId routine = ElementRoutineFor(state_.ElementRec, env_.lang);
    const int page = state_.PlayPage;
    const int record = state_.PageIndex;
    const int kind = state_.ElementRec.Kind;
    routines_[static_cast<size_t>(routine)]->show(*this);
    if (trace_) {
        trace_(QStringLiteral("element page %1 record %2 kind %3 routine %4 transition \"%5\" "
                              "slot %6")
                   .arg(page)
                   .arg(record)
                   .arg(kind)
                   .arg(static_cast<int>(routine))
                   .arg(state_.ElementRec.Transition)
                   .arg(pageRoutines_->slotOf(kind)));
    }
}

void PageSequencer::Timer1Timer() {
    if (state_.ContinueRequest) {
        stopTimer1();
        state_.ContinueRequest = false;
        if (state_.ActionPending) {
            RunCurrentAction();
        } else {
            PlayNextElement();
        }
        return;
    }
    transitions::TransitionState& t = state_.transition;
    const core::TElementRecord& e = state_.ElementRec;
    if (e.Transition == env_.lang.text(msg::kImmediateDisplay)) {
        t.TransitionDone = true;
    } else {
        engine_->TransitionStep(t, {e.Left, e.Top, e.Width, e.Height, e.Extra2}, state_.WorkBitmap,
                                im1_);
        emit repaint();
    }
    if (t.TransitionDone) {
        if (state_.PageFinished) {
            stopTimer1();
            state_.WorkBitmap = QImage();
            setCursor(PlayerCursor::Default);
        } else {
            AfterElementShown();
        }
    }
}

void PageSequencer::AfterElementShown() {
    state_.transition.TransitionDone = true;
    stopTimer1();
    state_.WorkBitmap = QImage();
    const double pause = state_.ElementRec.Pause;
    if (pause != 0.0) {
        const int ms = PauseIntervalMs(pause);
        state_.ContinueRequest = true;
        startTimer1(TimerUse::Interval, ms);
        return;
    }
    if (state_.ActionPending) {
        RunCurrentAction();
    } else {
        PlayNextElement();
    }
}

void PageSequencer::RunCurrentAction() {
    state_.ActionPending = false;
    const QString action = state_.ElementRec.Action;
    const QString p1 = state_.ElementRec.ActionParam1;
    const QString p2 = state_.ElementRec.ActionParam2;
    state_.ReverseNextPending = isOui(state_.ElementRec.ReverseNext);
    closeJournal();
    state_.PageFileClosed = true;
    const quint64 started = pagesStarted_;
    RunAction(action, p1, p2);
    // An action that starts no other page leaves this one waiting: its
    // journal is closed, so no element can follow.
    if (!closing_ && pagesStarted_ == started && !state_.PageFinished) {
        finishPage();
    }
}

void PageSequencer::RunAction(const QString& action, const QString& p1, const QString& p2) {
    AtExit done{[this] { state_.ActionRunning = false; }};
    const core::LangTable& lang = env_.lang;
    if (action == lang.text(msg::kGoToPage)) {
        const int page = platform::toInt(p1);
        pageRoutines_->ClearAllLayers();
        state_.PlayPage = page;
        ShowPage(page, 1);
    } else if (action == lang.text(msg::kQuit)) {
        requestClose(CloseReason::Quit);
    } else if (action == lang.text(msg::kGoToColumn)) {
        const int column = platform::toInt(p1);
        pageRoutines_->ClearAllLayers();
        ShowPage(state_.PlayPage, column);
    } else if (action == lang.text(msg::kVideoPlayOrStop)) {
        pageRoutines_->toggleVideo();
    } else if (action == lang.text(msg::kMusicPlayOrStop)) {
        pageRoutines_->toggleMusic();
    } else if (action == lang.text(msg::kGoToPageAndColumn)) {
        const int page = platform::toInt(p1);
        const int column = platform::toInt(p2);
        pageRoutines_->ClearAllLayers();
        state_.PlayPage = page;
        ShowPage(page, column);
    } else {
        for (int m : {msg::kRunProgram, msg::kRunProgramWithFile, msg::kOpenDocument,
                      msg::kPrintScreen, msg::kPrintTextFile}) {
            if (action == lang.text(m)) {
                pageRoutines_->runOtherAction(m, p1, p2);
                return;
            }
        }
        state_.ReverseNextPending = false;
    }
}

void PageSequencer::ContinueAfterMedia() {
    if (state_.PageFinished) {
        setCursor(PlayerCursor::Default);
        return;
    }
    state_.transition.TransitionDone = true;
    PlayNextElement();
}

void PageSequencer::CountPageFinished() {
    closeJournal();
    state_.PageFileClosed = true;
    state_.PageFinished = true;
}

void PageSequencer::StopRun(bool stopElements) {
    state_.ContinueRequest = false;
    stopTimer1();
    closeJournal();
    state_.PageFileClosed = true;
    state_.PageFinished = true;
    if (stopElements) {
        pageRoutines_->stopElements();
    }
}

void PageSequencer::StartTransition(bool erasing, bool frameStrip) {
    transitions::TransitionState& t = state_.transition;
    core::TElementRecord& e = state_.ElementRec;
    t.TransitionDone = false;
    t.TransitionProgress = 0;
    t.TransitionIncrement = erasing ? 10 : TransitionIncrementOf(e.Speed);
    if (state_.ReverseNextPending) {
        e.Transition = transitions::CounterpartTransition(e.Transition, env_.lang);
        state_.ReverseNextPending = false;
    }
    t.TransitionType = engine_->TransitionNumber(e.Transition);
    if (frameStrip) {
        startTimer1(TimerUse::Interval, FrameIntervalMsOf(e.Speed));
    } else {
        startTimer1(TimerUse::TransitionStep, kTransitionStepMs);
    }
}

bool PageSequencer::runGuarded(const std::function<void()>& work) {
    QString failure;
    try {
        work();
        return true;
    } catch (const platform::Error& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // The run ends and the page waits, all settled before the box.
    stopTimer1();
    closeJournal();
    state_.PageFileClosed = true;
    state_.ContinueRequest = false;
    state_.ActionPending = false;
    state_.ActionRunning = false;
    state_.PageFinished = true;
    state_.WorkBitmap = QImage();
    setCursor(PlayerCursor::Default);
    showBox([&] { env_.prompter.errorBox(failure); });
    return false;
}

bool PageSequencer::timer1Active() const {
    return transitionTimer_->isActive() || intervalTimer_->isActive();
}

void PageSequencer::startTimer1(TimerUse use, int intervalMs) {
    stopTimer1();
    timer1AskedMs_ = intervalMs;
    (use == TimerUse::TransitionStep ? transitionTimer_ : intervalTimer_)->start(intervalMs);
}

void PageSequencer::stopTimer1() {
    if (transitionTimer_)
        transitionTimer_->stop();
    if (intervalTimer_)
        intervalTimer_->stop();
}

void PageSequencer::closeJournal() {
    pageFile_.close();
    journal_.clear();
}

void PageSequencer::setCursor(PlayerCursor cursor) {
    if (!settings_.hideCursor) {
        emit cursorRequested(cursor);
    }
}

void PageSequencer::finishPage() {
    closeJournal();
    state_.PageFileClosed = true;
    state_.PageFinished = true;
    setCursor(PlayerCursor::Default);
    emit pageWaiting();
}

void PageSequencer::requestClose(CloseReason reason) {
    closing_ = true;
    stopTimer1();
    state_.ContinueRequest = false;
    emit closeRequested(reason);
}

void PageSequencer::showBox(const std::function<void()>& box) {
    ++boxesOpen_;
    AtExit closed{[this] { --boxesOpen_; }};
    box();
}

void PageSequencer::onTick() {
    // A tick that arrives while one of the sequencer's boxes is open, or
    // once the player is closing, waits or does nothing.
    if (boxesOpen_ > 0 || closing_) {
        return;
    }
    runGuarded([this] { Timer1Timer(); });
}

}  // namespace player
