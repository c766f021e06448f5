// The options screen and its slider `damper`: snapping, half steps, the knob that does
// not hold the finger, volumes heard and stored at once, and the language switch.
#include <gtest/gtest.h>

#include "core/director.h"
#include "core/functions.h"
#include "core/settings.h"
#include "menus/menu_test_support.h"
#include "scenes/damper.h"
#include "engine/display/text.h"
#include "support/device_profiles.h"

namespace {

using namespace tarvik::test;
using tarvik::Damper;
using tarvik::DamperPtr;

// Builds an event for calling `moveSlider` directly, with no hit test in between. The slider tests
// leave y at 0 although the slider stands at y = 50, so x alone decides the value.
engine::TouchEvent moveTo(double x, double y = 0, engine::TouchPhase phase = engine::TouchPhase::Moved) {
    engine::TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

// Sliders built by hand, outside the options screen, so that values, knob positions and reports
// can be checked without a scene or stored settings.
class DamperTest : public ::testing::Test {
protected:
    Harness h;
    // Values passed to `onChange` by the sliders from `make`, oldest first. Creation itself
    // reports, so a test clears this list after `make` before it counts.
    std::vector<double> reported;
    // With a width of 320 and 10 steps, a step is 32 pixels: value 5 puts the knob at 160 inside
    // the group, and the track runs from x to x + 320.
    DamperPtr make(double value = 5, double x = 100) {
        return tarvik::newDamper(h.engine(),
                                 {.value = value, .scale = 10, .x = x, .y = 50, .width = 320, .height = 63, .onChange = [this](double v) {
            reported.push_back(v);
        }});
    }
};

TEST_F(DamperTest, DefaultsAndTheFirstReport) {
    std::vector<double> seen;
    // Without arguments the width is 100 and the scale 10, giving a step of 10, so the default
    // value 5 places the knob at 5 * 10 = 50.
    auto d = tarvik::newDamper(h.engine(), {.onChange = [&](double v) { seen.push_back(v); }});
    EXPECT_DOUBLE_EQ(d->getValue(), 5);
    EXPECT_EQ(d->lscale, 10);
    EXPECT_DOUBLE_EQ(d->lw, 100);
    EXPECT_DOUBLE_EQ(d->lh, 0);
    EXPECT_EQ(d->step, 10);
    EXPECT_DOUBLE_EQ(d->x, 0);
    EXPECT_DOUBLE_EQ(d->slider->x, 50);
    EXPECT_EQ(seen, (std::vector<double>{5}));  // onChange runs once at creation
    EXPECT_EQ(d->slider->path(), "media/menu/total/slider.png");
    EXPECT_DOUBLE_EQ(d->slider->anchorX, 0.5);  // top centre
    EXPECT_DOUBLE_EQ(d->slider->anchorY, 0);
}

TEST_F(DamperTest, StepIsTheWholePartOfWidthOverSteps) {
    // The fraction is dropped, not rounded: 100/3 gives 33 and 50/7 gives 7. With 9/10 the step is
    // 0, so creating a slider and placing its knob must also work with a zero step.
    const std::tuple<double, int, int> cases[] = {{320, 10, 32}, {100, 3, 33}, {50, 7, 7}, {9, 10, 0}};
    for (const auto& [width, steps, want] : cases) {
        auto d = tarvik::newDamper(h.engine(), {.scale = steps, .width = width});
        EXPECT_EQ(d->step, want) << width << "/" << steps;
    }
}

TEST_F(DamperTest, SetValuePutsTheKnobOnItsStepAndReports) {
    auto d = make();
    reported.clear();
    d->setValue(7);
    EXPECT_DOUBLE_EQ(d->getValue(), 7);
    EXPECT_DOUBLE_EQ(d->slider->x, 7 * 32);
    d->setValue(0);
    EXPECT_DOUBLE_EQ(d->slider->x, 0);
    // One report per call, in call order, and 0 is reported like other values.
    EXPECT_EQ(reported, (std::vector<double>{7, 0}));
    // A volume of 0.3 read back as a step is 3, not 3.0000000000000004.
    auto fromVolume = make(0.3 * 10);
    // EXPECT_EQ compares exactly here. EXPECT_DOUBLE_EQ tolerates a few units in the last place
    // and would let a value slightly off 3 pass.
    EXPECT_EQ(fromVolume->getValue(), 3);
}

TEST_F(DamperTest, MovingSnapsHalfStepsUpAndFollowsWithinAStep) {
    auto d = make(5, 100);  // track from x = 100 to 420, 32 pixels a step
    struct Case {
        double touchX;
        double knobX;  // where the knob stands afterwards, inside the group
        double value;
        bool reports;
    };
    // The rows run in order on one slider, each starting from the state the row before left, so
    // they can't be reordered freely. 175.9 / 32 is about 5.497 and rounds to 5; it reports and
    // snaps to 160 because the row before left the value at 6. Straight after the first row it
    // would still be within step 5, and the knob would stay at 175.9 without a report.
    const Case cases[] = {
        {100 + 160, 160, 5, false},     // on its own step: nothing changes
        {100 + 170, 170, 5, false},     // follows the finger within the step
        {100 + 176, 192, 6, true},      // exactly half a step past 5: up to 6, snapped
        {100 + 175.9, 160, 5, true},    // just short of the half: back to 5, snapped
        {100, 0, 0, true},              // the left end, included
        {100 + 320, 320, 10, true},     // the right end, included
        {99, 0, 0, true},               // past an end: the knob holds at that end
        {421, 320, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touchX);
        // Emptied for each row, so the size below counts the reports of this one move.
        reported.clear();
        d->moveSlider(moveTo(c.touchX));
        EXPECT_DOUBLE_EQ(d->slider->x, c.knobX);
        EXPECT_DOUBLE_EQ(d->getValue(), c.value);
        EXPECT_EQ(reported.size(), c.reports ? 1u : 0u);
    }
}

TEST_F(DamperTest, OnlyMovesCount) {
    auto d = make(5, 100);
    reported.clear();
    for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended, engine::TouchPhase::Cancelled}) {
        // x = 100 is the left end of the track: taken as a move it would give value 0 and knob 0,
        // so the unchanged 5 and 160 show that the phase was ignored.
        d->moveSlider(moveTo(100, 0, phase));
        EXPECT_DOUBLE_EQ(d->getValue(), 5);
        EXPECT_DOUBLE_EQ(d->slider->x, 160);
    }
    EXPECT_TRUE(reported.empty());
}

