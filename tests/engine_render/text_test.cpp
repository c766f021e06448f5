// Bold text through SDL_ttf: sizes, Cyrillic, wrapping and alignment.
#include "engine_render/render_fixture.h"

namespace engine::test {
namespace {

// The text is opaque white, so the pixel checks in this file can judge ink by the red channel
// alone.
TextStyle style(int size, int wrap = 0, TextAlign align = TextAlign::Left) { return TextStyle{size, {1, 1, 1, 1}, wrap, align}; }

// Leftmost and rightmost columns with ink in rows [y0, y1) of the frame.
std::pair<int, int> inkColumns(const HeadlessScene& scene, int y0, int y1) {
    // Both stay -1 when the rows hold no ink, so a blank frame fails a lower bound on the left
    // column instead of passing unnoticed.
    int left = -1, right = -1;
    for (int x = 0; x < scene.frame()->w; ++x)
        for (int y = y0; y < y1; ++y)
            if (scene.at(x, y).r > 128) {
                // Columns are visited in rising order, so left is set once, at the first column
                // with ink, while right moves on with each later one.
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

TEST(Text, WidthGrowsWithTheTextInBothAlphabets) {
    HeadlessScene scene;
    auto& r = scene.platform->renderer();
    struct Pair {
        const char *shorter, *longer;
    };
    for (const Pair p : {Pair{"Go", "Go further"}, Pair{"Да", "Дальше едем"}}) {
        auto shorter = r.renderText(p.shorter, style(20));
        auto longer = r.renderText(p.longer, style(20));
        ASSERT_TRUE(shorter && longer);
        EXPECT_GT(shorter->width(), 10) << p.shorter;
        EXPECT_GT(longer->width(), shorter->width() * 3) << p.longer;
        EXPECT_GE(shorter->height(), 20);
    }
    EXPECT_GT(r.renderText("Go", style(40))->width(), r.renderText("Go", style(20))->width() * 3 / 2);
    // The result is dereferenced at once, so empty text must still give an object, of width 0, and
    // not a null pointer.
    EXPECT_EQ(r.renderText("", style(20))->width(), 0);
}

TEST(Text, CyrillicDrawsInkAsLatinDoes) {
    // A font without the glyphs would draw empty boxes or nothing: compare the ink.
    HeadlessScene scene(300, 100);
    // Each word has its own half of the 100 rows, so its ink can be counted by rows alone.
    auto latin = scene.display->newText(&scene.display->stage(), "Tarvik", 150, 25, style(30));
    auto cyrillic = scene.display->newText(&scene.display->stage(), "Тарвик", 150, 75, style(30));
    scene.draw();
    auto ink = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 300; ++x) n += scene.at(x, y).r > 128;
        return n;
    };
    const int latinInk = ink(0, 50), cyrillicInk = ink(50, 100);
    // This floor gives the ratios below their meaning: with a single pixel of ink in each word,
    // both would pass.
    EXPECT_GT(latinInk, 200);
    EXPECT_GT(cyrillicInk, latinInk / 2);
    EXPECT_LT(cyrillicInk, latinInk * 2);
    EXPECT_NEAR(cyrillic->width(), latin->width(), latin->width() / 3);
}

TEST(Text, WrappedTextIsABoxOfTheWrapWidthWithSeveralLines) {
    HeadlessScene scene;
    auto& r = scene.platform->renderer();
    auto line = r.renderText("words", style(16));
    auto wrapped = r.renderText("many words that cannot fit on one short line", style(16, 120));
    ASSERT_TRUE(line && wrapped);
    EXPECT_EQ(wrapped->width(), 120);
    EXPECT_GE(wrapped->height(), 3 * line->height() - 4);
    // No wrap width is given here, so only the newline can break the text.
    auto newlines = r.renderText("one\ntwo", style(16));
    EXPECT_GE(newlines->height(), 2 * line->height() - 2);
}

struct AlignCase {
    TextAlign align;
    int minLeft, maxLeft;  // where the ink of a short line starts in a 180 wide box at x 10
    const char* name;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AlignCase.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class WrappedAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(WrappedAlign, ShortLineSitsInsideTheBoxAsAligned) {
    const AlignCase c = GetParam();
    HeadlessScene scene;
    auto t = scene.display->newText(&scene.display->stage(), "Hi", 10, 50, style(20, 180, c.align));
    // With the anchor at the left edge, x 10 is where the box begins and it covers columns 10 to
    // 190.
    t->anchorX = 0;
    scene.draw();
    auto [left, right] = inkColumns(scene, 30, 70);
    EXPECT_GE(left, c.minLeft);
    EXPECT_LE(left, c.maxLeft);
    EXPECT_LT(right, 190);
}

// The box runs from 10 to 190 with its middle at 100. Centred ink starting at 85 to 95 is thus
// about 10 to 30 wide, and right-aligned ink of 15 to 30 starts at 160 to 175.
INSTANTIATE_TEST_SUITE_P(Aligns, WrappedAlign,
                         ::testing::Values(AlignCase{TextAlign::Left, 10, 14, "Left"}, AlignCase{TextAlign::Center, 85, 95, "Center"},
                                           AlignCase{TextAlign::Right, 160, 175, "Right"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine::test
