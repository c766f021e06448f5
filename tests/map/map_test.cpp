// The race map: markers per device and per unlocked race, the lamps, the back button's
// delay and the start of a race.
#include <gtest/gtest.h>

#include <string>

#include "core/button.h"
#include "core/director.h"
#include "core/settings.h"
#include "engine/audio/recording_audio.h"
#include "engine/engine.h"
#include "scenes/map_markers.h"
#include "support/harness.h"

using tarvik::Button;
using tarvik::test::Harness;

namespace {

// Boots a headless game straight into the map scene, and googletest builds a new fixture for each
// test, so unlocked races and logged sounds do not carry over. The helpers find objects by name
// when called and act by screen position, so a test goes through the same touch path as a player.
struct MapFixture : ::testing::Test {
    Harness h{{.scene = "map"}};

    // Looks the marker up again on each call, which matters after enterWithUnlocked has built the
    // scene anew. The result is null if the name is missing or the object is no Button.
    std::shared_ptr<Button> marker(int race) { return std::dynamic_pointer_cast<Button>(h.find("mapMarker" + std::to_string(race))); }
    /// Unlocks races up to `race` and enters the map afresh.
    void enterWithUnlocked(int race) {
        // The store has to change before the scene is entered again, because the tests read the
        // markers' state from the newly built map.
        h.settings().store.unlockRace(race);
        // A failed ASSERT here leaves only this helper. The calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(h.director().changeScene("map"));
        h.runMs(600);  // past the loading overlay
    }
    // Counts the button sound over the whole audio log, so a test notes the number before an
    // action and compares it afterwards. Each match adds 1, since the bool converts to a number.
    // The cast throws if the engine has another kind of audio.
    size_t taps() {
        auto& audio = dynamic_cast<engine::RecordingAudio&>(h.engine().audio());
        size_t n = 0;
        for (const auto& p : audio.log()) n += p.path.ends_with("sounds/button.wav");
        return n;
    }
    // Taps the centre of the marker by coordinates instead of calling its handler, so hit testing
    // and whatever lies above the marker take part.
    void tapMarker(int race) {
        auto c = h.centreOf(marker(race));
        h.tap(c.x, c.y);
    }
};

/// The switch to `scene` was asked for: it happened, or, while the game has no such
/// scene yet, the director said so.
void expectSwitchAskedFor(Harness& h, const std::string& scene, const std::string& stderrText) {
    // The caller must have captured stderr around the action, because without the scene the
    // director's message is the only evidence of the switch.
    if (tarvik::findScene(scene)) EXPECT_EQ(h.director().currentName(), scene);
    else EXPECT_NE(stderrText.find("no scene \"" + scene + "\""), std::string::npos) << stderrText;
}

} // namespace