// The options screen, reached from the main menu.
class OptionsTest : public ::testing::Test {
protected:
    // Each test starts half a second into the screen, with the settings of a new harness: English,
    // sound 1 and music 0.5.
    void SetUp() override {
        h.director().changeScene("options");
        h.runFrames(1);
        h.runMs(500);
    }
    // Looks the slider up anew on each call, so it also finds the one of a rebuilt screen. The
    // result is empty if the name is absent or is not a `Damper`; `drag` and `trackLeft` use it
    // unchecked and need a name that is on screen.
    DamperPtr slider(const std::string& name) { return std::dynamic_pointer_cast<Damper>(h.find(name)); }

    // Drags the knob of `name` to the track position `toX` (content x) in small moves
    // that keep the finger on the knob.
    void drag(const std::string& name, double toX) {
        auto d = slider(name);
        // The touch has to begin on the knob, wherever its current value has put it; y then stays
        // the same for the whole drag.
        auto knob = h.centreOf(d->slider);
        double x = knob.x;
        const double y = knob.y;
        h.touch(engine::TouchPhase::Began, x, y);
        h.runFrames(1);
        // Moves of at most 4 pixels, an eighth of a step, with the last one cut to end on `toX`.
        // From value 10 down to 0 that is 320 / 4 = 80 moves, passing through the values in
        // between, so `onChange` runs for those as well as for the final one.
        while (std::abs(x - toX) > 0.01) {
            x += std::clamp(toX - x, -4.0, 4.0);
            h.touch(engine::TouchPhase::Moved, x, y);
        }
        h.touch(engine::TouchPhase::Ended, x, y);
        h.runFrames(1);
    }

    // Content x of the slider's own origin, where the knob stands at value 0. Adding n * 32 gives
    // the position of step n.
    double trackLeft(const std::string& name) { return slider(name)->localToContent({0, 0}).x; }

    Harness h;
};

