// Where content lands in the window, and where a window point lands in the content.
#include <gtest/gtest.h>

#include "engine/platform/sdl_window_mapping.h"

namespace engine {
namespace {

struct MappingCase {
    const char* what;
    ScaleMode mode;
    // Content width and height, then window width and height, in the order mapContentToWindow
    // takes them.
    int cw, ch, ww, wh;
    double wx, wy;  // a window point
    double cx, cy;  // the content point under it
    const char* name;
};
// Failure messages show the description through this overload, which GoogleTest looks up in the
// namespace of MappingCase.
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.what; }

class WindowToContent : public ::testing::TestWithParam<MappingCase> {};

TEST_P(WindowToContent, PointsMapBothWays) {
    const MappingCase c = GetParam();
    const WindowMapping m = mapContentToWindow(c.mode, c.cw, c.ch, c.ww, c.wh);
    const Point p = m.toContent(c.wx, c.wy);
    EXPECT_NEAR(p.x, c.cx, 1e-9) << c.what;
    EXPECT_NEAR(p.y, c.cy, 1e-9) << c.what;
    // The computed point goes back in, not the expected one, so this checks that toWindow undoes
    // toContent.
    const Point back = m.toWindow(p);
    EXPECT_NEAR(back.x, c.wx, 1e-9) << c.what;
    EXPECT_NEAR(back.y, c.wy, 1e-9) << c.what;
}

// Crop takes the larger of the two axis ratios and fit the smaller, and both centre the content.
// For 800x480 in 1600x480 the ratios are 2 and 1. Crop draws 1600x960 and loses 240 rows at the
// top, so window y 0 is content y 120. Fit draws 800x480 between bars of 400, so window x 100 is
// content x -300: points in a bar are not clamped. A 0x0 window must give the identity, since a
// scale of zero could not be inverted.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowToContent,
    ::testing::Values(
        MappingCase{"crop, same size", ScaleMode::Crop, 800, 480, 800, 480, 123, 45, 123, 45, "CropSameSize"},
        MappingCase{"crop, wider window: top and bottom cut", ScaleMode::Crop, 800, 480, 1600, 480, 0, 0, 0, 120, "CropWiderTop"},
        MappingCase{"crop, wider window: centres meet", ScaleMode::Crop, 800, 480, 1600, 480, 800, 240, 400, 240, "CropWiderCentre"},
        MappingCase{"crop, taller window: sides cut", ScaleMode::Crop, 800, 480, 800, 960, 0, 960, 200, 480, "CropTallerSides"},
        MappingCase{"crop, 1136x640 in 1200x720", ScaleMode::Crop, 1136, 640, 1200, 720, 0, 0, 39.0 / 1.125, 0, "CropPhoneInLaptop"},
        MappingCase{"crop, smaller window", ScaleMode::Crop, 800, 480, 400, 300, 200, 150, 400, 240, "CropSmallerWindow"},
        MappingCase{"stretch, uniform", ScaleMode::Stretch, 800, 480, 1200, 720, 1200, 720, 800, 480, "StretchUniform"},
        MappingCase{"stretch, per axis", ScaleMode::Stretch, 800, 480, 400, 960, 100, 480, 200, 240, "StretchPerAxis"},
        MappingCase{"stretch, origin stays", ScaleMode::Stretch, 800, 480, 1000, 300, 0, 0, 0, 0, "StretchOrigin"},
        MappingCase{"minimised window: identity", ScaleMode::Crop, 800, 480, 0, 0, 10, 20, 10, 20},
        MappingCase{"fit, same shape", ScaleMode::Fit, 800, 480, 1200, 720, 600, 360, 400, 240, "FitSameShape"},
        MappingCase{"fit, wide window: bars left and right", ScaleMode::Fit, 800, 480, 1600, 480, 400, 0, 0, 0, "FitWideLeftBar"},
        MappingCase{"fit, wide window: right edge", ScaleMode::Fit, 800, 480, 1600, 480, 1200, 480, 800, 480, "FitWideRightEdge"},
        MappingCase{"fit, tall window: bars above and below", ScaleMode::Fit, 960, 640, 960, 1280, 0, 320, 0, 0, "FitTallTopBar"},
        MappingCase{"fit, tall window: bottom edge", ScaleMode::Fit, 960, 640, 960, 1280, 960, 960, 960, 640, "FitTallBottom"},
        MappingCase{"fit, iPad in a laptop window", ScaleMode::Fit, 1024, 768, 1366, 768, 171, 0, 0, 0, "FitIpadLaptop"},
        MappingCase{"fit, tall iPhone in a square", ScaleMode::Fit, 1136, 640, 568, 568, 284, 284, 568, 320, "FitSquareCentre"},
        MappingCase{"fit, a point in the bar lies outside the content", ScaleMode::Fit, 800, 480, 1600, 480, 100, 240, -300, 240,
                    "FitInTheBar"},
        MappingCase{"fit, smaller window", ScaleMode::Fit, 800, 480, 400, 400, 200, 200, 400, 240, "FitSmaller"}));

