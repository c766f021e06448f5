// Frames of race 1 rendered with the software renderer while the autopilot drives every
// vehicle: at the start, leaving the town, over the jump, on the hill and at the end.
// They are kept under the build's test-output/race with a contact sheet of all of them
// (race1_contact_sheet.jpg; a copy lives in docs/screens/). The checks are what a player
// would notice at once: a picture with sky and ground, the vehicle drawn where its body
// is, the pedals in their corner.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "race/vehicle.h"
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
    ~Pixels() {
        if (surface) SDL_FreeSurface(surface);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    SDL_Color at(int x, int y) const {
        x = std::clamp(x, 0, surface->w - 1);
        y = std::clamp(y, 0, surface->h - 1);
        auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    /// How many distinct colours (in 4-bit steps) a rectangle holds: a flat fill has one.
    int variety(int x0, int y0, int x1, int y1) const {
        std::vector<bool> seen(4096);
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(surface->h, y1); y += 2)
            for (int x = std::max(0, x0); x < std::min(surface->w, x1); x += 2) {
                SDL_Color c = at(x, y);
                int key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
                if (!seen[static_cast<size_t>(key)]) {
                    seen[static_cast<size_t>(key)] = true;
                    ++n;
                }
            }
        return n;
    }
};

/// What the frame shows where the car body is, against the same frame with the vehicle hidden.
int changedPixels(const Pixels& with, const Pixels& without, engine::Bounds b) {
    int n = 0;
    for (int y = static_cast<int>(b.yMin); y < static_cast<int>(b.yMax); y += 2)
        for (int x = static_cast<int>(b.xMin); x < static_cast<int>(b.xMax); x += 2) {
            SDL_Color p = with.at(x, y), q = without.at(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
        }
    return n;
}

std::vector<std::filesystem::path>& allShots() {
    static std::vector<std::filesystem::path> shots;
    return shots;
}

struct Race1Frames : ::testing::TestWithParam<int> {};

TEST_P(Race1Frames, ShowTheVehicleOnTheRoadAllTheWay) {
    const int car = GetParam();
    Harness h{raceOptions(1, car, kDevices[0], {"--autopilot"})};
    ::testing::internal::CaptureStdout();
    RaceScene* scene = raceScene(h);
    ASSERT_TRUE(scene);
    const std::pair<const char*, double> marks[] = {{"start", 0}, {"town", 1300}, {"jump", 2640}, {"hill", 3700}, {"end", 5900}};
    size_t next = 0;
    h.runMs(700);
    for (int f = 0; f < 60 * 120 && next < std::size(marks) && !scene->ended(); ++f) {
        if (scene->car().carBody->x >= marks[next].second) {
            const std::string name = "race/race1-car" + std::to_string(car) + "-" + marks[next].first;
            auto shot = h.screenshot(name + ".png");
            allShots().push_back(shot);
            // The same frame without the vehicle's pictures: the difference is the vehicle.
            Vehicle* vehicle = scene->car().vehicle.get();
            std::vector<engine::ObjectPtr> parts;
            for (auto* part : {&vehicle->carBody, &vehicle->locker, &vehicle->rearWheel, &vehicle->frontWheel})
                if (part->view) parts.push_back(part->view);
            if (vehicle->rider)
                for (auto* p : vehicle->rider->parts()) parts.push_back(p->view);
            for (auto& p : parts) p->isVisible = false;
            auto bare = h.screenshot(name + "-bare.png");
            for (auto& p : parts) p->isVisible = true;
            Pixels px(shot), no(bare);
            ASSERT_TRUE(px.surface);
            EXPECT_EQ(px.surface->w, 960);
            EXPECT_GT(px.variety(0, 0, 960, 240), 10) << name;      // sky and scenery, not a flat fill
            EXPECT_GT(px.variety(0, 400, 960, 640), 16) << name;    // the ground
            EXPECT_GT(px.variety(856, 506, 960, 640), 6) << name;   // the gas pedal in its corner
            EXPECT_GT(changedPixels(px, no, scene->car().carBody->contentBounds()), 100) << name << ": no vehicle drawn";
            ++next;
        }
        h.runFrames(1);
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(next, std::size(marks));
}

INSTANTIATE_TEST_SUITE_P(Vehicles, Race1Frames, ::testing::Range(1, 7),
                         [](const auto& info) { return "car" + std::to_string(info.param); });

TEST(Race1FramesAndroid, RenderAtTheStart) {
    Harness h{raceOptions(1, 1, kDevices[1])};
    h.runMs(700);
    auto shot = h.screenshot("race/race1-android-start.png");
    allShots().push_back(shot);
    Pixels px(shot);
    ASSERT_TRUE(px.surface);
    EXPECT_EQ(px.surface->w, 800);
    EXPECT_EQ(px.surface->h, 480);
    EXPECT_GT(px.variety(0, 0, 800, 200), 10);
}

// All frames of the run in one picture, once every test has run.
class ContactSheet : public ::testing::Environment {
public:
    void TearDown() override {
        auto shots = allShots();
        if (shots.empty()) return;
        // One row per vehicle (its five places), the other profiles after them.
        std::stable_partition(shots.begin(), shots.end(),
                              [](const auto& p) { return p.filename().string().find("-car") != std::string::npos; });
        const int columns = 5, cellW = 320, cellH = 214;
        const int rows = static_cast<int>((shots.size() + columns - 1) / columns);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(sheet);
        SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 43, 36, 32));
        for (size_t i = 0; i < shots.size(); ++i) {
            SDL_Surface* shot = IMG_Load(shots[i].string().c_str());
            ASSERT_TRUE(shot) << shots[i];
            const double k = std::min(static_cast<double>(cellW - 6) / shot->w, static_cast<double>(cellH - 6) / shot->h);
            SDL_Rect dst{static_cast<int>(i % columns) * cellW + 3, static_cast<int>(i / columns) * cellH + 3,
                         static_cast<int>(shot->w * k), static_cast<int>(shot->h * k)};
            SDL_BlitScaled(shot, nullptr, sheet, &dst);
            SDL_FreeSurface(shot);
        }
        auto out = shots.front().parent_path() / "race1_contact_sheet.jpg";
        EXPECT_EQ(IMG_SaveJPG(sheet, out.string().c_str(), 85), 0) << IMG_GetError();
        SDL_FreeSurface(sheet);
    }
};
[[maybe_unused]] ::testing::Environment* const kContactSheet = ::testing::AddGlobalTestEnvironment(new ContactSheet);

} // namespace
} // namespace tarvik::test