TEST_F(OptionsTest, TheScreenIsLaidOutForTheProfile) {
    auto& s = h.settings();
    // A count of exactly 1 catches a picture drawn twice as well as one that is absent.
    EXPECT_EQ(h.findImages(s.getImgPathTotal() + "menu/option.jpg").size(), 1u);
    EXPECT_EQ(h.findImages(s.getImgPath() + "menu/optiontext.png").size(), 1u);
    auto back = button(h, "back");
    ASSERT_TRUE(back);
    // Positions are divided by the profile's `wQ` and `hQ`, while sizes are not: the track stays
    // 320 by 63 and the language area 71 by 46.
    EXPECT_DOUBLE_EQ(back->x, 160 / s.profile.wQ);
    EXPECT_DOUBLE_EQ(back->y, 110 / s.profile.hQ);
    auto sound = slider("sound_slider");
    auto music = slider("music_slider");
    ASSERT_TRUE(sound && music);
    EXPECT_DOUBLE_EQ(sound->x, 400 / s.profile.wQ);
    EXPECT_DOUBLE_EQ(sound->y, 350 / s.profile.hQ);
    EXPECT_DOUBLE_EQ(music->y, 460 / s.profile.hQ);
    EXPECT_DOUBLE_EQ(sound->lw, 320);
    EXPECT_DOUBLE_EQ(sound->lh, 63);
    // Volumes run from 0 to 1 and sliders from 0 to 10, so the value is the stored volume times
    // ten.
    EXPECT_DOUBLE_EQ(sound->getValue(), 10);  // sound 1
    EXPECT_DOUBLE_EQ(music->getValue(), 5);   // music 0.5
    auto area = h.find("lng_rus");
    ASSERT_TRUE(area);
    EXPECT_DOUBLE_EQ(area->x, 256 / s.profile.wQ);
    EXPECT_DOUBLE_EQ(area->y, 248 / s.profile.hQ);
    EXPECT_DOUBLE_EQ(area->width(), 71);
    EXPECT_DOUBLE_EQ(area->height(), 46);
    // Fully transparent but still visible in the sense of `isVisible`, which is what lets it take
    // touches. The area of the current language is hidden through `isVisible` instead and takes
    // none.
    EXPECT_DOUBLE_EQ(area->alpha, 0);
    auto marker = h.find("lngbox_eng");
    ASSERT_TRUE(marker);
    EXPECT_DOUBLE_EQ(marker->x, 615 / s.profile.wQ);
    EXPECT_DOUBLE_EQ(marker->y, 270 / s.profile.hQ);
}

TEST_F(OptionsTest, OpeningReappliesBothVolumes) {
    auto& audio = recording(h);
    // The sound setting drives the master volume, and the music setting drives channel 1, where
    // the menu music plays.
    EXPECT_DOUBLE_EQ(audio.masterVolume(), 1);
    EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);
    ASSERT_NE(audio.playing(1), nullptr);
    EXPECT_EQ(audio.playing(1)->path, "media/sounds/menu.mp3");
}

TEST_F(OptionsTest, SoundAtTheLeftEndSilencesEffectsAtOnceAndIsStored) {
    drag("sound_slider", trackLeft("sound_slider"));
    auto& s = h.settings();
    // `game` holds the settings in memory; both it and the stored copy must have changed by the
    // end of the drag, with no separate save step.
    EXPECT_DOUBLE_EQ(s.store.game.sound, 0);
    EXPECT_DOUBLE_EQ(s.store.get().sound, 0);  // in the file
    EXPECT_DOUBLE_EQ(recording(h).masterVolume(), 0);
    EXPECT_DOUBLE_EQ(recording(h).volume(1), 0.5);  // music keeps its own level
    ASSERT_NE(recording(h).playing(1), nullptr);
    EXPECT_DOUBLE_EQ(recording(h).audibleVolume(1), 0.5) << "and is heard with the effects at 0";
    // The log keeps growing, so silence is shown by an unchanged count. With sound at 0 the effect
    // is not even started, rather than started at volume 0.
    const int before = taps(h);
    h.ctx().functions.playSound(h.ctx().functions.tapSound);
    EXPECT_EQ(taps(h), before);  // plays nothing
    // Raised again: heard again.
    drag("sound_slider", trackLeft("sound_slider") + 3 * 32);
    // 3 * 32 = 96 pixels from the left end is step 3, stored as 0.3.
    EXPECT_DOUBLE_EQ(s.store.get().sound, 0.3);
    EXPECT_DOUBLE_EQ(recording(h).masterVolume(), 0.3);
    h.ctx().functions.playSound(h.ctx().functions.tapSound);
    EXPECT_EQ(taps(h), before + 1);
}

TEST_F(OptionsTest, MusicAtZeroKeepsTheStreamRunningSilently) {
    auto& audio = recording(h);
    // Marks where the log ends now; the loop at the end looks just at later entries, so the first
    // start of the menu music does not count as a restart.
    const auto plays = audio.log().size();
    const auto* music = audio.playing(1);
    ASSERT_NE(music, nullptr);
    drag("music_slider", trackLeft("music_slider"));
    EXPECT_DOUBLE_EQ(h.settings().store.get().music, 0);
    EXPECT_DOUBLE_EQ(audio.volume(1), 0);
    EXPECT_EQ(audio.playing(1), music);  // still the same stream
    drag("music_slider", trackLeft("music_slider") + 8 * 32);
    EXPECT_DOUBLE_EQ(h.settings().store.get().music, 0.8);
    EXPECT_DOUBLE_EQ(audio.volume(1), 0.8);
    EXPECT_EQ(audio.playing(1), music);  // audible again, not restarted
    for (size_t i = plays; i < audio.log().size(); ++i) EXPECT_NE(audio.log()[i].path, "media/sounds/menu.mp3");
}

