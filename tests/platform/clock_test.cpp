// The page timer rule: an interval shorter than one display frame runs once
// a frame, on the machine's clock and on the fake one alike.
#include "platform/clock.h"
#include "platform/testing/fake_clock.h"

#include <gtest/gtest.h>
#include <limits>

using namespace platform;
using platform::testing::FakeClock;

namespace {

// How often a repeating timer started with askedMs fires while the clock
// passes durationMs.
int ticksOver(FakeClock& clock, Timer& timer, int askedMs, int durationMs) {
    int ticks = 0;
    const auto counting = QObject::connect(&timer, &Timer::timeout, [&ticks] { ++ticks; });
    timer.start(askedMs);
    clock.advance(durationMs);
    timer.stop();
    QObject::disconnect(counting);
    return ticks;
}

}  // namespace

TEST(Clock, OneFrameIsTheRefreshPeriodRoundedDown) {
    struct Case {
        double hz;
        int frameMs;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case c : {Case{60, 16}, Case{59.94, 16}, Case{50, 20}, Case{75, 13},
                         Case{144, 6}, Case{240, 4}, Case{5000, 1}, Case{0.5, 1000},
                         // No rate told: the default display.
                         Case{0, 16}, Case{-60, 16}, Case{nan, 16}, Case{inf, 16}}) {
        EXPECT_EQ(frameIntervalMsAt(c.hz), c.frameMs) << c.hz << " Hz";
    }
}

// The intervals the pages ask for: 2 ms during a transition, 3000 div Speed
// for the frames of characters and animations.
TEST(Clock, APageTimerRunsAtLeastOneFrameApart) {
    struct Case {
        const char* what;
        int askedMs;
        int frameMs;
        int runsAtMs;
    };
    for (const Case c : {
             Case{"a transition's 2 ms at 60 Hz", 2, 16, 16},
             Case{"a transition's 2 ms at 144 Hz", 2, 6, 6},
             Case{"0 ms", 0, 16, 16},
             Case{"one frame", 16, 16, 16},
             Case{"16 ms at 50 Hz", 16, 20, 20},
             Case{"3000 div 1500 (Speed 1500)", 3000 / 1500, 16, 16},
             Case{"3000 div 200 (Speed 200)", 3000 / 200, 16, 16},
             Case{"3000 div 100 (Speed 100)", 3000 / 100, 16, 30},
             Case{"3000 div 1 (Speed 1)", 3000 / 1, 16, 3000},
         }) {
        EXPECT_EQ(pageTimerIntervalMs(c.askedMs, c.frameMs), c.runsAtMs) << c.what;

        // The fake clock's page timers keep the same rule.
        FakeClock clock;
        clock.setFrameIntervalMs(c.frameMs);
        const auto timer = clock.createPageTimer();
        EXPECT_EQ(ticksOver(clock, *timer, c.askedMs, 10 * c.runsAtMs), 10) << c.what;
    }
}

TEST(Clock, AnOrdinaryTimerKeepsTheIntervalItIsGiven) {
    FakeClock clock;
    const auto timer = clock.createTimer();
    EXPECT_EQ(ticksOver(clock, *timer, 2, 160), 80);
}

TEST(Clock, APageTimerTakesTheFrameAtEachStart) {
    FakeClock clock;
    const auto timer = clock.createPageTimer();
    EXPECT_EQ(ticksOver(clock, *timer, 2, 160), 10);
    clock.setFrameIntervalMs(6);  // the window moved to a 144 Hz screen
    EXPECT_EQ(ticksOver(clock, *timer, 2, 60), 10);
}

TEST(Clock, APageTimerFiresOnceWhenSingleShot) {
    FakeClock clock;
    const auto timer = clock.createPageTimer();
    timer->setSingleShot(true);
    EXPECT_EQ(ticksOver(clock, *timer, 2, 1000), 1);
    EXPECT_FALSE(timer->isActive());
}

TEST(Clock, TheSystemClocksFrameFollowsTheDisplaysRate) {
    double hz = 144;
    const SystemClock clock([&hz] { return hz; });
    EXPECT_EQ(clock.frameIntervalMs(), 6);
    hz = 0;  // the display tells nothing
    EXPECT_EQ(clock.frameIntervalMs(), 16);
    EXPECT_EQ(SystemClock().frameIntervalMs(), 16);
}
