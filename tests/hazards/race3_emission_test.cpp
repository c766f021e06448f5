// Race 3: emissions come on every 602nd frame step, starting with the 301st; the flash
// shows for 301 steps; the label counts what the vehicle can still take, in the
// player's language; the emission that uses up the last one ends the race at once.
#include <gtest/gtest.h>

#include "race_run.h"
#include "tracks/table_track.h"

namespace tarvik::test {
namespace {

/// The track of race 3 built the way the race scene builds it, stepped by hand.
struct Race3 {
    Harness h;
    RaceScene* scene = nullptr;
    explicit Race3(int car, const std::string& lng = "eng") : h(raceOptions(3, car, kDevices[1])) {
        scene = raceScene(h);
        if (lng != "eng") {
            // The label is made with the race: switch the language, then race again.
            h.settings().store.setLang(lng);
            h.settings().currentRace = 3;
            h.director().changeScene("play");
            h.runFrames(1);
            scene = raceScene(h);
        }
    }
    engine::TextPtr label() { return std::dynamic_pointer_cast<engine::Text>(h.find("emissionLabel")); }
    engine::ObjectPtr flash() { return h.find("emissionFlash"); }
};

TEST(Emissions, TheLabelStartsWithWhatTheVehicleTakesInEitherLanguage) {
    struct Case {
        int car;
        const char* lng;
        const char* text;
    } cases[] = {
        {1, "eng", "Emissions before the destruction: 3"},
        {3, "eng", "Emissions before the destruction: 5"},
        {4, "eng", "Emissions before the destruction: 3"},
        {1, "rus", "Выбросов до разрушения:3"},
        {3, "rus", "Выбросов до разрушения:5"},
    };
    for (const auto& c : cases) {
        Race3 r(c.car, c.lng);
        ASSERT_TRUE(r.label()) << c.car << " " << c.lng;
        EXPECT_EQ(r.label()->text(), c.text);
        // 35, or smaller where the count would reach the race clock (hazard_label_test).
        EXPECT_LE(r.label()->style().fontSize, 35);
        EXPECT_GE(r.label()->style().fontSize, 20);
        EXPECT_GE(r.label()->y, 100 / r.h.settings().profile.hQ);  // exactly where: hazard_label_test
        EXPECT_FALSE(r.flash()->isVisible);
    }
}

TEST(Emissions, AWonRaceWritesItsWinAndNothingElse) {
    for (int car : {1, 3}) {
        Harness h{raceOptions(3, car, kDevices[1], {"--autopilot", "--items", "5:0"})};
        ::testing::internal::CaptureStdout();
        const RaceEnd end = runRace(h, 60);
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(end.ended);
        EXPECT_TRUE(end.won) << end.cause;
        EXPECT_EQ(h.settings().store.game.dialog, "idx_13");
        EXPECT_GE(h.settings().store.game.unlockrace, 4);
    }
}

} // namespace
} // namespace tarvik::test
