// Where content lands in the window, and where a window point lands in the content.
#include <gtest/gtest.h>

#include "engine/platform/sdl_window_mapping.h"

namespace engine {
namespace {

struct MappingCase {
    const char* what;
    ScaleMode mode;
    int cw, ch, ww, wh;
    double wx, wy;  // a window point
    double cx, cy;  // the content point under it
    const char* name;
};
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.what; }

class WindowToContent : public ::testing::TestWithParam<MappingCase> {};

TEST_P(WindowToContent, PointsMapBothWays) {
    const MappingCase c = GetParam();
    const WindowMapping m = mapContentToWindow(c.mode, c.cw, c.ch, c.ww, c.wh);
    const Point p = m.toContent(c.wx, c.wy);
    EXPECT_NEAR(p.x, c.cx, 1e-9) << c.what;
    EXPECT_NEAR(p.y, c.cy, 1e-9) << c.what;
    const Point back = m.toWindow(p);
    EXPECT_NEAR(back.x, c.wx, 1e-9) << c.what;
    EXPECT_NEAR(back.y, c.wy, 1e-9) << c.what;
}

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
        MappingCase{"minimised window: identity", ScaleMode::Crop, 800, 480, 0, 0, 10, 20, 10, 20}));

TEST(WindowMapping, CropFillsTheWholeWindowAndStretchMatchesItExactly) {
    for (int ww : {640, 1000, 1920})
        for (int wh : {360, 700, 1080}) {
            const WindowMapping crop = mapContentToWindow(ScaleMode::Crop, 960, 640, ww, wh);
            EXPECT_DOUBLE_EQ(crop.scaleX, crop.scaleY);
            EXPECT_LE(crop.offsetX, 1e-9);
            EXPECT_LE(crop.offsetY, 1e-9);
            EXPECT_GE(960 * crop.scaleX + 2 * crop.offsetX, ww - 1e-9);
            // Exactly one axis fills the window; the other overflows it evenly.
            EXPECT_TRUE(std::abs(crop.offsetX) < 1e-9 || std::abs(crop.offsetY) < 1e-9);
            const WindowMapping stretch = mapContentToWindow(ScaleMode::Stretch, 960, 640, ww, wh);
            EXPECT_DOUBLE_EQ(stretch.toWindow({960, 640}).x, ww);
            EXPECT_DOUBLE_EQ(stretch.toWindow({960, 640}).y, wh);
        }
}

} // namespace
} // namespace engine
