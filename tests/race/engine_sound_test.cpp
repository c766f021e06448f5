// The engine as heard in a race: the loops of the vehicle's family, following the gas
// and the wheel's speed, silent with the sound off, gone when the race ends.
#include <gtest/gtest.h>

#include <numeric>

#include "core/settings.h"
#include "engine/audio/recording_audio.h"
#include "engine/engine.h"
#include "race/engine_sound.h"
#include "race_fixture.h"

namespace tarvik::test {
namespace {

std::vector<int> engineChannels(const engine::RecordingAudio& audio, const std::string& family) {
    std::vector<int> out;
    for (int c : audio.playingChannels()) {
        const auto* p = audio.playing(c);
        if (p && p->path.find("sounds/engine/" + family) != std::string::npos) out.push_back(c);
    }
    return out;
}

TEST(EngineSound, EachVehicleHasItsFamily) {
    const char* families[] = {"small", "jeep", "jeep", "bike", "big", "big"};
    for (int car = 1; car <= 6; ++car) EXPECT_EQ(engineFamily(car), families[car - 1]) << car;
}

TEST(EngineSound, FollowsTheGasAndTheWheelsAndStopsWithTheRace) {
    Harness h{raceOptions(1, 2)};
    auto* audio = dynamic_cast<engine::RecordingAudio*>(&h.engine().audio());
    ASSERT_TRUE(audio);
    RaceScene* scene = raceScene(h);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(engineChannels(*audio, "jeep").empty());  // the engine waits for the overlay
    h.runMs(700);
    const auto channels = engineChannels(*audio, "jeep");
    ASSERT_EQ(channels.size(), 3u);
    for (int c : channels) EXPECT_EQ(audio->playing(c)->loops, -1) << c;
    const EngineSound& engine = *scene->engineSound();
    h.runMs(500);
    const double idle = engine.loudness();
    const auto idleLayers = engine.layerVolumes();
    EXPECT_GT(idleLayers[0], idleLayers[2]);  // at rest the idle loop leads
    h.key("right");
    h.runMs(2500);
    ASSERT_FALSE(scene->ended()) << scene->lossCause();
    EXPECT_GT(engine.loudness(), idle + 0.3);
    EXPECT_GT(engine.revs(), 0.3);
    const auto& fast = engine.layerVolumes();
    EXPECT_GT(fast[1] + fast[2], fast[0]);
    // What the loops' channels are set to is what the engine says.
    double heard = 0;
    for (int c : channels) heard += audio->volume(c);
    EXPECT_NEAR(heard, std::accumulate(fast.begin(), fast.end(), 0.0), 1e-9);
    h.key("pad_back");  // leave: the race ends
    h.runFrames(1);
    EXPECT_TRUE(engineChannels(*audio, "jeep").empty());
}

TEST(EngineSound, SilentWithTheSoundOff) {
    Harness h{raceOptions(1, 1)};
    h.settings().store.setSound(0);
    h.key("r");  // the race built again, now with the sound off
    h.runMs(800);
    auto* audio = dynamic_cast<engine::RecordingAudio*>(&h.engine().audio());
    ASSERT_TRUE(audio);
    EXPECT_TRUE(engineChannels(*audio, "small").empty());
}

} // namespace
} // namespace tarvik::test
