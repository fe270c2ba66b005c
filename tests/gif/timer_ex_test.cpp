#include "gif/timer_ex.h"

#include "platform/testing/fake_clock.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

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

TEST(TTimerEx, Defaults) {
    FakeClock clock;
    TTimerEx t(nullptr, &clock);
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.Interval(), 1000u);
    EXPECT_FALSE(t.Threaded());
    EXPECT_EQ(t.ThreadPriority(), TThreadPriority::tpNormal);
    EXPECT_FALSE(t.ThreadSafe());
    // Stopped until a handler is assigned.
    EXPECT_FALSE(t.isRunning());
    EXPECT_TRUE(t.hasWindowTimer());
    EXPECT_FALSE(t.hasWorkerThread());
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

TEST(TTimerEx, HandlerMayDestroyItsThreadedTimer) {
    auto* t = new TTimerEx;
    int ticks = 0;
    t->setThreaded(true);
    t->setInterval(2);
    t->setOnTimer([&](TTimerEx* s) {
        ++ticks;
        delete s;
    });
    spin(60);
    EXPECT_EQ(ticks, 1);
}

TEST(TTimerEx, PriorityIsKept) {
    TTimerEx t;
    t.setThreadPriority(TThreadPriority::tpLower);
    t.setThreaded(true);
    t.setInterval(5);
    int ticks = 0;
    t.setOnTimer([&](TTimerEx*) { ++ticks; });
    t.setThreadPriority(TThreadPriority::tpHigher);
    EXPECT_EQ(t.ThreadPriority(), TThreadPriority::tpHigher);
    EXPECT_TRUE(waitFor([&] { return ticks >= 2; }));
}
