/*
 * Checks the loading overlay through a full harness, once for its layout and once for its
 * lifetime. The layout test builds a harness per display profile and compares the overlay's three
 * children with sizes derived from that profile's quotients. The lifetime test starts an overlay,
 * leaves the scene and lets a delayed stop remove it from the stage.
 */
#include <gtest/gtest.h>

#include "core/loader.h"
#include "engine/engine.h"
#include "support/harness.h"
#include "test_scenes.h"

using tarvik::test::Harness;
using tarvik::test::HarnessOptions;

TEST(Loader, TheOverlayIsLaidOutForEachProfile) {
    struct Case {
        std::string model;
        int screenHeight;
        double w, h, wQ, hQ;
    } cases[] = {
        {"", 0, 800, 480, 1.2, 1.33},
        {"iPhone", 960, 960, 640, 1, 1},
        {"iPhone", 1136, 1136, 640, 0.85, 1},
        {"iPad", 1024, 1024, 768, 0.9375, 0.83},
    };
    for (const auto& c : cases) {
        HarnessOptions o;
        o.scene = "test_a";
        o.model = c.model;
        o.screenHeight = c.screenHeight;
        Harness h(o);
        auto overlay = h.ctx().loader.newLoader({0, 0, true});
        ASSERT_TRUE(overlay->isShown()) << c.model;
        auto& g = *overlay->group();
        ASSERT_EQ(g.numChildren(), 3u);
        auto bg = g.child(0)->contentBounds();
        EXPECT_DOUBLE_EQ(bg.xMin, 0);
        EXPECT_DOUBLE_EQ(bg.yMin, 0);
        EXPECT_DOUBLE_EQ(bg.width(), c.w) << c.model;
        EXPECT_DOUBLE_EQ(bg.height(), c.h) << c.model;
        auto cap = g.child(1)->contentBounds();
        // Art sizes are divided by the profile's quotients: with wQ 0.9375 the 256 wide caption
        // becomes about 273.07, with wQ 1.2 about 213.33.
        EXPECT_NEAR(cap.width(), 256 / c.wQ, 1e-9);
        EXPECT_NEAR(cap.height(), 214 / c.hQ, 1e-9);
        EXPECT_NEAR((cap.xMin + cap.xMax) / 2, c.w / 2, 1e-9);
        auto point = g.child(2);
        EXPECT_EQ(point->name, "loadpoint");
        EXPECT_NEAR(point->x, cap.xMax, 1e-9);
        EXPECT_NEAR(point->y, cap.yMax - 35 / c.hQ, 1e-9);
        // The horizontal scale also comes from hQ, not wQ, so the 1136 profile expects 1 here and
        // not 1 / 0.85.
        EXPECT_NEAR(point->xScale, 1 / c.hQ, 1e-9);
        // Above the scenes: the director's view comes first in the stage.
        EXPECT_GT(h.engine().display().stage().indexOf(&g), 0);
    }
}

TEST(Loader, StoppingTwiceIsHarmlessAndALateStopStillRemovesTheOverlay) {
    HarnessOptions o;
    o.scene = "test_a";
    Harness h(o);
    auto overlay = h.ctx().loader.newLoader();
    EXPECT_FALSE(overlay->isShown());  // content only after start
    overlay->start();
    // The lambda holds its own copy of the overlay handle, so the stop can still be called after
    // the scene has changed.
    h.engine().clock.performWithDelay(500, [overlay] { overlay->stop(); });
    h.director().changeScene("test_b");  // the scene is left before the timer fires
    EXPECT_TRUE(overlay->isShown());
    h.runMs(500);
    EXPECT_FALSE(overlay->isShown());
    EXPECT_TRUE(overlay->group()->isRemoved());
    // Counted after the first stop, so a second stop that took another object off the stage would
    // show as a difference.
    const size_t before = h.engine().display().stage().numChildren();
    overlay->stop();
    EXPECT_EQ(h.engine().display().stage().numChildren(), before);
}
