// The main menu through the headless game: its buttons and their disabled looks, the
// new game, the drifting sky, the music, and what it does when the device is offline.
#include <gtest/gtest.h>

#include "core/director.h"
#include "core/settings.h"
#include "menus/menu_test_support.h"
#include "scenes/banners.h"

namespace {

using namespace tarvik::test;

// Runs the main menu in a headless game that opens on it with a new save, and checks what taps and
// passing frames do. Tests tap through the harness, run a frame so that a scene change asked for
// by a button takes place, and then read the director, the save or the recorded sounds.
// changeScene builds a new menu, so objects are looked up again after it, and changes to the save
// show only then. taps() counts from the start of the harness, so later checks compare it with a
// count taken before.
class MainMenuTest : public ::testing::Test {
protected:
    Harness h;
};

TEST_F(MainMenuTest, OpensWithTheMenuMusicAndItsPictures) {
    EXPECT_EQ(h.director().currentName(), "mainmenu");
    const auto* music = recording(h).playing(1);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->path, "media/sounds/menu.mp3");
    EXPECT_EQ(music->loops, -1);
    auto& s = h.settings();
    // Both layers must fill the screen and share its centre, or the captions would slip against
    // the picture below them.
    for (const std::string& path : {s.getImgPathTotal() + "menu/menu.png", s.getImgPath() + "menu/menutext.png"}) {
        SCOPED_TRACE(path);
        auto images = h.findImages(path);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_DOUBLE_EQ(images[0]->width(), s.profile.dWidth);
        EXPECT_DOUBLE_EQ(images[0]->height(), s.profile.dHeight);
        EXPECT_DOUBLE_EQ(h.centreOf(images[0]).x, s.profile.dWidth / 2);
        EXPECT_DOUBLE_EQ(h.centreOf(images[0]).y, s.profile.dHeight / 2);
    }
    // The loading overlay covers the menu for 500 ms.
    EXPECT_TRUE(h.find("loader"));
    h.runMs(500);
    EXPECT_FALSE(h.find("loader"));
}

TEST_F(MainMenuTest, ButtonsStandWhereTheLayoutPutsThem) {
    auto& s = h.settings();
    struct Case {
        const char* name;
        double x, y;
        bool hasDisabledLook;
    };
    const Case cases[] = {{"newgame", 700, 70, false},
                          {"continue", 710, 195, true},
                          {"options", 700, 320, true},
                          {"about", 660, 450, false},
                          {"board", 710, 573, true}};
    // The table's numbers are divided by the profile's wQ and hQ before they are compared, so the
    // same table serves whatever profile the harness picks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(h, c.name);
        ASSERT_TRUE(b);
        EXPECT_DOUBLE_EQ(b->x, c.x / s.profile.wQ);
        EXPECT_DOUBLE_EQ(b->y, c.y / s.profile.hQ);
        EXPECT_EQ(b->defaultImage->path(), "media/menu/total/button.png");
        ASSERT_TRUE(b->overImage);
        EXPECT_EQ(b->overImage->path(), "media/menu/total/button_over.png");
        EXPECT_EQ(b->disabledImage != nullptr, c.hasDisabledLook);
        if (c.hasDisabledLook) {
            EXPECT_EQ(b->disabledImage->path(), "media/menu/total/button_disabled.png");
        }
    }
}

