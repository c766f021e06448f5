// Pictures, shapes, alpha and masks drawn by the headless platform, checked pixel by pixel.
#include <cmath>

#include "engine_render/render_fixture.h"

namespace engine::test {
namespace {

// 20 × 10: left half red, right half blue.
Uint32 redBlue(int x, int) { return x < 10 ? kRed : kBlue; }

struct AnchorCase {
    double anchorX, anchorY;
    int left, top;  // where the picture's top-left corner lands for a position of (100, 50)
    const char* name;
};
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class ImageAnchor : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(ImageAnchor, PictureLandsWhereItsAnchorSays) {
    const AnchorCase c = GetParam();
    HeadlessScene scene;
    auto img = scene.display->newImage(&scene.display->stage(), scene.picture("rb.png", 20, 10, redBlue));
    img->anchorX = c.anchorX;
    img->anchorY = c.anchorY;
    img->x = 100;
    img->y = 50;
    scene.draw();
    EXPECT_TRUE(near(scene.at(c.left + 2, c.top + 5), {255, 0, 0}));
    EXPECT_TRUE(near(scene.at(c.left + 17, c.top + 5), {0, 0, 255}));
    EXPECT_TRUE(near(scene.at(c.left - 2, c.top + 5), {0, 0, 0}));
    EXPECT_TRUE(near(scene.at(c.left + 22, c.top + 5), {0, 0, 0}));
    EXPECT_TRUE(near(scene.at(c.left + 5, c.top - 2), {0, 0, 0}));
    EXPECT_TRUE(near(scene.at(c.left + 5, c.top + 12), {0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Anchors, ImageAnchor,
                         ::testing::Values(AnchorCase{0.5, 0.5, 90, 45, "Centre"}, AnchorCase{0, 0, 100, 50, "TopLeft"},
                                           AnchorCase{0.5, 0, 90, 50, "TopCentre"}, AnchorCase{0, 1, 100, 40, "BottomLeft"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Render, RotationTurnsClockwiseAboutTheAnchor) {
    HeadlessScene scene;
    auto img = scene.display->newImage(&scene.display->stage(), scene.picture("rb.png", 20, 10, redBlue));
    img->x = 100;
    img->y = 50;
    img->rotation = 90;  // the left (red) end swings up
    scene.draw();
    EXPECT_TRUE(near(scene.at(100, 43), {255, 0, 0}));
    EXPECT_TRUE(near(scene.at(100, 57), {0, 0, 255}));
    EXPECT_TRUE(near(scene.at(93, 50), {0, 0, 0}));  // the picture is now 10 wide
    EXPECT_TRUE(near(scene.at(107, 50), {0, 0, 0}));
}

TEST(Render, ScaleGrowsAboutTheAnchorAndNegativeScaleMirrors) {
    HeadlessScene scene;
    auto big = scene.display->newImage(&scene.display->stage(), scene.picture("rb.png", 20, 10, redBlue));
    big->x = 60;
    big->y = 50;
    big->xScale = 2;
    big->yScale = 3;  // 40 × 30 about (60, 50)
    auto mirrored = scene.display->newImage(&scene.display->stage(), "rb.png");
    mirrored->x = 150;
    mirrored->y = 50;
    mirrored->xScale = -1;
    scene.draw();
    EXPECT_TRUE(near(scene.at(42, 37), {255, 0, 0}));
    EXPECT_TRUE(near(scene.at(78, 63), {0, 0, 255}));
    EXPECT_TRUE(near(scene.at(38, 50), {0, 0, 0}));
    EXPECT_TRUE(near(scene.at(60, 33), {0, 0, 0}));
    EXPECT_TRUE(near(scene.at(145, 50), {0, 0, 255}));
    EXPECT_TRUE(near(scene.at(155, 50), {255, 0, 0}));
}

TEST(Render, AlphaOfObjectsAndGroupsMultiplies) {
    HeadlessScene scene;
    const std::string white = scene.picture("white.png", 10, 10, [](int, int) { return kWhite; });
    auto lone = scene.display->newImage(&scene.display->stage(), white);
    lone->x = 20;
    lone->y = 50;
    lone->alpha = 0.5;
    auto group = scene.display->newGroup(&scene.display->stage());
    group->alpha = 0.5;
    auto inner = scene.display->newImage(group.get(), white);
    inner->x = 60;
    inner->y = 50;
    inner->alpha = 0.5;
    auto nested = scene.display->newGroup(group.get());
    nested->alpha = 0.5;
    auto deep = scene.display->newImage(nested.get(), white);
    deep->x = 100;
    deep->y = 50;
    scene.draw();
    EXPECT_TRUE(near(scene.at(20, 50), {128, 128, 128}));
    EXPECT_TRUE(near(scene.at(60, 50), {64, 64, 64}));
    EXPECT_TRUE(near(scene.at(100, 50), {64, 64, 64}));
}

TEST(Render, SemiTransparentPixelsBlendOverWhatIsBeneath) {
    HeadlessScene scene;
    auto floor = scene.display->newRect(&scene.display->stage(), 100, 50, 200, 100);
    floor->fill = {1, 0, 0, 1};
    auto glass = scene.display->newImage(&scene.display->stage(), scene.picture("glass.png", 10, 10, [](int, int) { return 0x800000FFu; }));
    glass->x = 50;
    glass->y = 50;
    scene.draw();
    EXPECT_TRUE(near(scene.at(50, 50), {127, 0, 128}));
    EXPECT_TRUE(near(scene.at(10, 10), {255, 0, 0}));
}

TEST(Render, SpriteShowsOnlyItsCurrentFrame) {
    HeadlessScene scene;
    // Three 10 × 10 frames side by side: red, green, blue.
    const std::string sheet = scene.picture("sheet.png", 30, 10, [](int x, int) { return x < 10 ? kRed : x < 20 ? kGreen : kBlue; });
    auto sprite = scene.display->newSprite(&scene.display->stage(), sheet, 10, 10, 3);
    sprite->x = 100;
    sprite->y = 50;
    sprite->setFrame(2);
    scene.draw();
    EXPECT_TRUE(near(scene.at(96, 46), {0, 255, 0}));
    EXPECT_TRUE(near(scene.at(104, 54), {0, 255, 0}));
    EXPECT_TRUE(near(scene.at(108, 50), {0, 0, 0}));
}

TEST(Render, ShapesFillAndStroke) {
    HeadlessScene scene;
    auto rect = scene.display->newRect(&scene.display->stage(), 50, 50, 40, 20);
    rect->fill = {0, 1, 0, 1};
    rect->strokeColor = {1, 1, 1, 1};
    rect->strokeWidth = 4;
    auto circle = scene.display->newCircle(&scene.display->stage(), 150, 50, 20);
    circle->fill = {0, 0, 1, 1};
    scene.draw();
    EXPECT_TRUE(near(scene.at(50, 50), {0, 255, 0}));
    EXPECT_TRUE(near(scene.at(30, 50), {255, 255, 255}));  // left edge, stroke centred on it
    EXPECT_TRUE(near(scene.at(50, 40), {255, 255, 255}));  // top edge
    EXPECT_TRUE(near(scene.at(30, 40), {255, 255, 255}));  // corner closed
    EXPECT_TRUE(near(scene.at(25, 50), {0, 0, 0}));
    EXPECT_TRUE(near(scene.at(150, 50), {0, 0, 255}));
    EXPECT_TRUE(near(scene.at(150, 35), {0, 0, 255}));
    EXPECT_TRUE(near(scene.at(133, 33), {0, 0, 0}));  // outside the circle, inside its box
}

// A group filled white on a red floor, masked by `mask` centred on the group's origin.
struct MaskedScene : HeadlessScene {
    explicit MaskedScene(const std::function<Uint32(int, int)>& mask, double alpha = 1) {
        auto floor = display->newRect(&display->stage(), 100, 50, 200, 100);
        floor->fill = {1, 0, 0, 1};
        group = display->newGroup(&display->stage());
        group->x = 100;
        group->y = 50;
        auto fill = display->newRect(group.get(), 0, 0, 200, 100);
        fill->fill = {1, 1, 1, alpha};
        group->setMask(display->loadTexture(picture("mask.png", 40, 40, mask)));
    }
    GroupPtr group;
};

TEST(Mask, LightPartsShowDarkPartsHideAndNothingShowsOutside) {
    MaskedScene scene([](int x, int) { return x < 20 ? kWhite : kBlack; });
    scene.draw();
    EXPECT_TRUE(near(scene.at(90, 50), {255, 255, 255}));  // white half of the mask
    EXPECT_TRUE(near(scene.at(110, 50), {255, 0, 0}));     // black half: the floor shows
    EXPECT_TRUE(near(scene.at(40, 50), {255, 0, 0}));      // beyond the mask picture
    EXPECT_TRUE(near(scene.at(90, 25), {255, 0, 0}));
}

TEST(Mask, GreyIsHalfOpacityAndTheLayerKeepsItsOwnAlpha) {
    // Content at full strength through a mid-grey mask, and content at half alpha
    // through a white one, both blend half and half with the red floor.
    MaskedScene grey([](int, int) { return 0xFF808080u; });
    grey.draw();
    EXPECT_TRUE(near(grey.at(100, 50), {255, 128, 128}));
    MaskedScene faint([](int, int) { return kWhite; }, 0.5);
    faint.draw();
    EXPECT_TRUE(near(faint.at(100, 50), {255, 128, 128}));
}

TEST(Mask, FollowsTheGroupsTransformAndItsOwnPlacement) {
    MaskedScene scene([](int x, int) { return x < 20 ? kWhite : kBlack; });
    scene.group->maskX = 40;        // mask centred 40 px right of the group's origin
    scene.group->maskScaleX = 2;    // 80 wide: its white half spans 100..140 in the group
    scene.group->rotation = 180;    // and the group turned round: content x 60..100 shows
    scene.draw();
    EXPECT_TRUE(near(scene.at(80, 50), {255, 255, 255}));
    EXPECT_TRUE(near(scene.at(120, 50), {255, 0, 0}));
    EXPECT_TRUE(near(scene.at(50, 50), {255, 0, 0}));
}

TEST(Mask, NestedMasksIntersect) {
    MaskedScene scene([](int x, int) { return x < 20 ? kWhite : kBlack; });
    // Inside the masked group, a second masked group that keeps only the top half.
    auto inner = scene.display->newGroup(scene.group.get());
    auto blue = scene.display->newRect(inner.get(), 0, 0, 200, 100);
    blue->fill = {0, 0, 1, 1};
    inner->setMask(scene.display->loadTexture(scene.picture("top.png", 40, 40, [](int, int y) { return y < 20 ? kWhite : kBlack; })));
    scene.draw();
    EXPECT_TRUE(near(scene.at(90, 40), {0, 0, 255}));      // both masks open
    EXPECT_TRUE(near(scene.at(90, 60), {255, 255, 255}));  // outer open, inner closed: the white fill
    EXPECT_TRUE(near(scene.at(110, 40), {255, 0, 0}));     // outer closed
    EXPECT_TRUE(near(scene.at(110, 60), {255, 0, 0}));
}

TEST(Render, ScreenshotIsContentSizedAndFramesStartBlack) {
    HeadlessScene scene(120, 80);
    auto rect = scene.display->newRect(&scene.display->stage(), 60, 40, 120, 80);
    rect->fill = {1, 1, 0, 1};
    scene.draw();
    EXPECT_EQ(scene.frame()->w, 120);
    EXPECT_EQ(scene.frame()->h, 80);
    EXPECT_TRUE(near(scene.at(5, 5), {255, 255, 0}));
    rect->removeSelf();
    scene.draw();
    EXPECT_TRUE(near(scene.at(5, 5), {0, 0, 0}));
}

} // namespace
} // namespace engine::test
