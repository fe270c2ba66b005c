#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>

namespace platform {

// A timer as the system's code uses it: an interval in milliseconds, a
// timeout signal, start and stop. The real one is a QTimer; the fake one
// fires when a test advances its FakeClock, so timer-driven behaviour is
// tested without waiting.
class Timer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Timer() override = default;

    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;

signals:
    void timeout();
};

// The refresh rate taken when the display tells none (no screen, the
// offscreen platform).
inline constexpr double kDefaultRefreshRateHz = 60.0;

// One display frame in whole milliseconds, rounded down so that a timer of
// that interval keeps pace with the display: 16 at 60 Hz, 6 at 144 Hz. A
// rate that is not a positive number counts as kDefaultRefreshRateHz; the
// result lies between 1 and 1000.
int frameIntervalMsAt(double refreshRateHz);

// The page timer rule. The player's page timer and the positioning editor's
// preview timer ask for 2 ms during a transition and 3000 div Speed ms for
// the frames of characters and animations, and the step rate is bounded by
// the timer resolution of the system. Here that resolution is one display
// frame: a page timer asked for less than a frame (0 included) runs once a
// frame, so an effect of n steps lasts about n frames, as long as its author
// saw it; longer intervals run as asked.
int pageTimerIntervalMs(int askedMs, int frameMs);

// Time of day and elapsed time, and the factory of timers that run on that
// time.
class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time (tray opening and closing times).
    virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic scale (frame timing).
    virtual qint64 monotonicMs() const = 0;
    // A timer that runs at the interval it is started with (the GIF
    // control's timer, pauses, the tray clock).
    virtual std::unique_ptr<Timer> createTimer(QObject* parent = nullptr) = 0;
    // One display frame in milliseconds, as the display tells it now.
    virtual int frameIntervalMs() const = 0;

    // A page timer: started with the interval a page asks for, it runs at
    // pageTimerIntervalMs(asked, frameIntervalMs()), the frame taken at each
    // start. The player and the positioning editor's preview make theirs
    // here.
    std::unique_ptr<Timer> createPageTimer(QObject* parent = nullptr);
};

// The machine's clock and QTimer-based timers (Qt::PreciseTimer, so the
// intervals are honoured as well as the system allows). The frame comes from
// refreshRateHz (the primary screen's rate, 0 when unknown); without one the
// display counts as kDefaultRefreshRateHz.
class SystemClock : public Clock {
public:
    explicit SystemClock(std::function<double()> refreshRateHz = {})
        : refreshRateHz_(std::move(refreshRateHz)) {}

    QDateTime now() const override;
    qint64 monotonicMs() const override;
    std::unique_ptr<Timer> createTimer(QObject* parent = nullptr) override;
    int frameIntervalMs() const override;

private:
    std::function<double()> refreshRateHz_;
};

}  // namespace platform
