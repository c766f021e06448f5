// Frames of the dangers of races 2 to 4 for the contact sheet, rendered with the software
// renderer into the build's test-output/hazards folder: the gas haze and its clock, an
// emission's flash (against the same race without it), the bridge under the vehicle.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>

#include "race_run.h"

namespace tarvik::test {
namespace {

/// Mean red, green and blue of a PNG.
std::array<double, 3> meanColour(const std::filesystem::path& png) {
    std::array<double, 3> m{};
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return m;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    int n = 0;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4) {
            auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            m[0] += p[0], m[1] += p[1], m[2] += p[2];
            ++n;
        }
    SDL_FreeSurface(s);
    for (double& v : m) v /= n;
    return m;
}

Harness driven(int race, int car, const char* items) {
    return Harness{raceOptions(race, car, kDevices[0], {"--autopilot", "--items", items})};
}

TEST(HazardFrames, Race2HazeAndClock) {
    Harness h = driven(2, 1, "5:1");
    ::testing::internal::CaptureStdout();
    h.runMs(4000);
    ASSERT_TRUE(raceScene(h));
    auto clock = h.ctx().countdown->label();
    ASSERT_TRUE(clock && clock->isShownInTree());
    EXPECT_EQ(clock->text().substr(0, 3), "00 ");
    const auto png = h.screenshot("hazards/race2_gas.png");
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::filesystem::exists(png));
}

TEST(HazardFrames, Race3EmissionFlash) {
    Harness h = driven(3, 3, "5:0");
    ::testing::internal::CaptureStdout();
    auto flash = h.find("emissionFlash");
    ASSERT_TRUE(flash);
    h.runMs(3000);
    const auto quiet = h.screenshot("hazards/race3_quiet.png");
    while (!flash->isVisible && raceScene(h)) h.runFrames(1);
    h.runFrames(2);
    const auto lit = h.screenshot("hazards/race3_flash.png");
    ::testing::internal::GetCapturedStdout();
    const auto a = meanColour(quiet), b = meanColour(lit);
    // The flash pours a pale green over the whole screen.
    EXPECT_GT(b[1], a[1] + 20) << "green";
    EXPECT_GT(b[1] + b[0] + b[2], a[1] + a[0] + a[2] + 40) << "brightness";
}

TEST(HazardFrames, Race4Bridge) {
    for (int car : {1, 4}) {
        Harness h = driven(4, car, "5:1,12:10");
        ::testing::internal::CaptureStdout();
        h.runMs(5000);
        ASSERT_TRUE(raceScene(h)) << "vehicle " << car;
        EXPECT_FALSE(raceScene(h)->ended()) << "vehicle " << car << " still on the bridge";
        EXPECT_EQ(h.findImages("race/4/board.png").size(), 13u);
        h.screenshot("hazards/race4_bridge_car" + std::to_string(car) + ".png");
        ::testing::internal::GetCapturedStdout();
    }
}

} // namespace
} // namespace tarvik::test
