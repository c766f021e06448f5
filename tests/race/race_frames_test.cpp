// Frames of race 1 rendered with the software renderer, for the eye (build/test-output/race)
// and for a few checks that the picture is what the scene says: the sky is not empty,
// the ground is under the car, the controls show in the corners.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "race_fixture.h"

namespace tarvik::test {
namespace {

struct Pixels {
    SDL_Surface* surface = nullptr;
    explicit Pixels(const std::filesystem::path& png) {
        SDL_Surface* raw = IMG_Load(png.string().c_str());
        if (raw) {
            surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Pixels() { if (surface) SDL_FreeSurface(surface); }
    SDL_Color at(int x, int y) const {
        auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    /// How many distinct colours (in 4-bit steps) a rectangle holds: a flat fill has one.
    int variety(int x0, int y0, int x1, int y1) const {
        std::vector<bool> seen(4096);
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                SDL_Color c = at(x, y);
                int key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
                if (!seen[static_cast<size_t>(key)]) { seen[static_cast<size_t>(key)] = true; ++n; }
            }
        return n;
    }
};

struct Race1Frames : ::testing::TestWithParam<int> {};

TEST_P(Race1Frames, RenderAtTheStartOnTheWayAndAtTheEnd) {
    const int car = GetParam();
    Harness h{raceOptions(1, car, kDevices[0])};
    RaceScene& scene = *raceScene(h);
    h.runMs(700);
    auto start = h.screenshot("race/race1-car" + std::to_string(car) + "-start.png");
    Pixels px(start);
    ASSERT_TRUE(px.surface);
    EXPECT_EQ(px.surface->w, 960);
    EXPECT_EQ(px.surface->h, 640);
    EXPECT_GT(px.variety(0, 0, 960, 300), 12);     // a sky with gradient and scenery, not a flat fill
    EXPECT_GT(px.variety(0, 420, 960, 640), 20);   // the ground
    EXPECT_GT(px.variety(860, 520, 960, 640), 6);  // the gas pedal in the corner
    // Drive a while with the gas held, then look again.
    scene.press(Control::Gas);
    h.runMs(6000);
    h.screenshot("race/race1-car" + std::to_string(car) + "-driving.png");
    EXPECT_GT(scene.car().carbody->x, 400);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, Race1Frames, ::testing::Range(1, 7),
                         [](const auto& info) { return "car" + std::to_string(info.param); });

TEST(Race1FramesAndroid, RenderOnTheAndroidProfile) {
    Harness h{raceOptions(1, 1, kDevices[1])};
    h.runMs(700);
    auto shot = h.screenshot("race/race1-android-start.png");
    Pixels px(shot);
    ASSERT_TRUE(px.surface);
    EXPECT_EQ(px.surface->w, 800);
    EXPECT_EQ(px.surface->h, 480);
    EXPECT_GT(px.variety(0, 0, 800, 200), 12);
}

} // namespace
} // namespace tarvik::test
