// Frames of the end of a race and of the pause, for the docs' contact sheet
// (docs/screens/race_finish_contact_sheet.jpg; the full frames under the build's
// test-output/race-finish). What is checked is what a player must be able to read.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "core/settings.h"
#include "engine/engine.h"
#include "race_fixture.h"

namespace tarvik::test {
namespace {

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
        h.key("return");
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
        RaceScene* scene = raceScene(h);
        ASSERT_TRUE(scene);
        h.runMs(800);
        placeBody(*scene, 500, h.settings().profile.dHeight + 400);
        h.runMs(600);
        ASSERT_TRUE(scene->card());
        keep(h, std::string("fell-") + lng);
    }
}

class FinishSheet : public ::testing::Environment {
public:
    void TearDown() override {
        if (shots().empty()) return;
        const int columns = 2, cellW = 480, cellH = 320;
        const int rows = static_cast<int>((shots().size() + columns - 1) / columns);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(sheet);
        SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 43, 36, 32));
        for (size_t i = 0; i < shots().size(); ++i) {
            SDL_Surface* shot = IMG_Load(shots()[i].string().c_str());
            ASSERT_TRUE(shot) << shots()[i];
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
[[maybe_unused]] ::testing::Environment* const kSheet = ::testing::AddGlobalTestEnvironment(new FinishSheet);

} // namespace
} // namespace tarvik::test
