// The autopilot (which uses only the race's controls) drives every track to its finish
// with the equipment the story gives by then, on the iPhone, Android and iPad layouts:
// race 2 within the time its gas mask allows, race 3 before its last emission (the third,
// or the fifth with the looters' vehicle), race 4 on the boards, races 5 to 7 with the
// hits the gas mask allows, race 8 through the crate stacks.
#include <gtest/gtest.h>

#include <regex>

#include "race/race_scene.h"
#include "track_rig.h"

namespace tarvik::test {
namespace {

struct Drive {
    int race, car;
    double limitSeconds;
    const char* items = "";  ///< --items for the run: the equipment the story gives by then
};

const Drive kDrives[] = {
    {2, 1, 21, "5:1,6:0,10:0"},
    {3, 1, 25},
    {3, 3, 45},
    {4, 1, 40, "5:1,12:10"},
    {4, 4, 40, "5:1,12:10"},
    {5, 1, 90, "5:1,6:0,10:0"},
    {6, 1, 90, "5:1,6:0,10:0"},
    {7, 1, 90, "5:1,6:0,10:0"},
    {8, 1, 40, "5:1,6:0,10:0"},
    {9, 1, 90, "5:1,6:0,10:0"},
    {10, 1, 90},
};

struct Autopilot : ::testing::TestWithParam<Drive> {};

TEST_P(Autopilot, DrivesTheTrackToItsFinish) {
    const Drive d = GetParam();
    for (const Device& device : {kIPhone, kAndroid, kIPad}) {
        HarnessOptions o = deviceOptions(device);
        o.extraArgs = {"--race", std::to_string(d.race), "--car", std::to_string(d.car), "--autopilot"};
        if (*d.items) o.extraArgs.insert(o.extraArgs.end(), {"--items", d.items});
        Harness h{o};
        ::testing::internal::CaptureStdout();
        for (int frame = 0; frame < 60 * 200 && !h.engine().quitRequested(); ++frame) h.runFrames(1);
        const std::string line = ::testing::internal::GetCapturedStdout();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, std::regex("race (\\d+) car (\\d): won in (\\d+\\.\\d\\d) s")))
            << device.name << ": " << line;
        EXPECT_EQ(std::stoi(m[1]), d.race);
        EXPECT_LT(std::stod(m[3]), d.limitSeconds) << device.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, Autopilot, ::testing::ValuesIn(kDrives), [](const auto& info) {
    return "race" + std::to_string(info.param.race) + "car" + std::to_string(info.param.car);
});

} // namespace
} // namespace tarvik::test
