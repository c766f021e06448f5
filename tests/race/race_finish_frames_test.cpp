// Frames of the end of a race and of the pause, for the docs' contact sheet
// (docs/screens/race_finish_contact_sheet.jpg; the full frames under the build's
// test-output/race-finish). What is checked is what a player must be able to read.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "core/settings.h"
#include "engine/engine.h"
#include "race_fixture.h"

namespace tarvik::test {
namespace {

// Screenshot paths in the order they were taken. keep() appends to the list and FinishSheet reads
// it after the last test, so the order here decides each frame's cell on the sheet.
std::vector<std::filesystem::path>& shots() {
    static std::vector<std::filesystem::path> all;
    return all;
}

void keep(Harness& h, const std::string& name) { shots().push_back(h.screenshot("race-finish/" + name + ".png")); }

TEST(RaceFinishFrames, AWinWithANewBestTheLossesAndThePause) {
    {
        Harness h{raceOptions(1, 1)};
        RaceScene* scene = raceScene(h);
        ASSERT_TRUE(scene);
        h.key("right");
        h.runMs(3000);
        h.key("p");
        h.runMs(500);  // the card has slid in
        ASSERT_TRUE(scene->card());
        keep(h, "pause");
        // Closes the pause card so that the race runs again; the win below needs a running race.
        h.key("return");
        // The track is four segments of 1600, so x 6400 is its far end, past the finish.
        placeBody(*scene, 6400, 300);
        h.runMs(600);
        ASSERT_TRUE(scene->card());
        EXPECT_EQ(scene->card()->texts()[2], "New best time!");
        keep(h, "won-new-best");
    }
    // Each way of losing, as its card reads; the hazards' causes come through game_over.
    for (const char* lng : {"eng", "rus"}) {
        Harness h{raceOptions(1, 4)};
        h.settings().store.setLang(lng);
        h.key("r");  // the race again, now in the chosen language
        h.runFrames(2);
        // Fetched only after the retry, which replaces the scene; a pointer taken before it would
        // dangle.
        RaceScene* scene = raceScene(h);
        ASSERT_TRUE(scene);
        h.runMs(800);
        // y grows downwards, so this is 400 below the bottom edge of the screen and counts as a
        // fall.
        placeBody(*scene, 500, h.settings().profile.dHeight + 400);
        h.runMs(600);
        ASSERT_TRUE(scene->card());
        keep(h, std::string("fell-") + lng);
    }
}

TEST(RaceFinishFrames, TheGasAndTheRoof) {
    {
        // Race 2 without a gas mask: the clock runs out.
        Harness h{raceOptions(2, 1, kDevices[0], {"--items", "5:0,6:0,10:0"})};
        RaceScene* scene = raceScene(h);
        ASSERT_TRUE(scene);
        // Stops at the first card; the cap of 20 s leaves room for the gas clock's 15.
        for (int i = 0; i < 60 * 20 && !scene->card(); ++i) h.runFrames(1);
        ASSERT_TRUE(scene->card());
        EXPECT_EQ(scene->card()->texts()[0], "The gas got you");
        h.runMs(500);
        keep(h, "gas");
    }
    {
        Harness h{raceOptions(1, 2)};
        RaceScene* scene = raceScene(h);
        ASSERT_TRUE(scene);
        h.runMs(700);
        auto& car = scene->car();
        const engine::Point c = car.body->position();
        // Each frame lifts the body back to 60 above its starting point, so it turns without
        // striking the ground. At 300 degrees a second a frame adds about 5, so 30 frames bring it
        // to about 150, nearly upside down.
        for (int i = 0; i < 30 && std::abs(car.body->angle()) < 150; ++i) {
            car.body->setPosition({c.x, c.y - 60});
            car.body->setAngularVelocity(300);
            h.runFrames(1);
        }
        // Now it drops and lies there. The roof rule needs three seconds after touching the
        // ground, and 600 frames give it ten.
        for (int i = 0; i < 600 && !scene->card(); ++i) h.runFrames(1);
        ASSERT_TRUE(scene->card());
        EXPECT_EQ(scene->card()->texts()[0], "On its roof");
        h.runMs(500);
        keep(h, "flipped");
    }
}

TEST(RaceFinishFrames, TheGhostOfTheBestRunBesideTheVehicle) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto docs = std::filesystem::temp_directory_path() / ("tarvik-ghost-frame-" + std::to_string(::getpid()));
    std::filesystem::remove_all(docs);
    {
        // The autopilot's win stores the ghost. This harness lives in its own block so that it is
        // gone before the next one opens the same folder.
        Harness h{raceOptions(1, 1, kDevices[0], {"--autopilot", "--data-dir", docs.string()})};
        ::testing::internal::CaptureStdout();
        for (int i = 0; i < 60 * 60 && !h.engine().quitRequested(); ++i) h.runFrames(1);
        ASSERT_NE(::testing::internal::GetCapturedStdout().find("won in"), std::string::npos);
    }
    Harness h{raceOptions(1, 1, kDevices[0], {"--data-dir", docs.string()})};
    RaceScene* scene = raceScene(h);
    ASSERT_TRUE(scene && scene->ghost());
    h.key("right");
    h.runMs(2600);  // the player is a little slower than the best run
    keep(h, "ghost");
    std::filesystem::remove_all(docs);
}

class FinishSheet : public ::testing::Environment {
public:
    void TearDown() override {
        if (shots().empty()) return;
        const int columns = 2, cellW = 480, cellH = 320;
        // Rounds up, so a last row that is not full still counts: 7 shots in 2 columns give (7 +
        // 1) / 2 = 4 rows.
        const int rows = static_cast<int>((shots().size() + columns - 1) / columns);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(sheet);
        SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 43, 36, 32));
        for (size_t i = 0; i < shots().size(); ++i) {
            SDL_Surface* shot = IMG_Load(shots()[i].string().c_str());
            ASSERT_TRUE(shot) << shots()[i];
            // The smaller ratio fits the whole frame without distortion and leaves a 3 pixel
            // margin. A 960 by 640 frame gives min(474 / 960, 314 / 640), about 0.49, so it is
            // drawn at about 471 by 314.
            const double k = std::min(static_cast<double>(cellW - 6) / shot->w, static_cast<double>(cellH - 6) / shot->h);
            SDL_Rect dst{static_cast<int>(i % columns) * cellW + 3, static_cast<int>(i / columns) * cellH + 3,
                         static_cast<int>(shot->w * k), static_cast<int>(shot->h * k)};
            SDL_BlitScaled(shot, nullptr, sheet, &dst);
            SDL_FreeSurface(shot);
        }
        auto out = shots().front().parent_path() / "race_finish_contact_sheet.jpg";
        EXPECT_EQ(IMG_SaveJPG(sheet, out.string().c_str(), 85), 0) << IMG_GetError();
        SDL_FreeSurface(sheet);
    }
};
// Registered while statics are initialised, before the tests run. GoogleTest owns the object and
// deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const kSheet = ::testing::AddGlobalTestEnvironment(new FinishSheet);

} // namespace
} // namespace tarvik::test
