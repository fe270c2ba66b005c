#pragma once

#include <QDateTime>
#include <QObject>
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

// Time of day and elapsed time, and the factory of timers that run on that
// time.
class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time (tray opening and closing times).
    virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic scale (frame timing).
    virtual qint64 monotonicMs() const = 0;
    virtual std::unique_ptr<Timer> createTimer(QObject* parent = nullptr) = 0;
};

// The machine's clock and QTimer-based timers (Qt::PreciseTimer, so short
// intervals such as the page timer's 2 ms are honoured as well as the system
// allows).
class SystemClock : public Clock {
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
    std::unique_ptr<Timer> createTimer(QObject* parent = nullptr) override;
};

}  // namespace platform
