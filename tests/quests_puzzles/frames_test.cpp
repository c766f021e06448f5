// Frames of the two puzzles rendered to PNG (under the build's test-output/quests_puzzles
// folder) on the iPhone and the Android profiles: at the start, half done and solved.
// Every picture the scenes name must be there, and each frame must show real pictures.
#include <gtest/gtest.h>

#include <set>

#include "garage/png_pixels.h"
#include "quest_fixture.h"
#include "scenes/quest1.h"
#include "scenes/quest4.h"

namespace tarvik::questtest {
namespace {

/// How many different colours a frame holds, in a coarse grid of samples.
int coloursIn(const test::PngPixels& png) {
    std::set<int> colours;
    for (int y = 0; y < png.height(); y += 7)
        for (int x = 0; x < png.width(); x += 7) {
            const auto c = png.at(x, y);
            colours.insert(((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4));
        }
    return static_cast<int>(colours.size());
}

struct Shots {
    QuestFixture& t;
    std::string profile;
    std::vector<std::filesystem::path> files;

    void take(const std::string& what) {
        EXPECT_EQ(test::missingPictures(t.h.engine().display().stagePtr()), std::vector<std::string>{}) << what;
        files.push_back(t.h.screenshot("quests_puzzles/" + profile + "_" + what + ".png"));
        const test::PngPixels png(files.back());
        EXPECT_EQ(png.width(), static_cast<int>(t.st().profile.dWidth)) << what;
        EXPECT_EQ(png.height(), static_cast<int>(t.st().profile.dHeight)) << what;
        EXPECT_GT(coloursIn(png), 60) << what << ": a frame of real pictures has many colours";
    }
};

constexpr double kEnds[5][2] = {{440, 340}, {360, 390}, {580, 520}, {320, 470}, {610, 340}};
constexpr double kTerminals[5][2] = {{190, 70}, {110, 450}, {160, 230}, {820, 200}, {860, 370}};
constexpr double kStarts[10][2] = {{767, 90},  {768, 328}, {769, 210}, {902, 200}, {900, 446},
                                   {766, 554}, {901, 320}, {902, 82},  {902, 566}, {766, 445}};
constexpr double kAxles[10][2] = {{106, 191}, {190, 319}, {96, 391},  {101, 497}, {255, 519},
                                  {357, 456}, {460, 394}, {491, 338}, {401, 247}, {554, 226}};

class PuzzleFrames : public ::testing::TestWithParam<Profile> {};

// iPhone in English, Android in Russian: both languages of the caption are seen.
TEST_P(PuzzleFrames, BothPuzzlesAtTheStartHalfDoneAndSolved) {
    QuestFixture t(GetParam());
    t.st().store.setLang(std::string(GetParam().name) == "android" ? "rus" : "eng");
    Shots shots{t, GetParam().name, {}};
    const auto& s = t.st();

    ASSERT_NE(t.enter<Quest1>("quest1"), nullptr);
    t.h.runMs(520);
    shots.take("quest1_start");
    auto connect = [&](int i) {
        t.h.tap(kEnds[i][0] / s.profile.wQ, kEnds[i][1] / s.profile.hQ);
        t.h.tap(kTerminals[i][0] / s.profile.wQ, kTerminals[i][1] / s.profile.hQ);
    };
    connect(0);
    connect(3);
    shots.take("quest1_half");
    connect(1);
    connect(2);
    connect(4);
    ASSERT_TRUE(dynamic_cast<Quest1*>(t.h.director().currentScene())->isSolved());
    shots.take("quest1_solved");

    t.st().store.addItem(5);
    ASSERT_NE(t.enter<Quest4>("quest4"), nullptr);
    t.h.runMs(520);
    shots.take("quest4_start");
    auto place = [&](int i) {
        t.h.tap(kStarts[i][0] / s.profile.gearQ, kStarts[i][1] / s.profile.gearQ);
        t.h.tap(kAxles[i][0] / s.profile.gearQ, kAxles[i][1] / s.profile.gearQ);
    };
    for (int i = 0; i < 5; ++i) place(i);
    shots.take("quest4_half");
    for (int i = 5; i < 10; ++i) place(i);
    t.h.runMs(700);  // spinning
    shots.take("quest4_solved");

    EXPECT_TRUE(test::contactSheet(shots.files, 3, shots.files.front().parent_path() / (shots.profile + "_contact_sheet.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Profiles, PuzzleFrames, ::testing::Values(kIPhone, kAndroid),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvik::questtest