TEST_F(OptionsTest, RaisingMusicFromSilenceStartsTheMenuMusic) {
    // Lowered to 0 before the music is stopped, so that the second drag is a true rise from
    // silence with channel 1 empty.
    drag("music_slider", trackLeft("music_slider"));
    auto& fn = h.ctx().functions;
    fn.stopMusic();  // as when the game started with music off: nothing plays
    ASSERT_FALSE(recording(h).isChannelPlaying(1));
    drag("music_slider", trackLeft("music_slider") + 2 * 32);
    const auto* music = recording(h).playing(1);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->path, "media/sounds/menu.mp3");
    EXPECT_EQ(music->loops, -1);
}

TEST_F(OptionsTest, TheFingerThatTookTheKnobKeepsItHoweverFastItMoves) {
    auto d = slider("sound_slider");
    auto knob = h.centreOf(d->slider);
    const double left = trackLeft("sound_slider");
    h.touch(engine::TouchPhase::Began, knob.x, knob.y);
    h.runFrames(1);
    // One fast move far off the knob (and below it): the knob is still under the finger.
    h.touch(engine::TouchPhase::Moved, left + 2 * 32, knob.y + 120);
    // Checked without running a frame: a move takes effect as soon as the touch is delivered.
    EXPECT_DOUBLE_EQ(d->getValue(), 2);
    h.touch(engine::TouchPhase::Moved, left + 900, knob.y - 200);  // past the right end
    EXPECT_DOUBLE_EQ(d->getValue(), 10);
    // The same touch comes back from beyond the end, and the knob follows it again to 4 * 32 =
    // 128, value 4.
    h.touch(engine::TouchPhase::Moved, left + 4 * 32, knob.y);
    h.touch(engine::TouchPhase::Ended, left + 4 * 32, knob.y);
    h.runFrames(1);
    EXPECT_DOUBLE_EQ(d->getValue(), 4);
    EXPECT_DOUBLE_EQ(h.settings().store.get().sound, 0.4);
    // Lifted: a later finger elsewhere moves nothing.
    h.touch(engine::TouchPhase::Moved, left + 9 * 32, knob.y + 150);
    // A slider still holding the finger would read 9 here.
    EXPECT_DOUBLE_EQ(d->getValue(), 4);
}

TEST_F(OptionsTest, ATapOnTheTrackMovesTheKnobThere) {
    auto d = slider("music_slider");
    const double left = trackLeft("music_slider");
    const double y = h.centreOf(d->slider).y;
    // 8 * 32 + 5 = 261 pixels, and 261 / 32 is about 8.16, so the value is 8. As it changes from
    // 5, the knob snaps to 256 instead of standing under the finger at 261.
    h.tap(left + 8 * 32 + 5, y);
    EXPECT_DOUBLE_EQ(d->getValue(), 8);
    EXPECT_DOUBLE_EQ(d->slider->x, 8 * 32);
    EXPECT_DOUBLE_EQ(h.settings().store.get().music, 0.8);
    h.tap(left + 1, y);
    EXPECT_DOUBLE_EQ(d->getValue(), 0);
}

TEST_F(OptionsTest, ChoosingRussianStoresItAndRebuildsTheScreen) {
    auto& s = h.settings();
    ASSERT_EQ(s.store.game.lng, "eng");
    // The two kinds of object are opposites: the marker shows for the current language, while the
    // touch area is active for the other one.
    EXPECT_TRUE(h.find("lngbox_eng")->isVisible);
    EXPECT_FALSE(h.find("lngbox_rus")->isVisible);
    EXPECT_FALSE(h.find("lng_eng")->isVisible);
    EXPECT_TRUE(h.find("lng_rus")->isVisible);
    // Holding this pointer keeps the old screen's object alive after the rebuild, so it can be
    // compared with the new root and asked whether it was removed.
    auto oldRoot = h.director().currentView;
    const int before = taps(h);
    ASSERT_TRUE(h.tapObject("lng_rus"));
    // A scene change asked for inside a touch handler is carried out on the next frame, so the new
    // screen exists after this.
    h.runFrames(1);
    EXPECT_EQ(s.store.get().lng, "rus");
    EXPECT_EQ(taps(h), before + 1);
    EXPECT_EQ(h.director().currentName(), "options");
    EXPECT_NE(h.director().currentView, oldRoot);
    EXPECT_TRUE(oldRoot->isRemoved());
    EXPECT_EQ(h.findImages("media/Android/rus/menu/optiontext.png").size(), 1u);
    EXPECT_TRUE(h.findImages("media/Android/eng/menu/optiontext.png").empty());
    EXPECT_TRUE(h.find("lngbox_rus")->isVisible);
    EXPECT_FALSE(h.find("lngbox_eng")->isVisible);
}

