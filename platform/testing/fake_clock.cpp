#include "platform/testing/fake_clock.h"

#include <algorithm>
#include <limits>

namespace platform::testing {

class FakeClock::FakeTimer final : public Timer {
public:
    FakeTimer(FakeClock* clock, QObject* parent) : Timer(parent), clock_(clock) {
        clock_->timers_.push_back(this);
    }
    ~FakeTimer() override {
        if (clock_) {
            auto& v = clock_->timers_;
            v.erase(std::remove(v.begin(), v.end(), this), v.end());
        }
    }
    void start(int intervalMs) override {
        interval_ = std::max(0, intervalMs);
        due_ = clock_->nowMs_ + interval_;
        active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    void setSingleShot(bool singleShot) override { singleShot_ = singleShot; }

    FakeClock* clock_;
    int interval_ = 0;
    qint64 due_ = 0;
    bool active_ = false;
    bool singleShot_ = false;
};

FakeClock::FakeClock(QDateTime start) : start_(std::move(start)) {}

FakeClock::~FakeClock() {
    for (FakeTimer* t : timers_) {
        t->clock_ = nullptr;
    }
}

QDateTime FakeClock::now() const { return start_.addMSecs(nowMs_); }

std::unique_ptr<Timer> FakeClock::createTimer(QObject* parent) {
    return std::make_unique<FakeTimer>(this, parent);
}

int FakeClock::activeTimers() const {
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(),
                                          [](const FakeTimer* t) { return t->active_; }));
}

void FakeClock::advance(qint64 ms) {
    const qint64 end = nowMs_ + std::max<qint64>(0, ms);
    for (;;) {
        FakeTimer* next = nullptr;
        for (FakeTimer* t : timers_) {
            if (t->active_ && t->due_ <= end && (!next || t->due_ < next->due_)) {
                next = t;
            }
        }
        if (!next) {
            break;
        }
        nowMs_ = std::max(nowMs_, next->due_);
        if (next->singleShot_) {
            next->active_ = false;
        } else {
            // A zero interval would fire forever at one instant; step it by
            // one millisecond, as a real event loop would pass some time.
            next->due_ = nowMs_ + std::max(1, next->interval_);
        }
        emit next->timeout();
    }
    nowMs_ = end;
}

}  // namespace platform::testing
