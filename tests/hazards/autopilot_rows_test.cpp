// The story's equipment decides races 2 to 4: the autopilot (which uses only the race's
// controls) wins each with what the story gives and loses as the hazard says without it.
#include <gtest/gtest.h>

#include <regex>

#include "race/race_fixture.h"

namespace tarvik::test {
namespace {

struct Row {
    const char* name;
    int race, car;
    const char* items;
    const char* result;  ///< "won", or the cause of the loss
};

const Row kRows[] = {
    {"Race2WithTheMask", 2, 1, "5:1,6:0,10:0", "won"},
    {"Race2WithoutTheMask", 2, 1, "5:0,6:0,10:0", "gas"},
    {"Race3Car1", 3, 1, "5:0", "won"},
    {"Race3Car3", 3, 3, "5:0", "won"},
    {"Race4Car1WithBoards", 4, 1, "5:1,12:10", "won"},
    {"Race4Car4WithBoards", 4, 4, "5:1,12:10", "won"},
    {"Race4WithoutBoards", 4, 1, "5:1,12:0", "fell"},
};

struct StoryEquipment : ::testing::TestWithParam<Row> {};

TEST_P(StoryEquipment, DecidesTheRace) {
    const Row r = GetParam();
    for (const Device& device : {kDevices[0], kDevices[1]}) {
        Harness h{raceOptions(r.race, r.car, device, {"--autopilot", "--items", r.items})};
        ::testing::internal::CaptureStdout();
        for (int frame = 0; frame < 60 * 200 && !h.engine().quitRequested(); ++frame) h.runFrames(1);
        const std::string line = ::testing::internal::GetCapturedStdout();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, std::regex("race (\\d+) car (\\d): (won in|lost \\((\\w+)\\) at) (\\d+\\.\\d\\d) s")))
            << device.name << ": " << line;
        EXPECT_EQ(std::stoi(m[1]), r.race);
        const std::string result = m[4].matched ? m[4].str() : "won";
        EXPECT_EQ(result, r.result) << device.name << ": " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Races2To4, StoryEquipment, ::testing::ValuesIn(kRows), [](const auto& i) { return std::string(i.param.name); });

} // namespace
} // namespace tarvik::test