// The iPod row shows that screen height alone does not pick the layout: it reports 1136 like the
// iPhone5 row, yet expects 960 x 640 and the iPhone positions.
TEST(MapMarkers, StandAtTheDevicesOwnPositionsWithoutProfileScaling) {
    struct Case {
        const char* model;
        int screenHeight;
        const char* device;
        double width, height;
        tarvik::MarkerSpot first, fifth, tenth;  // rows 1, 5 and 10 of the device's table
    } cases[] = {
        {"", 0, "Android", 800, 480, {341, 96}, {526, 52}, {501, 393}},
        {"iPhone3,1", 960, "iPhone", 960, 640, {429, 183}, {610, 143}, {587, 490}},
        {"iPod5,1", 1136, "iPod", 960, 640, {429, 183}, {610, 143}, {587, 490}},
        {"iPad2,1", 1024, "iPad", 1024, 768, {456, 218}, {648, 172}, {639, 590}},
        {"iPhone5,2", 1136, "iPhone5", 1136, 640, {509, 177}, {728, 145}, {714, 491}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        Harness h{{.model = c.model, .screenHeight = c.screenHeight, .scene = "map"}};
        ASSERT_EQ(h.settings().profile.device, c.device);
        EXPECT_EQ(h.settings().profile.dWidth, c.width);
        EXPECT_EQ(h.settings().profile.dHeight, c.height);
        // Rows are zero-based while races count from 1, so race 10 is table[9].
        const auto& table = tarvik::markerSpotsFor(c.device);
        for (int race = 1; race <= 10; ++race) {
            auto m = h.find("mapMarker" + std::to_string(race));
            ASSERT_TRUE(m) << race;
            EXPECT_EQ(m->x, table[race - 1].x) << race;
            EXPECT_EQ(m->y, table[race - 1].y) << race;
            EXPECT_EQ(m->xScale, 1.0);
        }
        // The loop above compares the markers with the game's own table and would pass even if
        // that table were changed. These three literal positions per device pin the table itself.
        for (auto [race, spot] : {std::pair{1, c.first}, {5, c.fifth}, {10, c.tenth}}) {
            auto m = h.find("mapMarker" + std::to_string(race));
            EXPECT_EQ(m->x, spot.x) << race;
            EXPECT_EQ(m->y, spot.y) << race;
        }
        // The map and the PDA frame fill the screen of the device.
        for (const char* name : {"mapImage", "mapFront"}) {
            auto b = h.find(name)->contentBounds();
            EXPECT_DOUBLE_EQ(b.width(), c.width) << name;
            EXPECT_DOUBLE_EQ(b.height(), c.height) << name;
        }
    }
}

TEST(MapMarkers, TheCityHasAMarkerOfItsOwn) {
    Harness h{{.scene = "map"}};
    for (int race = 1; race <= 10; ++race) {
        auto b = std::dynamic_pointer_cast<Button>(h.find("mapMarker" + std::to_string(race)));
        ASSERT_TRUE(b);
        const std::string want = race == 10 ? "gorvalebtn" : "levelbtn";
        EXPECT_EQ(b->defaultImage->path(), "media/menu/total/" + want + ".png") << race;
        EXPECT_EQ(b->overImage->path(), "media/menu/total/" + want + "_over.png") << race;
        EXPECT_EQ(b->disabledImage->path(), "media/menu/total/" + want + "_disabled.png") << race;
    }
}

// With 3 unlocked, races 1 to 3 show the default picture and 4 to 10 the disabled one, never both.
// An unset isDisabled counts as enabled.
TEST_F(MapFixture, MarkersAboveTheUnlockedRaceAreDisabled) {
    for (int unlocked : {1, 3, 10}) {
        SCOPED_TRACE(unlocked);
        enterWithUnlocked(unlocked);
        for (int race = 1; race <= 10; ++race) {
            auto m = marker(race);
            ASSERT_TRUE(m);
            const bool disabled = race > unlocked;
            EXPECT_EQ(m->isDisabled.value_or(false), disabled) << race;
            EXPECT_EQ(m->disabledImage->isVisible, disabled) << race;
            EXPECT_EQ(m->defaultImage->isVisible, !disabled) << race;
        }
    }
}

TEST_F(MapFixture, ADisabledMarkerClaimsTheTouchAndDoesNothing) {
    enterWithUnlocked(3);
    // A probe under the markers tells whether a touch got through.
    int reached = 0;
    // Returning true makes the map picture claim the touch, so the probe also hears its end.
    h.find("mapImage")->onTouch = [&](const engine::TouchEvent&) {
        ++reached;
        return true;
    };
    h.tap(40, 300);  // open map: the probe hears it
    // One tap is a touch that begins and ends, hence two calls. This also proves the probe works
    // before the zero below is relied on.
    ASSERT_EQ(reached, 2);
    reached = 0;
    // Race 2 is none of the tapped markers, so a marker that wrongly set its race would show.
    h.settings().currentRace = 2;
    const size_t before = taps();
    for (int race : {4, 7, 10}) tapMarker(race);
    h.runMs(200);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(taps(), before);
    EXPECT_EQ(h.settings().currentRace, 2);
    EXPECT_EQ(h.director().currentName(), "map");
    EXPECT_TRUE(marker(4)->disabledImage->isVisible);
}

TEST_F(MapFixture, AnUnlockedMarkerSetsTheRaceAndAsksForTheRaceScene) {
    for (int race : {1, 3, 10}) {
        SCOPED_TRACE(race);
        enterWithUnlocked(10);
        // Starts from a race other than the one tapped, otherwise a marker that sets nothing could
        // pass.
        h.settings().currentRace = race == 1 ? 5 : 1;
        const size_t before = taps();
        // Capturing begins just before the tap, so a message from entering the map cannot be
        // mistaken for the answer to it.
        testing::internal::CaptureStderr();
        tapMarker(race);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(h.settings().currentRace, race);
        EXPECT_EQ(taps(), before + 1);
        expectSwitchAskedFor(h, "play", err);
    }
}

TEST_F(MapFixture, AMarkerActsOnlyOnATouchThatEndsOnIt) {
    enterWithUnlocked(10);
    h.settings().currentRace = 1;
    auto c = h.centreOf(marker(6));
    h.touch(engine::TouchPhase::Began, c.x, c.y);
    h.runFrames(1);
    // The finger slides 200 units to the right and lifts there. Had the press alone counted,
    // currentRace would be 6.
    h.touch(engine::TouchPhase::Moved, c.x + 200, c.y);
    h.touch(engine::TouchPhase::Ended, c.x + 200, c.y);
    h.runFrames(2);
    EXPECT_EQ(h.settings().currentRace, 1);
    EXPECT_EQ(h.director().currentName(), "map");
}

// Does not wait first as the other tests do, since it needs the map while the loading overlay is
// still up.
TEST_F(MapFixture, TheLampTurnsGreenWhenTheMapIsReady) {
    auto green = h.find("lampGreen"), red = h.find("lampRed");
    ASSERT_TRUE(green && red);
    EXPECT_FALSE(green->isVisible);
    EXPECT_TRUE(red->isVisible);
    ASSERT_TRUE(h.find("loader"));
    // The PDA frame stays above the loading overlay.
    auto root = std::dynamic_pointer_cast<engine::Group>(h.find("map"));
    auto loader = h.find("loader");
    ASSERT_TRUE(root);
    EXPECT_EQ(loader->parent(), root.get());
    // A lower index in the group is drawn earlier, so the order from the bottom is map, loader,
    // PDA frame.
    EXPECT_LT(root->indexOf(h.find("mapLayer").get()), root->indexOf(loader.get()));
    EXPECT_LT(root->indexOf(loader.get()), root->indexOf(h.find("pdaLayer").get()));
    // Still red at 450 ms and green at 550 ms: the change falls between the two, which is why
    // other tests wait 600 ms.
    h.runMs(450);
    EXPECT_TRUE(red->isVisible);
    h.runMs(100);
    EXPECT_TRUE(green->isVisible);
    EXPECT_FALSE(red->isVisible);
    EXPECT_FALSE(h.find("loader"));
}

TEST_F(MapFixture, TheBackButtonShowsTheRedLampAndLeavesForTheBar100msLater) {
    h.runMs(600);
    const size_t before = taps();
    auto back = h.find("mapBack");
    ASSERT_TRUE(back);
    auto c = h.centreOf(back);
    h.touch(engine::TouchPhase::Began, c.x, c.y);
    h.runFrames(1);
    testing::internal::CaptureStderr();
    h.touch(engine::TouchPhase::Ended, c.x, c.y);
    // Sound and lamps are checked before another frame runs, so they must come from the release
    // itself and not from the delayed switch.
    EXPECT_EQ(taps(), before + 1);
    EXPECT_TRUE(h.find("lampRed")->isVisible);
    EXPECT_FALSE(h.find("lampGreen")->isVisible);
    h.runFrames(5);  // 83 ms
    EXPECT_EQ(h.director().currentName(), "map");
    h.runFrames(1);  // 100 ms
    const std::string err = testing::internal::GetCapturedStderr();
    expectSwitchAskedFor(h, "bar", err);
}

TEST_F(MapFixture, TheWayBackIsCancelledByAChosenRaceOrALeftSceneAndASecondPressAddsNothing) {
    auto pressBack = [&] {
        auto c = h.centreOf(h.find("mapBack"));
        h.tap(c.x, c.y);
    };
    // Pressed twice: one tap sound more, one switch to the bar.
    h.runMs(600);
    const size_t before = taps();
    pressBack();
    pressBack();
    EXPECT_EQ(taps(), before + 1);
    h.runMs(120);
    ASSERT_EQ(h.director().currentName(), "bar");
    // Keeps the address of the scene object. A second switch to the bar would put another object
    // in its place, which the name alone would not show.
    const auto* bar = h.director().currentScene();
    h.runMs(300);
    EXPECT_EQ(h.director().currentScene(), bar) << "the bar is not built a second time";

    // A race chosen within the delay: the race it is, and it stays.
    enterWithUnlocked(1);
    pressBack();
    tapMarker(1);
    // Three times the 100 ms delay, so a back timer still alive would have moved the game to the
    // bar by now.
    h.runMs(300);
    EXPECT_EQ(h.director().currentName(), "play");

    // The map left by other means within the delay: its timer goes with it.
    ASSERT_TRUE(h.director().changeScene("map"));
    h.runMs(600);
    pressBack();
    ASSERT_TRUE(h.director().changeScene("garage"));
    h.runMs(300);
    EXPECT_EQ(h.director().currentName(), "garage");
}
