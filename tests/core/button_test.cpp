/*
 * Checks the touch rules of a button by sending single touch phases to chosen points and comparing
 * the callbacks that ran. The fixture starts a harness in test_a, and make() places a 100 by 60
 * button on the overlay whose press and release callbacks append the touch phase to a log in the
 * fixture. The order of that log is the main evidence; the visible image or its scale shows the
 * look that goes with it. A button with an over image swaps images while pressed, one without it
 * shrinks.
 */
#include <gtest/gtest.h>

#include "core/button.h"
#include "engine/engine.h"
#include "support/harness.h"

using tarvik::test::Harness;
using tarvik::test::HarnessOptions;
using engine::TouchPhase;

namespace {
struct ButtonFixture : ::testing::Test {
    HarnessOptions opts() {
        HarnessOptions o;
        o.scene = "test_a";
        return o;
    }
    // opts() runs while the fixture is still being built, so it must not read log, which is
    // constructed later.
    Harness h{opts()};
    std::vector<std::string> log;

    tarvik::ButtonPtr make(bool withOver, bool withDisabled) {
        tarvik::ButtonOptions o;
        o.defaultImage = "media/test/normal.png";
        if (withOver) o.over = "media/test/over.png";
        if (withDisabled) o.disabled = "media/test/disabled.png";
        o.width = 100;
        o.height = 60;  // the test images do not exist: the size is given
        o.onPress = [this](const engine::TouchEvent& e) { log.push_back(std::string("press:") + engine::phaseName(e.phase)); };
        o.onRelease = [this](const engine::TouchEvent& e) { log.push_back(std::string("release:") + engine::phaseName(e.phase)); };
        auto b = tarvik::newButton(h.engine(), o);
        b->x = 400;
        b->y = 240;  // spans 350..450 x 210..270
        h.engine().display().overlay().insert(b);
        return b;
    }
    void touch(TouchPhase p, double x, double y) { h.touch(p, x, y); }
};
} // namespace

TEST_F(ButtonFixture, AClickNeedsATouchThatBeganOnTheButtonAndEndedInsideItEdgesIncluded) {
    auto b = make(true, false);
    touch(TouchPhase::Began, 400, 240);
    EXPECT_TRUE(b->isFocus);
    EXPECT_TRUE(b->overImage->isVisible);
    EXPECT_FALSE(b->defaultImage->isVisible);
    // x 450 is 400 + 100/2 and y 270 is 240 + 60/2, and both limits count as inside.
    touch(TouchPhase::Ended, 450, 270);  // the corner
    EXPECT_EQ(log, (std::vector<std::string>{"press:began", "release:ended"}));
    EXPECT_FALSE(b->isFocus);
    EXPECT_TRUE(b->defaultImage->isVisible);
    log.clear();
    // A touch that began at 600, right of the edge at 450, stays foreign to the button even when
    // it ends in its middle.
    touch(TouchPhase::Began, 600, 240);  // beside it, then onto it
    touch(TouchPhase::Moved, 400, 240);
    touch(TouchPhase::Ended, 400, 240);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonFixture, SlidingOffAPressedPedalReleasesItOnEveryMoveOutside) {
    auto b = make(true, false);
    touch(TouchPhase::Began, 400, 240);
    touch(TouchPhase::Moved, 420, 240);  // still inside: nothing
    touch(TouchPhase::Moved, 600, 240);
    touch(TouchPhase::Moved, 650, 240);
    EXPECT_FALSE(b->overImage->isVisible);
    touch(TouchPhase::Moved, 400, 240);  // back on: pressed look again
    EXPECT_TRUE(b->overImage->isVisible);
    touch(TouchPhase::Moved, 600, 240);
    touch(TouchPhase::Ended, 600, 240);  // lifting outside calls nothing more
    // One release for each move outside, at 600, 650 and 600. The phase tells a slide-off from a
    // real click, which gives release:ended.
    EXPECT_EQ(log, (std::vector<std::string>{"press:began", "release:moved", "release:moved", "release:moved"}));
}

TEST_F(ButtonFixture, AButtonWithoutAPressedImageShrinksWhileHeld) {
    auto b = make(false, false);
    touch(TouchPhase::Began, 400, 240);
    // Without an over image the pressed look is half scale. It survives the move outside and goes
    // with the cancel, so a slide-off is not reported here as it is for a button that swaps
    // images.
    EXPECT_DOUBLE_EQ(b->defaultImage->xScale, 0.5);
    touch(TouchPhase::Moved, 600, 240);  // a move does nothing on such a button
    EXPECT_DOUBLE_EQ(b->defaultImage->xScale, 0.5);
    touch(TouchPhase::Cancelled, 600, 240);
    EXPECT_DOUBLE_EQ(b->defaultImage->xScale, 1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"press:began", "release:cancelled"}));
}

TEST_F(ButtonFixture, ACancelledTouchReleasesWhatItHeldWhereverItIs) {
    auto b = make(true, false);
    for (double x : {400.0, 600.0}) {  // cancelled on the button and beside it
        // Clearing here lets each position stand on its own, with the same two entries expected.
        log.clear();
        touch(TouchPhase::Began, 400, 240);
        touch(TouchPhase::Cancelled, x, 240);
        EXPECT_EQ(log, (std::vector<std::string>{"press:began", "release:cancelled"})) << x;
        EXPECT_FALSE(b->isFocus);
        EXPECT_TRUE(b->defaultImage->isVisible);
        EXPECT_FALSE(b->overImage->isVisible);
    }
    log.clear();
    touch(TouchPhase::Cancelled, 400, 240);  // a cancel without a press releases nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonFixture, ADisabledButtonClaimsTouchesAndDoesNothing) {
    auto b = make(true, true);
    bool beneath = false;
    // Covers 0..800 by 0..480, so a touch that the button let through would land here and set the
    // flag.
    auto under = h.engine().display().newRect(nullptr, 400, 240, 800, 480);
    under->onTouch = [&](const engine::TouchEvent&) {
        beneath = true;
        return true;
    };
    // Index 0 puts it beneath the button already in the overlay; on top it would take the touches
    // itself.
    h.engine().display().overlay().insert(0, under);
    b->setDisabled(true);
    EXPECT_TRUE(b->disabledImage->isVisible);
    EXPECT_FALSE(b->defaultImage->isVisible);
    touch(TouchPhase::Began, 400, 240);
    touch(TouchPhase::Ended, 400, 240);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(beneath);
    // A button made without a disabled image can never be disabled.
    auto plain = make(true, false);
    plain->setDisabled(true);
    // The call is ignored: isDisabled holds no value at all, not even false, and the normal image
    // stays.
    EXPECT_FALSE(plain->isDisabled.has_value());
    EXPECT_TRUE(plain->defaultImage->isVisible);
}
