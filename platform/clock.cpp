#include "platform/clock.h"

#include <QElapsedTimer>
#include <QTimer>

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

const QElapsedTimer& processTimer() {
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

}  // namespace

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::monotonicMs() const { return processTimer().elapsed(); }

std::unique_ptr<Timer> SystemClock::createTimer(QObject* parent) {
    return std::make_unique<QtTimer>(parent);
}

}  // namespace platform
