#include "gif/timer_ex.h"

#include "platform/testing/fake_clock.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <optional>

using namespace gif;
using platform::testing::FakeClock;

namespace {

// Runs the event loop until pred holds or the bound passes; never asserts
// how long anything took.
template <class Pred>
bool waitFor(Pred pred, int boundMs = 5000) {
    QDeadlineTimer deadline(boundMs);
    while (!pred() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return pred();
}

void spin(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

}  // namespace

// A timer left at its settings is enabled with an interval of a second on
// the user-interface thread's timer of its clock: nothing ticks until it has
// a handler, then a tick comes every second, called on the thread that
// advances the clock.
TEST(TTimerEx, ADefaultTimerTicksEverySecondOnItsClockOnceItHasAHandler) {
    FakeClock clock;
    TTimerEx t(nullptr, &clock);
    EXPECT_FALSE(t.isRunning());
    clock.advance(5000);
    EXPECT_EQ(clock.activeTimers(), 0);

    int ticks = 0;
    QThread* tickedOn = nullptr;
    t.setOnTimer([&](TTimerEx*) {
        ++ticks;
        tickedOn = QThread::currentThread();
    });
    EXPECT_TRUE(t.isRunning());
    EXPECT_EQ(clock.activeTimers(), 1);
    clock.advance(999);
    EXPECT_EQ(ticks, 0);
    clock.advance(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(tickedOn, QThread::currentThread());
    clock.advance(2000);
    EXPECT_EQ(ticks, 3);
}

TEST(TTimerEx, WindowTimerTicksAtTheInterval) {
    FakeClock clock;
    TTimerEx t(nullptr, &clock);
    int ticks = 0;
    TTimerEx* sender = nullptr;
    t.setInterval(100);
    t.setOnTimer([&](TTimerEx* s) {
        ++ticks;
        sender = s;
    });
    EXPECT_TRUE(t.isRunning());
    clock.advance(350);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(sender, &t);
}

TEST(TTimerEx, NothingRunsWithoutIntervalEnabledOrHandler) {
    struct Case {
        const char* name;
        quint32 interval;
        bool enabled;
        bool handler;
    } cases[] = {
        {"interval 0", 0, true, true},
        {"disabled", 50, false, true},
        {"no handler", 50, true, false},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        TTimerEx t(nullptr, &clock);
        int ticks = 0;
        t.setInterval(c.interval);
        t.setEnabled(c.enabled);
        if (c.handler) {
            t.setOnTimer([&](TTimerEx*) { ++ticks; });
        }
        clock.advance(1000);
        EXPECT_EQ(ticks, 0) << c.name;
        EXPECT_FALSE(t.isRunning()) << c.name;
        EXPECT_EQ(clock.activeTimers(), 0) << c.name;
    }
}

TEST(TTimerEx, SettingsRestartTheWindowTimer) {
    FakeClock clock;
    TTimerEx t(nullptr, &clock);
    int ticks = 0;
    t.setInterval(100);
    t.setOnTimer([&](TTimerEx*) { ++ticks; });
    clock.advance(60);
    // A new handler restarts the interval.
    t.setOnTimer([&](TTimerEx*) { ticks += 10; });
    clock.advance(60);
    EXPECT_EQ(ticks, 0);
    clock.advance(40);
    EXPECT_EQ(ticks, 10);
    // So does a new interval: the next tick a full new interval later.
    clock.advance(50);
    t.setInterval(200);
    clock.advance(199);
    EXPECT_EQ(ticks, 10);
    clock.advance(1);
    EXPECT_EQ(ticks, 20);
    // Disabling stops it; enabling starts it afresh.
    t.setEnabled(false);
    clock.advance(1000);
    EXPECT_EQ(ticks, 20);
    t.setEnabled(true);
    clock.advance(200);
    EXPECT_EQ(ticks, 30);
}

TEST(TTimerEx, HandlerMayStopItsTimer) {
    FakeClock clock;
    TTimerEx t(nullptr, &clock);
    int ticks = 0;
    t.setInterval(10);
    t.setOnTimer([&](TTimerEx* s) {
        if (++ticks == 2) {
            s->setEnabled(false);
        }
    });
    clock.advance(100);
    EXPECT_EQ(ticks, 2);
}

TEST(TTimerEx, ThreadedTimerTicksOnTheUserInterfaceThread) {
    TTimerEx t;
    std::atomic<int> ticks{0};
    std::atomic<bool> onMain{true};
    QThread* main = QThread::currentThread();
    t.setThreaded(true);
    EXPECT_TRUE(t.hasWorkerThread());
    EXPECT_FALSE(t.hasWindowTimer());
    t.setInterval(5);
    t.setOnTimer([&](TTimerEx*) {
        if (QThread::currentThread() != main) {
            onMain = false;
        }
        ++ticks;
    });
    EXPECT_TRUE(t.isRunning());
    EXPECT_TRUE(waitFor([&] { return ticks >= 3; }));
    EXPECT_TRUE(onMain);
}

TEST(TTimerEx, ThreadSafeTimerTicksOnTheWorker) {
    TTimerEx t;
    std::atomic<int> ticks{0};
    std::atomic<bool> onWorker{true};
    QThread* main = QThread::currentThread();
    t.setThreaded(true);
    t.setThreadSafe(true);
    t.setInterval(5);
    t.setOnTimer([&](TTimerEx*) {
        if (QThread::currentThread() == main) {
            onWorker = false;
        }
        ++ticks;
    });
    // No event loop is needed: the worker calls the handler itself.
    QDeadlineTimer deadline(5000);
    while (ticks < 3 && !deadline.hasExpired()) {
        QThread::msleep(2);
    }
    EXPECT_GE(ticks.load(), 3);
    EXPECT_TRUE(onWorker);
}

TEST(TTimerEx, ThreadedIntervalZeroNeverTicks) {
    TTimerEx t;
    int ticks = 0;
    t.setThreaded(true);
    t.setInterval(0);
    t.setOnTimer([&](TTimerEx*) { ++ticks; });
    EXPECT_FALSE(t.isRunning());
    spin(100);
    EXPECT_EQ(ticks, 0);
}

TEST(TTimerEx, SwitchingThreadedKeepsTicking) {
    TTimerEx t;
    int ticks = 0;
    t.setInterval(5);
    t.setOnTimer([&](TTimerEx*) { ++ticks; });
    for (bool threaded : {true, false, true}) {
        t.setThreaded(threaded);
        EXPECT_EQ(t.hasWorkerThread(), threaded);
        EXPECT_EQ(t.hasWindowTimer(), !threaded);
        EXPECT_EQ(t.Interval(), 5u);
        EXPECT_TRUE(t.isRunning());
        const int before = ticks;
        EXPECT_TRUE(waitFor([&] { return ticks >= before + 3; })) << "threaded " << threaded;
    }
}

TEST(TTimerEx, DestroyingAThreadedTimerReturnsAndNoTickFollows) {
    // A worker in the middle of an hour-long sleep: destruction must not wait
    // for it (the test would not end otherwise).
    {
        auto t = std::make_unique<TTimerEx>();
        t->setThreaded(true);
        t->setInterval(3600 * 1000);
        t->setOnTimer([](TTimerEx*) {});
        spin(20);
        t.reset();
    }
    // A worker that ticks often: nothing arrives after destruction, even a
    // tick already handed over.
    for (bool threadSafe : {false, true}) {
        std::atomic<int> ticks{0};
        auto t = std::make_unique<TTimerEx>();
        t->setThreaded(true);
        t->setThreadSafe(threadSafe);
        t->setInterval(1);
        t->setOnTimer([&](TTimerEx*) { ++ticks; });
        ASSERT_TRUE(waitFor([&] { return ticks >= 3; }));
        t.reset();
        const int atDestruction = ticks;
        spin(50);
        EXPECT_EQ(ticks.load(), atDestruction) << "thread-safe " << threadSafe;
    }
}

// A handler that destroys its own timer gets no tick after that, on the
// window timer (the fake clock runs on well past the next ticks) and on the
// worker (a second worker at the same interval ticks several times in the
// meantime, time enough for a stray tick of the first).
TEST(TTimerEx, HandlerMayDestroyItsTimer) {
    {
        FakeClock clock;
        auto* t = new TTimerEx(nullptr, &clock);
        int ticks = 0;
        t->setInterval(10);
        t->setOnTimer([&](TTimerEx* s) {
            ++ticks;
            delete s;
        });
        clock.advance(100);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(clock.activeTimers(), 0);
    }
    auto* t = new TTimerEx;
    int ticks = 0;
    t->setThreaded(true);
    t->setInterval(2);
    t->setOnTimer([&](TTimerEx* s) {
        ++ticks;
        delete s;
    });
    ASSERT_TRUE(waitFor([&] { return ticks >= 1; }));
    TTimerEx witness;
    int witnessTicks = 0;
    witness.setThreaded(true);
    witness.setInterval(2);
    witness.setOnTimer([&](TTimerEx*) { ++witnessTicks; });
    EXPECT_TRUE(waitFor([&] { return witnessTicks >= 5; }));
    EXPECT_EQ(ticks, 1);
}

// The worker thread runs at the priority chosen: the one given before it
// starts, a change while it runs, the normal one by default. A thread-safe
// handler runs on the worker and reads it there.
TEST(TTimerEx, TheWorkerThreadRunsAtTheChosenPriority) {
    struct Case {
        const char* name;
        std::optional<TThreadPriority> before;  // set before the worker starts
        QThread::Priority started;
        std::optional<TThreadPriority> change;  // set while it runs
        QThread::Priority changed;
    } cases[] = {
        {"default", std::nullopt, QThread::NormalPriority, std::nullopt, QThread::NormalPriority},
        {"lower, then higher", TThreadPriority::tpLower, QThread::LowPriority,
         TThreadPriority::tpHigher, QThread::HighPriority},
        {"highest, then lowest", TThreadPriority::tpHighest, QThread::HighestPriority,
         TThreadPriority::tpLowest, QThread::LowestPriority},
        {"time-critical, then normal", TThreadPriority::tpTimeCritical,
         QThread::TimeCriticalPriority, TThreadPriority::tpNormal, QThread::NormalPriority},
    };
    for (const Case& c : cases) {
        TTimerEx t;
        std::atomic<int> seen{-1};
        std::atomic<bool> onWorker{true};
        QThread* main = QThread::currentThread();
        if (c.before) {
            t.setThreadPriority(*c.before);
        }
        t.setThreaded(true);
        t.setThreadSafe(true);
        t.setInterval(2);
        t.setOnTimer([&](TTimerEx*) {
            onWorker = onWorker && QThread::currentThread() != main;
            seen = int(QThread::currentThread()->priority());
        });
        EXPECT_TRUE(waitFor([&] { return seen == int(c.started); }))
            << c.name << ": seen " << seen.load();
        if (c.change) {
            t.setThreadPriority(*c.change);
            seen = -1;
            EXPECT_TRUE(waitFor([&] { return seen == int(c.changed); }))
                << c.name << ": seen " << seen.load();
        }
        EXPECT_TRUE(onWorker) << c.name;
    }
}
