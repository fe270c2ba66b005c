#include "platform/clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

class QtTimer final : public Timer {
public:
    explicit QtTimer(QObject* parent) : Timer(parent) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, &Timer::timeout);
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    void setSingleShot(bool singleShot) override { timer_.setSingleShot(singleShot); }

private:
    QTimer timer_;
};

// A timer of the clock whose start() applies the page timer rule.
class PageTimer final : public Timer {
public:
    PageTimer(const Clock& clock, std::unique_ptr<Timer> timer, QObject* parent)
        : Timer(parent), clock_(clock), timer_(std::move(timer)) {
        QObject::connect(timer_.get(), &Timer::timeout, this, &Timer::timeout);
    }
    void start(int askedMs) override {
        timer_->start(pageTimerIntervalMs(askedMs, clock_.frameIntervalMs()));
    }
    void stop() override { timer_->stop(); }
    bool isActive() const override { return timer_->isActive(); }
    void setSingleShot(bool singleShot) override { timer_->setSingleShot(singleShot); }

private:
    const Clock& clock_;
    std::unique_ptr<Timer> timer_;
};

const QElapsedTimer& processTimer() {
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

}  // namespace

int frameIntervalMsAt(double refreshRateHz) {
    const double hz = std::isfinite(refreshRateHz) && refreshRateHz > 0 ? refreshRateHz
                                                                         : kDefaultRefreshRateHz;
    return static_cast<int>(std::clamp(std::floor(1000.0 / hz), 1.0, 1000.0));
}

int pageTimerIntervalMs(int askedMs, int frameMs) { return std::max(askedMs, frameMs); }

std::unique_ptr<Timer> Clock::createPageTimer(QObject* parent) {
    return std::make_unique<PageTimer>(*this, createTimer(nullptr), parent);
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::monotonicMs() const { return processTimer().elapsed(); }

std::unique_ptr<Timer> SystemClock::createTimer(QObject* parent) {
    return std::make_unique<QtTimer>(parent);
}

int SystemClock::frameIntervalMs() const {
    return frameIntervalMsAt(refreshRateHz_ ? refreshRateHz_() : kDefaultRefreshRateHz);
}

}  // namespace platform
