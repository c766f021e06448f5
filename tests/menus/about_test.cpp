// The about screen: one picture for every platform, the back caption in the saved
// language, and the back button in the top-left corner.
#include <gtest/gtest.h>

#include "core/corner_button.h"
#include "core/director.h"
#include "core/settings.h"
#include "menus/menu_test_support.h"

namespace {

using namespace tarvik::test;

TEST(About, ShowsThePictureAndTheCaptionOfTheLanguage) {
    for (const char* lng : {"eng", "rus"}) {
        SCOPED_TRACE(lng);
        Harness h;
        h.settings().store.setLang(lng);
        ASSERT_TRUE(h.tapObject("about"));
        h.runFrames(1);
        ASSERT_EQ(h.director().currentName(), "about");
        auto& s = h.settings();
        auto pictures = h.findImages("media/menu/total/about.jpg");
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_DOUBLE_EQ(pictures[0]->width(), s.profile.dWidth);
        EXPECT_DOUBLE_EQ(pictures[0]->height(), s.profile.dHeight);
        auto caption = h.findImages(std::string("media/menu/") + lng + "/backtext.png");
        ASSERT_EQ(caption.size(), 1u);
        // The plate sits in the top-left corner, a margin inside, with the button on it.
        const auto b = caption[0]->contentBounds();
        EXPECT_DOUBLE_EQ(b.xMin, tarvik::kCornerMargin);
        EXPECT_DOUBLE_EQ(b.yMin, tarvik::kCornerMargin);
        auto back = button(h, "back");
        ASSERT_TRUE(back);
        EXPECT_DOUBLE_EQ(back->x, (b.xMin + b.xMax) / 2);
        EXPECT_DOUBLE_EQ(back->y, (b.yMin + b.yMax) / 2);
    }
}

TEST(About, BackReturnsToTheMenu) {
    Harness h;
    h.director().changeScene("about");
    h.runMs(500);
    EXPECT_FALSE(h.find("loader"));
    ASSERT_TRUE(h.tapObject("back"));
    h.runFrames(1);
    EXPECT_EQ(h.director().currentName(), "mainmenu");
    EXPECT_EQ(taps(h), 1);
}

} // namespace
