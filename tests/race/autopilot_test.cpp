// The autopilot drives race 1 to its end with every vehicle, using only the controls,
// and reports the result in one line.
#include <gtest/gtest.h>

#include <regex>

#include "race_fixture.h"

namespace tarvik::test {
namespace {

// What one drive leaves behind: everything printed during it, the race time and whether the engine
// was asked to quit.
struct AutopilotRun {
    std::string line;
    double seconds = 0;
    bool quit = false;
};

// The harness is built before the capture starts, so output from booting stays out of the line.
// The limit of 12000 frames ends a run that never asks to quit, which then shows as quit being
// false. Without a race scene the time stays 0.
AutopilotRun drive(int race, int car, const Device& device = kDevices[0]) {
    Harness h{raceOptions(race, car, device, {"--autopilot"})};
    ::testing::internal::CaptureStdout();
    AutopilotRun run;
    for (int frame = 0; frame < 60 * 200 && !h.engine().quitRequested(); ++frame) h.runFrames(1);
    run.line = ::testing::internal::GetCapturedStdout();
    run.quit = h.engine().quitRequested();
    if (auto* scene = raceScene(h)) run.seconds = scene->raceSeconds();
    return run;
}

struct AutopilotRace1 : ::testing::TestWithParam<int> {};

TEST_P(AutopilotRace1, WinsAndSaysSoInOneLine) {
    const int car = GetParam();
    AutopilotRun run = drive(1, car);
    EXPECT_TRUE(run.quit);
    std::smatch m;
    // The whole output must match, so any extra line fails the test.
    ASSERT_TRUE(std::regex_match(run.line, m, std::regex("race 1 car (\\d): won in (\\d+\\.\\d\\d) s\n"))) << run.line;
    EXPECT_EQ(std::stoi(m[1]), car);
    // Two printed decimals can differ from the true time by up to 0.005.
    EXPECT_NEAR(std::stod(m[2]), run.seconds, 0.006);
    EXPECT_LT(run.seconds, 120);
}

// The upper end is excluded, so cars 1 to 6 drive.
INSTANTIATE_TEST_SUITE_P(Vehicles, AutopilotRace1, ::testing::Range(1, 7),
                         [](const auto& info) { return "car" + std::to_string(info.param); });

TEST(Autopilot, WinsOnTheAndroidProfileToo) {
    AutopilotRun run = drive(1, 1, kDevices[1]);
    EXPECT_NE(run.line.find("race 1 car 1: won in "), std::string::npos) << run.line;
}

TEST(Autopilot, TheSameRaceDrivenTwiceEndsTheSameToTheFrame) {
    AutopilotRun a = drive(1, 4), b = drive(1, 4);
    EXPECT_EQ(a.line, b.line);
    // The line is rounded to hundredths, so the unrounded time is compared too.
    EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
}

TEST(Autopilot, ARaceThatCannotBeBuiltEndsTheRunWithoutAResult) {
    // Must exist before drive() boots its harness, and it stays in place until the test ends.
    EmptyDataFolder empty;
    AutopilotRun run = drive(1, 1);
    EXPECT_TRUE(run.quit);
    EXPECT_EQ(run.line, "");
}

} // namespace
} // namespace tarvik::test