TEST_F(MainMenuTest, ContinueIsDisabledUntilTheFirstNewGame) {
    // start is -1 in a save with no game begun and becomes 1 with a new game; the continue button
    // follows it.
    ASSERT_EQ(h.settings().store.game.start, -1);
    auto cont = button(h, "continue");
    ASSERT_TRUE(cont);
    // The flag is optional, and each check falls back to the failing answer: false here, true in
    // the loop below, so a flag that was not set cannot pass.
    EXPECT_TRUE(cont->isDisabled.value_or(false));
    EXPECT_TRUE(cont->disabledImage->isVisible);
    EXPECT_FALSE(cont->defaultImage->isVisible);
    // A disabled button ignores touches: no sound, no switch.
    ASSERT_TRUE(h.tapObject("continue"));
    // The true result above only says that the tap was delivered; the button itself must ignore
    // it.
    h.runFrames(1);
    EXPECT_EQ(h.director().currentName(), "mainmenu");
    EXPECT_EQ(taps(h), 0);

    ASSERT_TRUE(h.tapObject("newgame"));
    h.runFrames(1);
    EXPECT_EQ(h.director().currentName(), "intro");
    EXPECT_EQ(h.settings().store.game.start, 1);

    // Enabled for good: after returning, and after further new games.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        h.director().changeScene("mainmenu");
        h.runFrames(1);
        cont = button(h, "continue");
        ASSERT_TRUE(cont);
        EXPECT_FALSE(cont->isDisabled.value_or(true));
        EXPECT_TRUE(cont->defaultImage->isVisible);
        EXPECT_FALSE(cont->disabledImage->isVisible);
        ASSERT_TRUE(h.tapObject("newgame"));
        h.runFrames(1);
    }
    h.director().changeScene("mainmenu");
    h.runFrames(1);
    const int before = taps(h);
    ASSERT_TRUE(h.tapObject("continue"));
    h.runFrames(1);
    EXPECT_EQ(h.director().currentName(), "bar");
    EXPECT_EQ(taps(h), before + 1);
}

TEST_F(MainMenuTest, NewGameResetsTheSaveWithoutAskingAndPlaysTheIntro) {
    auto& s = h.settings();
    s.store.changeMoney(250);
    s.store.setQuest(3);
    s.store.setDialogIdx("idx40");
    s.store.setLang("rus");
    ASSERT_TRUE(h.tapObject("newgame"));
    h.runFrames(1);
    EXPECT_EQ(h.director().currentName(), "intro");
    EXPECT_EQ(taps(h), 1);
    // get() reads back the stored save, so this also catches a reset that changed only the game in
    // memory.
    const auto stored = s.store.get();
    EXPECT_EQ(stored.start, 1);
    EXPECT_EQ(stored.quest, -1);
    EXPECT_EQ(stored.dialog, "idx1");
    EXPECT_EQ(stored.money, 100);
    EXPECT_EQ(stored.lng, "rus");  // the player's settings stay
}

TEST_F(MainMenuTest, EachButtonLeadsToItsScreenWithATap) {
    h.settings().store.resetGame();  // so that continue is enabled on the next build
    const std::pair<const char*, const char*> cases[] = {
        {"options", "options"}, {"about", "about"}, {"continue", "bar"}, {"newgame", "intro"}};
    for (const auto& [name, scene] : cases) {
        SCOPED_TRACE(name);
        h.director().changeScene("mainmenu");
        h.runFrames(1);
        const int before = taps(h);
        ASSERT_TRUE(h.tapObject(name));
        h.runFrames(1);
        EXPECT_EQ(h.director().currentName(), scene);
        EXPECT_EQ(taps(h), before + 1);
    }
}

TEST_F(MainMenuTest, AButtonActsOnlyOnATouchThatEndsOnIt) {
    auto about = button(h, "about");
    ASSERT_TRUE(about);
    const auto c = h.centreOf(about);
    h.touch(engine::TouchPhase::Began, c.x, c.y);
    // The frame lets the button take the press before the finger leaves it; (5, 5) is far outside
    // the button, so the lift there must not act.
    h.runFrames(1);
    h.touch(engine::TouchPhase::Moved, 5, 5);
    h.touch(engine::TouchPhase::Ended, 5, 5);
    h.runFrames(1);
    EXPECT_EQ(h.director().currentName(), "mainmenu");
    EXPECT_EQ(taps(h), 0);
}

