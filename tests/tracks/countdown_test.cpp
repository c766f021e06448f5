// The race and quest clock: its text, its timing in frames and its callbacks.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "tracks/countdown.h"

namespace tarvik {
namespace {

// The separator depends on the seconds alone: odd seconds show a colon and even ones a space, so
// 0:59 gives "00:59" and 0:58 gives "00 58". Two digits are a minimum width, which is why 100
// minutes stay "100 00".
TEST(CountdownText, PadsBothFieldsAndBlinksTheSeparator) {
    struct Case {
        int min, sec;
        const char* text;
    } cases[] = {
        {1, 0, "01 00"},  {0, 59, "00:59"},   {0, 58, "00 58"}, {0, 57, "00:57"},  {0, 15, "00:15"},
        {10, 0, "10 00"}, {100, 0, "100 00"}, {0, 0, "00 00"},  {12, 34, "12 34"}, {3, 7, "03:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(Countdown::displayText(c.min, c.sec), c.text) << c.min << ":" << c.sec;
}

// The order of the members matters: clock and group are taken from h, so h must be declared first.
// text() needs a label, so newCountdown has to come before it.
struct CountdownFixture : ::testing::Test {
    test::Harness h;
    Countdown& clock = *h.ctx().countdown;
    engine::GroupPtr group = h.engine().display().newGroup(&h.engine().display().stage());
    std::string text() const { return clock.label()->text(); }
};

TEST_F(CountdownFixture, NewCountdownMakesAGreenLabelAtItsTopLeftThatDoesNotRunYet) {
    int called = 0;
    clock.newCountdown(group.get(), 480, 12, {std::nullopt, std::nullopt, [&] { ++called; }});
    ASSERT_TRUE(clock.label());
    // A new label reads "01:00" with a colon although displayText(1, 0) gives "01 00". The
    // blinking form appears only once run() has written the text.
    EXPECT_EQ(text(), "01:00");
    EXPECT_EQ(clock.min, 1);
    EXPECT_EQ(clock.sec, 0);
    EXPECT_EQ(clock.label()->parent(), group.get());
    auto b = clock.label()->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 480);
    EXPECT_DOUBLE_EQ(b.yMin, 12);
    const auto& style = clock.label()->style();
    EXPECT_EQ(style.color.r, 0);
    EXPECT_EQ(style.color.g, 1);
    EXPECT_EQ(style.color.b, 0);
    EXPECT_EQ(style.fontSize, static_cast<int>(std::lround(76 / h.settings().profile.qBg)));
    // 200 frames are more than three seconds, enough for a running clock to have changed its text.
    h.runFrames(200);
    EXPECT_EQ(text(), "01:00");
    EXPECT_FALSE(clock.isRunning());
    EXPECT_EQ(called, 0);
}

// A second is 60 frames and zero is shown for a full second too. From 15, the text reaches "00 00"
// at frame 15 * 60 = 900 and the callback comes at frame 960.
TEST_F(CountdownFixture, FifteenSecondsShowAtOnceAndRunOutAfterSixteen) {
    int called = 0;
    clock.newCountdown(group.get(), 0, 0, {0, 15, [&] { ++called; }});
    clock.run();
    EXPECT_EQ(text(), "00:15");
    h.runFrames(59);
    EXPECT_EQ(text(), "00:15");
    h.runFrames(1);
    EXPECT_EQ(text(), "00 14");
    h.runFrames(14 * 60);
    EXPECT_EQ(text(), "00 00");
    EXPECT_EQ(called, 0);
    h.runFrames(59);
    EXPECT_EQ(called, 0);
    h.runFrames(1);  // frame 16 * 60 after run
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(clock.isRunning());
    // The end is the step below zero: both fields hold -1 while the label keeps its last text.
    EXPECT_EQ(clock.min, -1);
    EXPECT_EQ(clock.sec, -1);
    EXPECT_EQ(text(), "00 00");
    h.runFrames(300);
    EXPECT_EQ(called, 1);
}

TEST_F(CountdownFixture, TenMinutesWithoutSecondsLastSixHundredAndOneSeconds) {
    int called = 0;
    clock.newCountdown(group.get(), 0, 0, {10, std::nullopt, [&] { ++called; }});
    clock.run();
    EXPECT_EQ(text(), "10 00");
    h.runFrames(60);
    EXPECT_EQ(text(), "09:59");
    // Ten minutes are 600 seconds, plus one for zero: 601 * 60 = 36060 frames. With the 60 already
    // run, this stops one frame short.
    h.runFrames(600 * 60 - 1);
    EXPECT_EQ(called, 0);
    h.runFrames(1);
    EXPECT_EQ(called, 1);
}

TEST_F(CountdownFixture, RunTakesOnlyTheFieldsItIsGiven) {
    clock.newCountdown(group.get(), 0, 0, {2, 30, nullptr});
    // An empty field keeps its value: the minutes stay at 2 here, and the later run with 7 minutes
    // keeps these 5 seconds through the stop.
    clock.run({std::nullopt, 5, nullptr});
    EXPECT_EQ(clock.min, 2);
    EXPECT_EQ(clock.sec, 5);
    EXPECT_EQ(text(), "02:05");
    clock.stop();
    clock.run({7, std::nullopt, nullptr});
    EXPECT_EQ(text(), "07:05");
}

TEST_F(CountdownFixture, StopKeepsTimeAndTextAndNeverCallsBack) {
    int called = 0;
    clock.newCountdown(group.get(), 0, 0, {0, 3, [&] { ++called; }});
    clock.run();
    // Frame 60 takes the clock from 3 to 2, and the other 30 frames are not enough for a second
    // tick.
    h.runFrames(90);
    clock.stop();
    EXPECT_FALSE(clock.isRunning());
    EXPECT_EQ(clock.sec, 2);
    EXPECT_EQ(text(), "00 02");
    h.runFrames(600);
    EXPECT_EQ(text(), "00 02");
    EXPECT_EQ(called, 0);
    clock.stop();  // a second stop does nothing
    EXPECT_EQ(clock.sec, 2);
}

TEST_F(CountdownFixture, StopBeforeAnyLabelDoesNothing) {
    EXPECT_FALSE(clock.label());
    clock.stop();
    EXPECT_FALSE(clock.isRunning());
    EXPECT_EQ(clock.frameCounter(), 0);
}

TEST_F(CountdownFixture, RunDoesNotResetTheFrameCounter) {
    clock.newCountdown(group.get(), 0, 0, {0, 30, nullptr});
    clock.run();
    h.runFrames(60 + 40);  // 40 frames into the second second
    clock.stop();
    // 100 frames are one tick and 40 frames over. Neither stop, newCountdown nor run clears that
    // remainder.
    EXPECT_EQ(clock.frameCounter(), 40);
    clock.newCountdown(group.get(), 0, 0, {0, 10, nullptr});
    clock.run();
    EXPECT_EQ(text(), "00 10");
    h.runFrames(19);
    EXPECT_EQ(text(), "00 10");
    h.runFrames(1);  // the first second of the new clock lasted only 20 frames
    EXPECT_EQ(text(), "00:09");
}

TEST_F(CountdownFixture, OnCompleteRunsAfterTheTickIsGoneAndMayRestartTheClock) {
    int called = 0;
    bool runningInside = true;
    clock.newCountdown(group.get(), 0, 0, {0, 1, [&] {
        ++called;
        runningInside = clock.isRunning();
        // The null callback does not replace the one given to newCountdown, which is why the count
        // reaches 2 at the end of the second run.
        if (called == 1) clock.run({0, 1, nullptr});
    }});
    clock.run();
    // One second and the zero second make 120 frames, so the callback fires in the last of them
    // and the restarted clock has not ticked yet.
    h.runFrames(2 * 60);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(runningInside);
    EXPECT_TRUE(clock.isRunning());
    EXPECT_EQ(text(), "00:01");
    EXPECT_EQ(clock.frameCounter(), 0);
    // The restarted run ticks once per frame (not twice) and lasts two seconds again.
    h.runFrames(60);
    EXPECT_EQ(text(), "00 00");
    h.runFrames(59);
    EXPECT_EQ(called, 1);
    h.runFrames(1);
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(clock.isRunning());
}

TEST_F(CountdownFixture, NewCountdownForgetsTheEarlierLabel) {
    // The label starts as "01:00" even for 5:05, since the given time is not written before run().
    // The check on the old label below relies on that.
    clock.newCountdown(group.get(), 0, 0, {5, 5, [] {}});
    auto first = clock.label();
    // Without options the time returns to 1:00 and the earlier callback is dropped.
    clock.newCountdown(group.get(), 10, 10);
    EXPECT_NE(clock.label(), first);
    EXPECT_EQ(clock.min, 1);
    EXPECT_EQ(clock.sec, 0);
    EXPECT_FALSE(clock.onComplete);
    clock.run();
    EXPECT_EQ(first->text(), "01:00");  // the old label is no longer updated
    EXPECT_EQ(text(), "01 00");
}

} // namespace
} // namespace tarvik
