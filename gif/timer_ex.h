#pragma once

#include "platform/clock.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

namespace gif {

enum class TThreadPriority {
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// The machine's clock: the time base of a timer, and of the animated GIF
// control, given none.
platform::Clock& systemClock();

namespace detail {
struct TimerThreadLink;
}
class TTimerThread;

// A timer that calls OnTimer every Interval milliseconds, from a timer on
// the user-interface thread (the default) or from a worker thread that sleeps
// for the interval and hands each tick back to the user-interface thread
// (unless ThreadSafe, when the worker calls the handler itself).
//
// It runs while Enabled, a non-zero Interval and an OnTimer handler are all
// present; every setter re-applies that state. Destroying it returns at
// once: a worker thread calls no handler after that and ends by itself.
// Settings are changed from the user-interface thread only.
class TTimerEx : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TTimerEx* sender)>;

    // clock: the time base of the user-interface-thread timer; nullptr = the
    // system clock.
    explicit TTimerEx(QObject* owner = nullptr, platform::Clock* clock = nullptr);
    ~TTimerEx() override;

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    quint32 Interval() const { return interval_; }
    void setInterval(quint32 intervalMs);
    bool Threaded() const { return threaded_; }
    void setThreaded(bool threaded);
    TThreadPriority ThreadPriority() const { return priority_; }
    void setThreadPriority(TThreadPriority priority);
    bool ThreadSafe() const { return threadSafe_; }
    void setThreadSafe(bool threadSafe);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void setOnTimer(TNotifyEvent handler);

    // Calls OnTimer when Enabled and a handler is assigned.
    virtual void Timer();

    // Whether ticks are due: the window timer runs or the worker thread is
    // resumed.
    bool isRunning() const;
    // Which mechanism exists: the user-interface-thread timer or the worker.
    bool hasWindowTimer() const { return windowTimer_ != nullptr; }
    bool hasWorkerThread() const { return thread_ != nullptr; }

protected:
    bool event(QEvent* e) override;

private:
    void UpdateTimer();
    void pauseWorker();
    void endWorker();

    platform::Clock* clock_;
    std::atomic<bool> enabled_{true};
    quint32 interval_ = 1000;
    bool threaded_ = false;
    TThreadPriority priority_ = TThreadPriority::tpNormal;
    bool threadSafe_ = false;
    TNotifyEvent onTimer_;

    std::unique_ptr<platform::Timer> windowTimer_;
    TTimerThread* thread_ = nullptr;
    std::shared_ptr<detail::TimerThreadLink> link_;
};

}  // namespace gif
