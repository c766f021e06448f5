// The intro's picture story: the loading pause, three slides with a pause before each,
// the fade, and the bar 8 seconds after the start; touches change nothing, keys skip it.
#include <gtest/gtest.h>

#include "core/director.h"
#include "core/settings.h"
#include "menus/menu_test_support.h"

namespace {

using namespace tarvik::test;

class IntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.director().changeScene("intro");  // outside any handler: built at once
        start = h.engine().clock.now();
        root = h.director().currentView;
    }
    // Runs until `ms` after the intro was built.
    void until(double ms) { h.runMs(start + ms - h.engine().clock.now()); }

    Harness h;
    double start = 0;
    engine::GroupPtr root;
};

TEST_F(IntroTest, FollowsItsTimelineAndHandsOverToTheBar) {
    const double w = h.settings().profile.dWidth;
    const double frameStep = w / 60 + 1e-6;  // one frame of a slide
    ASSERT_TRUE(root);
    EXPECT_TRUE(h.find("loader"));
    EXPECT_FALSE(h.find("intro1"));
    until(480);
    EXPECT_FALSE(h.find("intro1"));
    until(520);
    EXPECT_FALSE(h.find("loader"));
    for (int i = 1; i <= 4; ++i) {
        auto img = h.find("intro" + std::to_string(i));
        ASSERT_TRUE(img) << i;
        EXPECT_DOUBLE_EQ(img->x, w * (i - 1));
        EXPECT_DOUBLE_EQ(img->width(), w);
        EXPECT_DOUBLE_EQ(img->height(), h.settings().profile.dHeight);
    }
    struct Moment {
        double ms;
        double x;
    };
    // A pause of 1000 ms, then a slide of 1000 ms, three times.
    const Moment moments[] = {{1490, 0},      {2000, -w / 2}, {2510, -w},       {3490, -w},    {4000, -1.5 * w},
                              {4510, -2 * w}, {5490, -2 * w}, {6000, -2.5 * w}, {6510, -3 * w}};
    for (const auto& m : moments) {
        until(m.ms);
        EXPECT_NEAR(root->x, m.x, frameStep) << "at " << m.ms << " ms";
    }
    // The fade runs from the end of the third slide for 1000 ms.
    EXPECT_GT(root->alpha, 0.95);
    until(7000);
    EXPECT_NEAR(root->alpha, 0.5, 0.02);
    until(7520);
    EXPECT_DOUBLE_EQ(root->alpha, 0);
    until(7980);
    EXPECT_EQ(h.director().currentName(), "intro");
    until(8020);
    EXPECT_EQ(h.director().currentName(), "bar");
}

TEST_F(IntroTest, TouchesChangeNothing) {
    const double w = h.settings().profile.dWidth, hh = h.settings().profile.dHeight;
    for (int i = 0; i < 30; ++i) {
        until(200.0 * i);
        h.tap(w * ((i * 37) % 100) / 100.0, hh * ((i * 53) % 100) / 100.0);
    }
    // 30 taps later the story is just where the clock says.
    until(6510);
    EXPECT_NEAR(root->x, -3 * w, w / 60 + 1e-6);
    until(8020);
    EXPECT_EQ(h.director().currentName(), "bar");
    EXPECT_EQ(taps(h), 0);
}

TEST_F(IntroTest, EnterSpaceOrEscapeSkipToTheBar) {
    for (const char* key : {"return", "space", "back", "pad_a", "pad_b"}) {
        Harness fresh(HarnessOptions{.scene = "intro"});
        fresh.runMs(200);  // still loading: skipping works from the start
        fresh.key("left");
        fresh.key("x");
        fresh.runFrames(2);
        ASSERT_EQ(fresh.director().currentName(), "intro") << "other keys change nothing";
        fresh.key(key, true);
        fresh.key(key, false);
        fresh.runFrames(1);
        EXPECT_EQ(fresh.director().currentName(), "bar") << key;
    }
}

TEST_F(IntroTest, PlaysNoMusicOfItsOwn) {
    const auto* before = recording(h).playing(1);
    ASSERT_NE(before, nullptr);
    const auto plays = recording(h).log().size();
    until(7900);
    EXPECT_EQ(recording(h).playing(1), before);
    EXPECT_EQ(recording(h).log().size(), plays);
}

TEST(IntroAfterNewGame, TheBarFollowsAtTheFirstDialog) {
    Harness h;
    h.settings().store.setDialogIdx("idx40");
    ASSERT_TRUE(h.tapObject("newgame"));
    h.runFrames(1);
    ASSERT_EQ(h.director().currentName(), "intro");
    h.runMs(8100);
    EXPECT_EQ(h.director().currentName(), "bar");
    EXPECT_EQ(h.settings().store.getDialogIdx(), "idx1");
}

} // namespace
