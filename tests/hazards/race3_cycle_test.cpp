// Race 3's emission cycle counted in the track's frame steps alone: the first emission
// on the 301st step, then one every 602, the flash off 301 steps after each; the last
// one the vehicle can take ends the race at once.
#include <gtest/gtest.h>

#include "engine/audio/recording_audio.h"
#include "engine/engine.h"
#include "tracks_all/track_rig.h"

namespace tarvik::test {
namespace {

TEST(Emissions, CountInFrameStepsAndTheLastOneEndsTheRace) {
    for (int car : {1, 3}) {
        SCOPED_TRACE("vehicle " + std::to_string(car));
        TrackRig rig(3);
        rig.context->car = car;
        rig.build();
        auto flash = rig.h.find("emissionFlash");
        auto label = std::dynamic_pointer_cast<engine::Text>(rig.h.find("emissionLabel"));
        ASSERT_TRUE(flash && label);
        int gameOvers = 0;
        const auto listener = rig.h.engine().events.addEventListener("game_over", [&] { ++gameOvers; });
        const int emissions = car == 3 ? 5 : 3;
        int calls = 0;
        // Takes an absolute call number and runs only the calls still missing, so it can only move
        // forward. Physics and the race clock stand still here, which shows that the cycle depends
        // on these calls alone.
        auto stepTo = [&](int call) {
            for (; calls < call; ++calls) rig.track->processBackground(6400, 0, 0);
        };
        for (int k = 1; k <= emissions; ++k) {
            // Gives 301, 903 and 1505 for vehicle 1, and also 2107 and 2709 for vehicle 3.
            // Stopping one call earlier first pins each emission to its exact call.
            const int on = 301 + 602 * (k - 1);
            stepTo(on - 1);
            EXPECT_FALSE(flash->isVisible) << "before emission " << k;
            EXPECT_EQ(gameOvers, 0);
            stepTo(on);
            EXPECT_TRUE(flash->isVisible) << "emission " << k << " at call " << on;
            if (k < emissions) {
                EXPECT_EQ(label->text(), "Emissions before the destruction: " + std::to_string(emissions - k));
                stepTo(on + 300);
                EXPECT_TRUE(flash->isVisible);
                // After the first emission the flash is on through call 601 and off at 602, which
                // leaves another 301 calls until the next one at 903.
                stepTo(on + 301);
                EXPECT_FALSE(flash->isVisible) << "the flash goes off 301 calls later";
            } else {
                EXPECT_EQ(calls, car == 3 ? 2709 : 1505);
                EXPECT_EQ(gameOvers, 1) << "the race ends at once";
                EXPECT_EQ(rig.track->lossCause(), "emission");
                EXPECT_EQ(label->text(), "Emissions before the destruction: 1") << "the label never shows 0";
            }
        }
        // The listener refers to this pass's gameOvers, so it has to go before that variable does.
        rig.h.engine().events.removeEventListener(listener);
    }
}

TEST(Emissions, EachEmissionCracklesWhileSoundIsOnAndCountsTheSameWithout) {
    for (bool sound : {true, false}) {
        TrackRig rig(3);
        rig.build();
        // Sound is switched off after the build, so the setting must take effect when an emission
        // comes, not when the track is made.
        if (!sound) rig.settings().store.setSound(0);
        auto label = std::dynamic_pointer_cast<engine::Text>(rig.h.find("emissionLabel"));
        auto step = [&](int n) {
            for (int i = 0; i < n; ++i) rig.track->processBackground(6400, 0, 0);
        };
        auto* audio = dynamic_cast<engine::RecordingAudio*>(&rig.h.engine().audio());
        ASSERT_TRUE(audio);
        auto rads = [&] {
            int n = 0;
            for (const auto& e : audio->log()) n += e.path == "media/sounds/race/rad.mp3";
            return n;
        };
        step(300);
        EXPECT_EQ(rads(), 0);
        step(1);
        EXPECT_EQ(rads(), sound ? 1 : 0);
        // Brings the total to 903 calls: the flash goes off at 602 and the second emission comes
        // at 903, leaving one of three in both runs.
        step(301 + 301);
        EXPECT_EQ(rads(), sound ? 2 : 0) << "the flash going off is silent";
        EXPECT_EQ(label->text(), "Emissions before the destruction: 1");
    }
}

} // namespace
} // namespace tarvik::test
