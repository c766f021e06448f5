/*
 * Checks the shared helpers: text padding, music and sound playback, and the removal of display
 * groups. The fixture starts a harness in test_a whose audio is a recorder, so a test can ask what
 * plays on a channel or count the plays in its log. Music and effects obey the volumes in the
 * settings store at the moment they are asked to play.
 */
#include <gtest/gtest.h>

#include "core/functions.h"
#include "core/settings.h"
#include "engine/audio/recording_audio.h"
#include "engine/engine.h"
#include "support/harness.h"

using tarvik::test::Harness;
using tarvik::test::HarnessOptions;

namespace {
struct FunctionsFixture : ::testing::Test {
    HarnessOptions opts() {
        HarnessOptions o;
        o.scene = "test_a";
        return o;
    }
    Harness h{opts()};
    // The cast to a reference throws std::bad_cast if the harness runs with another kind of audio,
    // so a wrong setup fails at once.
    engine::RecordingAudio& audio() { return dynamic_cast<engine::RecordingAudio&>(h.engine().audio()); }
    tarvik::Functions& fn() { return h.ctx().functions; }
};
} // namespace

TEST(Lpad, FillsOnTheLeftAndLeavesLongTextsAlone) {
    struct Case {
        std::string text;
        size_t width;
        std::string fill, want;
    } cases[] = {
        {"7", 2, "0", "07"}, {"123", 2, "0", "123"}, {"12", 2, "0", "12"}, {"", 3, "0", "000"}, {"x", 3, " ", "  x"},
    };
    // The width is a minimum: 123 at width 2 stays 123 and is not cut.
    for (const auto& c : cases) EXPECT_EQ(tarvik::lpad(c.text, c.width, c.fill), c.want) << c.text;
    EXPECT_EQ(tarvik::lpad("5", 2), " 5");
}

TEST_F(FunctionsFixture, StartUpReservesTwoChannelsAndLoadsTheSharedSounds) {
    EXPECT_EQ(audio().reservedChannels(), 2);
    ASSERT_TRUE(fn().gameMusic);
    ASSERT_TRUE(fn().tapSound);
    fn().playSound(fn().tapSound);
    ASSERT_FALSE(audio().log().empty());
    // Channels 1 and 2 are reserved, so an effect gets 3 or higher and cannot cut off the music on
    // channel 1.
    EXPECT_GT(audio().log().back().channel, 2);
}

TEST_F(FunctionsFixture, MusicPlaysOnceOnChannelOneAndKeepsAStreamThatAlreadyPlays) {
    auto other = h.engine().audio().loadStream("media/sounds/menu.mp3");
    fn().playMusic(fn().gameMusic);
    ASSERT_NE(audio().playing(1), nullptr);
    EXPECT_EQ(audio().playing(1)->loops, -1);
    // An equal count later proves that the second playMusic call started nothing, not even on
    // another channel.
    const size_t plays = audio().log().size();
    fn().playMusic(other);
    EXPECT_EQ(audio().log().size(), plays);  // channel 1 busy: nothing changes
    fn().stopMusic(fn().gameMusic);
    EXPECT_EQ(audio().playing(1), nullptr);
}

TEST_F(FunctionsFixture, WithMusicOffNothingPlaysAndRaisingTheVolumeStartsNothingByItself) {
    h.settings().store.setMusic(0);
    fn().playMusic(fn().gameMusic);
    EXPECT_EQ(audio().playing(1), nullptr);
    h.settings().store.setMusic(1);
    // The frames give a delayed start the chance to show itself; music needs a new playMusic call
    // after the volume is raised.
    h.runFrames(5);
    EXPECT_EQ(audio().playing(1), nullptr);
    h.settings().store.setSound(0);
    const size_t plays = audio().log().size();
    fn().playSound(fn().tapSound);
    EXPECT_EQ(audio().log().size(), plays);
}

TEST_F(FunctionsFixture, CleanGroupAcceptsNothingAndObjectsAlreadyGone) {
    auto g = h.engine().display().newGroup(&h.engine().display().stage());
    h.engine().display().newRect(g.get(), 0, 0, 5, 5);
    tarvik::cleanGroup(g);
    EXPECT_TRUE(g->isRemoved());
    EXPECT_EQ(g->numChildren(), 0u);
    // The pointer still holds the removed group, so a second clean-up is possible and must change
    // nothing.
    tarvik::cleanGroup(g);
    tarvik::cleanGroup(nullptr);
    EXPECT_TRUE(engine::notExist(g));
}
