#pragma once

#include "platform/clock.h"

#include <vector>

namespace platform::testing {

// A clock that stands still until the test advances it. Its timers fire in
// time order as the clock passes their due times; a timer started or stopped
// from a timeout handler takes effect at once. Its display frame is 16 ms
// (60 Hz) unless the test sets another; page timers follow the same rule as
// on the machine's clock.
class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
    ~FakeClock() override;

    QDateTime now() const override;
    qint64 monotonicMs() const override { return nowMs_; }
    std::unique_ptr<Timer> createTimer(QObject* parent = nullptr) override;
    int frameIntervalMs() const override { return frameMs_; }
    // Takes effect at the next start of a page timer.
    void setFrameIntervalMs(int ms) { frameMs_ = ms; }

    // Moves time on by ms, firing every timer that falls due on the way.
    void advance(qint64 ms);
    // Timers currently running.
    int activeTimers() const;

private:
    friend class FakeTimer;
    class FakeTimer;
    QDateTime start_;
    qint64 nowMs_ = 0;
    int frameMs_ = frameIntervalMsAt(kDefaultRefreshRateHz);
    std::vector<FakeTimer*> timers_;
};

}  // namespace platform::testing
