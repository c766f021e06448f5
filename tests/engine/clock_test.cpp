/*
 * Steps a clock by hand, frame by frame, to pin down when timers, frame listeners and deferred
 * work run. No real time passes: advance() moves the clock on by a sixtieth of a second, and the
 * test then asks for due timers and listeners to fire. The last test uses the dispatch queue
 * alone, where work asked for inside a callback waits until the outermost run returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/clock.h"

using engine::Clock;
using engine::DispatchQueue;

namespace {
struct ClockFixture : ::testing::Test {
    DispatchQueue dispatch;
    Clock clock{dispatch};
    void frame() {
        clock.advance();
        clock.fireTimers();
        clock.fireFrameListeners();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
};
} // namespace

TEST_F(ClockFixture, TimersFireOnTheFirstFrameAtOrAfterTheirDueTime) {
    // A frame lasts 1000 / 60 = 16.67 ms, so 16 ms is due by frame 1, 17 ms waits for frame 2 at
    // 33.3 ms, and 500 ms falls exactly on frame 30.
    struct Case {
        double delay;
        int frame;
    } cases[] = {{1, 1}, {16, 1}, {17, 2}, {500, 30}, {1000, 60}, {1500, 90}};
    for (const auto& c : cases) {
        DispatchQueue d;
        Clock k{d};
        int firedAt = -1;
        k.performWithDelay(c.delay, [&] { firedAt = static_cast<int>(k.frame()); });
        // The limit lies well past frame 90, the latest expected, so a timer that never fires
        // fails the check with -1 instead of hanging the test.
        for (int i = 0; i < 200 && firedAt < 0; ++i) {
            k.advance();
            k.fireTimers();
        }
        EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
    }
}

TEST_F(ClockFixture, TimersRunInDueOrderRepeatAndCancel) {
    std::vector<std::string> log;
    clock.performWithDelay(50, [&] { log.push_back("late"); });
    clock.performWithDelay(10, [&] { log.push_back("early"); });
    auto rep = clock.performWithDelay(100, [&] { log.push_back("tick"); }, 3);
    auto gone = clock.performWithDelay(20, [&] { log.push_back("cancelled"); });
    clock.cancel(gone);
    // 60 frames are 1000 ms, enough for the repeats at 100, 200 and 300 ms and for a fourth to
    // show if the count were ignored.
    frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late", "tick", "tick", "tick"}));
    EXPECT_FALSE(clock.isPending(rep));
}

TEST_F(ClockFixture, NowAdvancesBySixtiethsOfASecond) {
    frames(60);
    EXPECT_DOUBLE_EQ(clock.now(), 1000.0);
    frames(3600);
    EXPECT_DOUBLE_EQ(clock.now(), 61000.0);
}

TEST_F(ClockFixture, ListenersAddedOrRemovedDuringAFrameTakeEffectCleanly) {
    int a = 0, b = 0;
    Clock::Id idB = 0;
    clock.addFrameListener([&] {
        ++a;
        if (a == 1) idB = clock.addFrameListener([&] { ++b; });
        if (a == 3) clock.removeFrameListener(idB);
    });
    frames(5);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 1);  // added in frame 1: runs from frame 2; removed in frame 3 before its turn
}

TEST(DispatchQueue, WorkAskedForInsideACallbackRunsWhenTheOutermostReturns) {
    DispatchQueue d;
    std::vector<std::string> log;
    d.run([&] {
        d.run([&] {
            d.afterDispatch([&] { log.push_back("deferred"); });
            log.push_back("inner");
        });
        log.push_back("outer");
    });
    log.push_back("after");
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer", "deferred", "after"}));
    d.afterDispatch([&] { log.push_back("immediate"); });
    EXPECT_EQ(log.back(), "immediate");
}