TEST_F(OptionsTest, TouchingTheCurrentLanguageDoesNothing) {
    auto root = h.director().currentView;
    auto area = h.find("lng_eng");
    // Its place on screen: the hidden area takes no touch.
    const double x = area->x + 35, y = area->y + 23;
    const int before = taps(h);
    h.tap(x, y);
    h.runFrames(1);
    EXPECT_EQ(h.settings().store.game.lng, "eng");
    // The same root object means the screen was not rebuilt.
    EXPECT_EQ(h.director().currentView, root);
    EXPECT_EQ(taps(h), before);
}

TEST_F(OptionsTest, ChoosingEnglishOnARussianScreenShowsEnglishCaptions) {
    // Storing the language does not redraw a screen that is already built; the scene change after
    // it does.
    h.settings().store.setLang("rus");
    h.director().changeScene("options");
    h.runFrames(1);
    ASSERT_EQ(h.findImages("media/Android/rus/menu/optiontext.png").size(), 1u);
    ASSERT_TRUE(h.tapObject("lng_eng"));
    h.runFrames(1);
    EXPECT_EQ(h.settings().store.get().lng, "eng");
    EXPECT_EQ(h.findImages("media/Android/eng/menu/optiontext.png").size(), 1u);
    // Every later screen follows: the menu's captions and the loading caption.
    h.runMs(600);
    ASSERT_TRUE(h.tapObject("back"));
    h.runFrames(1);
    EXPECT_EQ(h.director().currentName(), "mainmenu");
    EXPECT_EQ(h.findImages("media/Android/eng/menu/menutext.png").size(), 1u);
    // The loading caption has to be looked for right after the change, while the menu is still in
    // its loading pause.
    EXPECT_EQ(h.findImages("media/menu/eng/load.png").size(), 1u);
    EXPECT_TRUE(h.findImages("media/menu/rus/load.png").empty());
}

TEST_F(OptionsTest, BackReturnsToTheMenuWithATap) {
    const int before = taps(h);
    ASSERT_TRUE(h.tapObject("back"));
    h.runFrames(1);
    EXPECT_EQ(h.director().currentName(), "mainmenu");
    EXPECT_EQ(taps(h), before + 1);
}

// The ghost plate holds its caption, on and off, in both languages, on every profile: the
// plate grows with the caption rather than letting it run past its edges.
TEST(OptionsGhostPlate, HoldsItsCaptionOnEveryProfileInBothLanguages) {
    for (const auto& profile : kDeviceProfiles) {
        for (const char* lng : {"eng", "rus"}) {
            // The harness opens the options before the language is set, so the scene is changed to
            // itself to build the plate with captions in `lng`.
            Harness h(onDevice(profile, "options"));
            h.settings().store.setLang(lng);
            h.director().changeScene("options");
            h.runMs(600);
            // The first round checks the caption the screen opens with, and the tap at its end
            // switches to the other one for the second round.
            for (int press = 0; press < 2; ++press) {
                // Plate and label are looked up again in each round, so the bounds belong to the
                // objects on screen after the tap.
                auto plate = h.find("ghost_toggle");
                auto label = std::dynamic_pointer_cast<engine::Text>(h.find("ghost_text"));
                ASSERT_TRUE(plate && label);
                const auto p = plate->contentBounds(), t = label->contentBounds();
                SCOPED_TRACE(std::string(profile.device) + " " + lng + " \"" + label->text() + "\"");
                // At least 6 units must stay free on the left and on the right; vertically the
                // text may reach the plate's edges but not cross them.
                EXPECT_GE(t.xMin - p.xMin, 6.0);
                EXPECT_GE(p.xMax - t.xMax, 6.0);
                EXPECT_GE(t.yMin, p.yMin);
                EXPECT_LE(t.yMax, p.yMax);
                EXPECT_LE(p.xMax, h.settings().profile.dWidth) << "the plate stays on the screen";
                ASSERT_TRUE(h.tapObject("ghost_toggle"));  // the other caption ("off" is longer)
                h.runFrames(1);
            }
        }
    }
}

} // namespace