TEST_F(MainMenuTest, TheSkyWrapsIntoAnEndlessBand) {
    // A fresh build: the copies stand at 0 and 2721.
    h.director().changeScene("mainmenu");
    auto sky1 = h.find("sky1");
    auto sky2 = h.find("sky2");
    ASSERT_TRUE(sky1 && sky2);
    EXPECT_DOUBLE_EQ(sky1->x, 0);
    EXPECT_DOUBLE_EQ(sky2->x, 2721);
    EXPECT_DOUBLE_EQ(sky1->width(), 2721);
    EXPECT_DOUBLE_EQ(sky1->height(), 640);
    const double w = h.settings().profile.dWidth;
    // The sky moves one pixel a frame, so 3 * 2721 frames see three wraps, of sky1, sky2 and sky1
    // again, and ten more show that the band goes on.
    for (int frame = 1; frame <= 3 * 2721 + 10; ++frame) {
        h.runFrames(1);
        // The copy further left sets both limits. Just before a wrap, at frame 2720, it stands at
        // -2720 and the band ends at -2720 + 5442 = 2722, the tightest moment for covering the
        // screen width.
        const double left = std::min(sky1->x, sky2->x);
        // Side by side, and together they always cover the screen.
        ASSERT_DOUBLE_EQ(std::abs(sky1->x - sky2->x), 2721) << "frame " << frame;
        ASSERT_LE(left, 0) << "frame " << frame;
        ASSERT_GE(left + 2 * 2721, w) << "frame " << frame;
        if (frame == 2720) {
            EXPECT_DOUBLE_EQ(sky1->x, -2720);
        }
        // One pixel further sky1 would stand at -2721 with its right edge at 0, fully out of view,
        // so it jumps by 2 * 2721 to 2721 while sky2 reaches 0.
        if (frame == 2721) {
            EXPECT_DOUBLE_EQ(sky1->x, 2721);  // back at the right edge of the second copy
            EXPECT_DOUBLE_EQ(sky2->x, 0);
        }
    }
}

TEST_F(MainMenuTest, LeavingStopsTheSky) {
    h.director().changeScene("mainmenu");
    // The shared pointer keeps the picture readable after its scene is gone, so a sky still moving
    // would show in x.
    auto sky1 = h.find("sky1");
    h.runFrames(10);
    ASSERT_DOUBLE_EQ(sky1->x, -10);
    h.director().changeScene("about");
    h.runFrames(10);
    EXPECT_DOUBLE_EQ(sky1->x, -10);
    EXPECT_TRUE(sky1->isRemoved());
}

TEST_F(MainMenuTest, OfflineTheBoardAsksForAConnectionEveryTime) {
    auto& banner = h.ctx().banners->bottomBanner;
    EXPECT_FALSE(banner.isShowBanner);
    EXPECT_FALSE(h.ctx().banners->webViews.isOpen());
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        const int before = taps(h);
        ASSERT_TRUE(h.tapObject("board"));
        // No frame is run first: the sound and the alert come from the touch handler itself,
        // unlike a scene change.
        EXPECT_EQ(taps(h), before + 1);
        ASSERT_TRUE(h.engine().alerts().isShowing());
        EXPECT_EQ(h.engine().alerts().texts(), (std::vector<std::string>{"Tarvik", "Connect to Internet.", "OK"}));
        EXPECT_FALSE(h.ctx().banners->webViews.isOpen());
        // OK only closes the alert.
        ASSERT_TRUE(h.tapObject("alert_button_1"));
        EXPECT_FALSE(h.engine().alerts().isShowing());
        EXPECT_EQ(h.director().currentName(), "mainmenu");
    }
}

TEST_F(MainMenuTest, TheAlertTextStaysTheSameInRussian) {
    h.settings().store.setLang("rus");
    // The menu must be rebuilt before the press, or the board button tested would still belong to
    // the English screen.
    h.director().changeScene("mainmenu");
    h.runFrames(1);
    ASSERT_TRUE(h.tapObject("board"));
    EXPECT_EQ(h.engine().alerts().texts(), (std::vector<std::string>{"Tarvik", "Connect to Internet.", "OK"}));
}

} // namespace
