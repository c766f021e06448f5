// A frame of every track at its start, in the middle and near the finish, rendered with
// the software renderer into the build's test-output/tracks folder, and a look at each:
// a sky that is not a flat fill, ground under the car, and the tint of its place.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "race/race_scene.h"
#include "track_rig.h"

namespace tarvik::test {
namespace {

struct Pixels {
    SDL_Surface* surface = nullptr;
    explicit Pixels(const std::filesystem::path& png) {
        if (SDL_Surface* raw = IMG_Load(png.string().c_str())) {
            surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Pixels() {
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Color at(int x, int y) const {
        auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    /// Distinct colours in 4-bit steps over a rectangle: a flat fill has one.
    int variety(int x0, int y0, int x1, int y1) const {
        std::vector<bool> seen(4096);
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                SDL_Color c = at(x, y);
                const int key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
                if (!seen[static_cast<size_t>(key)]) {
                    seen[static_cast<size_t>(key)] = true;
                    ++n;
                }
            }
        return n;
    }
    /// Mean red, green and blue over a rectangle.
    std::array<double, 3> mean(int x0, int y0, int x1, int y1) const {
        std::array<double, 3> m{};
        int n = 0;
        for (int y = y0; y < y1; y += 3)
            for (int x = x0; x < x1; x += 3) {
                SDL_Color c = at(x, y);
                m[0] += c.r;
                m[1] += c.g;
                m[2] += c.b;
                ++n;
            }
        for (double& v : m) v /= n;
        return m;
    }
};

enum class Tint { Any, Green, Orange, Olive };
struct Look {
    int race;
    Tint sky;
};
const Look kLooks[] = {{2, Tint::Any},   {3, Tint::Green}, {4, Tint::Any}, {5, Tint::Any}, {6, Tint::Orange},
                       {7, Tint::Olive}, {8, Tint::Any},   {9, Tint::Any}, {10, Tint::Any}};

struct TrackFrames : ::testing::TestWithParam<Look> {};

TEST_P(TrackFrames, RenderAtTheStartInTheMiddleAndNearTheFinish) {
    const Look look = GetParam();
    HarnessOptions o = deviceOptions(kIPhone);
    // The autopilot drives; race 4 has nothing to drive on yet, so it is only looked at.
    o.extraArgs = {"--race", std::to_string(look.race), "--car", "1"};
    if (look.race != 4) o.extraArgs.push_back("--autopilot");
    Harness h{o};
    auto* scene = dynamic_cast<RaceScene*>(h.director().currentScene());
    ASSERT_TRUE(scene);
    disarmHazard(scene->track());  // the scenery is under test here; the dangers have frames of their own
    const std::string base = "tracks/race" + std::to_string(look.race) + "-";
    h.runMs(700);
    std::vector<std::filesystem::path> shots{h.screenshot(base + "start.png")};
    if (look.race != 4) {
        for (double x : {3200.0, 5600.0}) {
            for (int i = 0; i < 60 * 120 && !scene->ended() && scene->car().carBody->x < x; ++i) h.runFrames(1);
            ASSERT_FALSE(scene->ended()) << "race " << look.race << " ended before x " << x;
            shots.push_back(h.screenshot(base + (x < 4000 ? "middle.png" : "finish.png")));
        }
    }
    for (const auto& file : shots) {
        Pixels px(file);
        ASSERT_TRUE(px.surface) << file;
        // Clear of the controls: the bar button at the top left, the pedals at the bottom.
        EXPECT_GT(px.variety(200, 0, 960, 260), 10) << file;    // sky and scenery, not a flat fill
        EXPECT_GT(px.variety(220, 460, 730, 640), 20) << file;  // the ground, or the river
        const auto sky = px.mean(200, 0, 960, 200);
        const std::string why =
            file.string() + ": sky " + std::to_string(sky[0]) + " " + std::to_string(sky[1]) + " " + std::to_string(sky[2]);
        switch (look.sky) {
        case Tint::Any: break;
        case Tint::Green: EXPECT_TRUE(sky[1] > sky[0] && sky[1] > sky[2]) << why; break;
        case Tint::Orange: EXPECT_TRUE(sky[0] > sky[1] && sky[1] > sky[2]) << why; break;
        case Tint::Olive: EXPECT_TRUE(sky[0] > sky[2] && sky[1] > sky[2]) << why; break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackFrames, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return "race" + std::to_string(info.param.race); });

} // namespace
} // namespace tarvik::test
