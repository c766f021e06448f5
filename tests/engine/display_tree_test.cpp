/*
 * Checks the display tree through a fake renderer that records what would be drawn. Objects are
 * made under the stage or a group, given a position, scale, alpha or mask, and then judged by
 * their computed bounds, their order among siblings or the draws that render() leaves behind.
 * Removal is followed through objects that log their own going. Sprites are stepped with times the
 * test passes in, so no real clock is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/display.h"
#include "support/fake_renderer.h"

using namespace engine;
using tarvik::test::FakeRenderer;

namespace {
struct TreeFixture : ::testing::Test {
    FakeRenderer renderer;
    Display display{renderer};
    TreeFixture() {
        renderer.addImage("pic.png", 100, 50);
        renderer.addImage("mask.png", 200, 200);
        renderer.addImage("sheet.png", 183, 15);  // 3 frames of 61 x 15
    }
};

/// An object that notes when it is removed, to see the removal order.
struct Noted : Rect {
    // The initialiser's inner log is the parameter, which hides the member of the same name. Only
    // a reference is kept, so the vector must outlive the object.
    Noted(std::vector<std::string>& log, std::string n) : Rect(1, 1), log(log) { name = std::move(n); }
    void onRemoved() override { log.push_back(name); }
    std::vector<std::string>& log;
};
} // namespace

// The parent at 100 plus the image at 100 puts the anchor at 200, 200 on the stage. With a centre
// anchor the 100 x 50 picture spans 200 ± 50 by 200 ± 25; a quarter turn swaps the two half sizes.
TEST_F(TreeFixture, BoundsFollowAnchorsScaleRotationAndParents) {
    struct Case {
        double ax, ay, sx, rot;
        Bounds want;
    } cases[] = {
        {0.5, 0.5, 1, 0, {150, 175, 250, 225}},    // centre
        {0, 0, 1, 0, {200, 200, 300, 250}},        // top-left
        {0.5, 0, 1, 0, {150, 200, 250, 250}},      // top-centre
        {0, 1, 1, 0, {200, 150, 300, 200}},        // bottom-left
        {0.5, 0.5, 2, 0, {100, 150, 300, 250}},    // doubled
        {0.5, 0.5, 1, 90, {175, 150, 225, 250}},   // quarter turn
    };
    for (const auto& c : cases) {
        auto parent = display.newGroup(&display.stage());
        parent->x = 100;
        parent->y = 100;
        auto img = display.newImage(parent.get(), "pic.png");
        img->x = 100;
        img->y = 100;
        img->anchorX = c.ax;
        img->anchorY = c.ay;
        // One factor scales both axes: doubling gives bounds 200 wide and 100 high.
        img->scale(c.sx);
        img->rotation = c.rot;
        Bounds b = img->contentBounds();
        // The tolerance is for the rotated case, where the cosine of 90 degrees does not come out
        // as exactly zero in floating point.
        EXPECT_NEAR(b.xMin, c.want.xMin, 1e-9);
        EXPECT_NEAR(b.yMin, c.want.yMin, 1e-9);
        EXPECT_NEAR(b.xMax, c.want.xMax, 1e-9);
        EXPECT_NEAR(b.yMax, c.want.yMax, 1e-9);
        parent->removeSelf();
    }
}

TEST_F(TreeFixture, RemovalTakesTheLastChildFirstDepthFirstAndIsSafeTwice) {
    std::vector<std::string> log;
    auto root = display.newGroup(&display.stage());
    auto g = display.newGroup(root.get());
    g->insert(std::make_shared<Noted>(log, "g1"));
    g->insert(std::make_shared<Noted>(log, "g2"));
    root->insert(std::make_shared<Noted>(log, "r2"));
    // The root's children are g, then r2. The last goes first, so r2 is logged, then g's own
    // children from the back: g2, g1.
    root->removeSelf();
    EXPECT_EQ(log, (std::vector<std::string>{"r2", "g2", "g1"}));
    // The test still holds g, so the object is alive in memory; notExist tells that it was
    // removed, not that it was freed.
    EXPECT_TRUE(notExist(g));
    EXPECT_TRUE(notExist(static_cast<DisplayObject*>(nullptr)));
    root->removeSelf();
    EXPECT_EQ(display.stage().numChildren(), 0u);
    // A removed object can never be inserted again.
    display.stage().insert(g);
    EXPECT_EQ(display.stage().numChildren(), 0u);
}

TEST_F(TreeFixture, OrderingDrawingAlphaAndVisibility) {
    auto a = display.newImage(&display.stage(), "pic.png");
    auto b = display.newRect(&display.stage(), 0, 0, 10, 10);
    auto g = display.newGroup(&display.stage());
    auto c = display.newImage(g.get(), "pic.png");
    g->alpha = 0.5;
    c->alpha = 0.5;
    // The order goes from a, b, g to b, g, a. Later children are drawn on top, so index 2 is the
    // front.
    a->toFront();
    EXPECT_EQ(display.stage().indexOf(a.get()), 2);
    b->toFront();
    b->toBack();
    EXPECT_EQ(display.stage().indexOf(b.get()), 0);
    b->isVisible = false;
    display.render();
    ASSERT_EQ(renderer.draws.size(), 2u);         // the hidden rect is not drawn
    // The draws follow the tree order: first c inside the group, at 0.5 * 0.5 = 0.25, then a at
    // its full alpha.
    EXPECT_DOUBLE_EQ(renderer.draws[0].alpha, 0.25);  // group alpha multiplies
    EXPECT_DOUBLE_EQ(renderer.draws[1].alpha, 1.0);
    EXPECT_EQ(display.stage().findByName("nothing"), nullptr);
}

TEST_F(TreeFixture, AMissingImageDrawsNothingButKeepsItsGivenSize) {
    auto img = display.newImageRect(&display.stage(), "nope.png", 40, 30);
    EXPECT_EQ(img->width(), 40);
    display.render();
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(TreeFixture, AMaskedGroupDrawsItsChildrenInALayerAroundTheMaskCentre) {
    auto g = display.newGroup(&display.stage());
    display.newImage(g.get(), "pic.png");
    g->setMask(display.loadTexture("mask.png"));
    g->maskX = 300;
    g->maskY = 200;
    display.render();
    EXPECT_EQ(renderer.layersBegun, 1);
    EXPECT_EQ(renderer.layersEnded, 1);
}

TEST_F(TreeFixture, SpritesStepThroughTheirFramesAndReportTheEndOfCountedLoops) {
    auto s = display.newSprite(&display.stage(), "sheet.png", 61, 15, 3);
    // Three frames in 300 ms give 100 ms each, and two loops end at 600 ms. Sampled every 50 ms,
    // each frame shows twice per loop; from 600 ms on the sprite rests on frame 3, and the later
    // updates must not report the end again.
    s->addSequence({"blink", 1, 3, 300, 2});
    int ended = 0;
    s->onEnded = [&](Sprite&) { ++ended; };
    s->play();
    std::vector<int> frames;
    for (double t = 0; t <= 700; t += 50) {
        display.updateSprites(t);
        frames.push_back(s->frame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 3, 3, 3}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(s->isPlaying());
}