TEST(WindowMapping, CropFillsTheWholeWindowAndStretchMatchesItExactly) {
    for (int ww : {640, 1000, 1920})
        for (int wh : {360, 700, 1080}) {
            const WindowMapping crop = mapContentToWindow(ScaleMode::Crop, 960, 640, ww, wh);
            EXPECT_DOUBLE_EQ(crop.scaleX, crop.scaleY);
            // An offset of zero or less means the content starts at the window's edge or beyond
            // it, so no bar shows at the left or, below, at the top.
            EXPECT_LE(crop.offsetX, 1e-9);
            EXPECT_LE(crop.offsetY, 1e-9);
            // The offset may take away at most half the overflow. For a 640x700 window the scale
            // is 700 / 640 = 1.09375, the content is 1050 wide and the offset -205, which leaves
            // 1050 - 410 = 640.
            EXPECT_GE(960 * crop.scaleX + 2 * crop.offsetX, ww - 1e-9);
            // Exactly one axis fills the window; the other overflows it evenly.
            EXPECT_TRUE(std::abs(crop.offsetX) < 1e-9 || std::abs(crop.offsetY) < 1e-9);
            const WindowMapping stretch = mapContentToWindow(ScaleMode::Stretch, 960, 640, ww, wh);
            // The content's far corner must land on the window's far corner, with each axis scaled
            // by itself. EXPECT_DOUBLE_EQ leaves room for the rounding of ratios such as 1000 /
            // 960.
            EXPECT_DOUBLE_EQ(stretch.toWindow({960, 640}).x, ww);
            EXPECT_DOUBLE_EQ(stretch.toWindow({960, 640}).y, wh);
        }
}

TEST(WindowMapping, FitKeepsTheShapeShowsEverythingAndCentresTheBars) {
    // The four profiles' content sizes in window shapes from tall to very wide.
    const int contents[][2] = {{960, 640}, {800, 480}, {1024, 768}, {1136, 640}};
    // 640x1000 is narrower in shape than each of the contents and 2560x720 wider, so bars appear
    // on both axes. 1000x700 lies between the content shapes, and 333x217 gives fractional scales.
    const int windows[][2] = {{640, 1000}, {700, 700}, {1000, 700}, {1280, 720}, {1920, 1080}, {2560, 720}, {333, 217}};
    for (const auto& c : contents)
        for (const auto& w : windows) {
            const WindowMapping m = mapContentToWindow(ScaleMode::Fit, c[0], c[1], w[0], w[1]);
            SCOPED_TRACE(std::to_string(c[0]) + "x" + std::to_string(c[1]) + " in " + std::to_string(w[0]) + "x" + std::to_string(w[1]));
            EXPECT_DOUBLE_EQ(m.scaleX, m.scaleY) << "no stretch";
            // The casts are needed because braces refuse to narrow an int variable to a double,
            // though they accept constants such as the 0 here.
            const Point tl = m.toWindow({0, 0}), br = m.toWindow({double(c[0]), double(c[1])});
            EXPECT_GE(tl.x, -1e-9);
            EXPECT_GE(tl.y, -1e-9);
            EXPECT_LE(br.x, w[0] + 1e-9) << "nothing cut";
            EXPECT_LE(br.y, w[1] + 1e-9);
            // One axis fills the window; the bars on the other are equal.
            EXPECT_TRUE(std::abs(br.x - tl.x - w[0]) < 1e-6 || std::abs(br.y - tl.y - w[1]) < 1e-6);
            // The left bar is tl.x and the right one is what remains after br.x. For 800x480 in
            // 2560x720 the scale is 1.5 and the content 1200 wide, from 680 to 1880, which leaves
            // 680 on either side.
            EXPECT_NEAR(tl.x, w[0] - br.x, 1e-6);
            EXPECT_NEAR(tl.y, w[1] - br.y, 1e-6);
        }
}

} // namespace
} // namespace engine
