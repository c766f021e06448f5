// Laying pages out: wrapping at the width, breaks, pictures that shrink to fit, link
// areas and centred lines, with a measure of 10 pixels per character.
#include <gtest/gtest.h>

#include "engine/web/page_layout.h"

namespace {

using engine::LayoutBox;
using engine::LayoutMeasure;
using engine::Page;
using engine::PageItem;
using Kind = engine::PageItem::Kind;

LayoutMeasure tenPerCharacter(std::vector<engine::Point> pictures = {}) {
    LayoutMeasure m;
    m.textWidth = [](const std::string& t, int) { return 10.0 * static_cast<double>(t.size()); };
    m.lineHeight = [](int size) { return static_cast<double>(size); };
    m.imageSize = [pictures](size_t i) { return i < pictures.size() ? pictures[i] : engine::Point{0, 0}; };
    return m;
}

PageItem text(std::string t, std::string href = {}) {
    PageItem it;
    it.text = std::move(t);
    it.href = std::move(href);
    return it;
}

std::vector<std::string> lines(const engine::PageLayout& l) {
    std::vector<std::string> out;
    for (const auto& t : l.texts) out.push_back(t.text + "@" + std::to_string(static_cast<int>(t.x)) + "," +
                                                std::to_string(static_cast<int>(t.y)));
    return out;
}

TEST(PageLayout, WordsWrapAtTheWidth) {
    Page p;
    p.items = {text("aaa bbb ccc dddd")};
    // 100 wide, padding 10: 80 pixels a line, so "aaa bbb" (70) fits and "ccc dddd" (80) fits.
    auto l = engine::layoutPage(p, LayoutBox{100, 200, 10, 16}, tenPerCharacter());
    EXPECT_EQ(lines(l), (std::vector<std::string>{"aaa bbb@10,10", "ccc dddd@10,26"}));
    EXPECT_DOUBLE_EQ(l.height, 10 + 32 + 10);
}

TEST(PageLayout, AWordWiderThanALineIsCut) {
    Page p;
    p.items = {text("abcdefghijkl")};
    auto l = engine::layoutPage(p, LayoutBox{100, 200, 10, 16}, tenPerCharacter());
    EXPECT_EQ(lines(l), (std::vector<std::string>{"abcdefgh@10,10", "ijkl@10,26"}));
}

TEST(PageLayout, BreaksStartLinesAndTwoBreaksLeaveAnEmptyOne) {
    Page p;
    p.items = {text("a"), {Kind::Break}, text("b"), {Kind::Break}, {Kind::Break}, text("c")};
    auto l = engine::layoutPage(p, LayoutBox{200, 200, 0, 10}, tenPerCharacter());
    EXPECT_EQ(lines(l), (std::vector<std::string>{"a@0,0", "b@0,10", "c@0,30"}));
}

TEST(PageLayout, HeadingsAreLarger) {
    Page p;
    PageItem h = text("Big");
    h.heading = 1;
    p.items = {h, {Kind::Break}, text("small")};
    auto l = engine::layoutPage(p, LayoutBox{400, 200, 0, 10}, tenPerCharacter());
    ASSERT_EQ(l.texts.size(), 2u);
    EXPECT_EQ(l.texts[0].fontSize, engine::headingFontSize(10, 1));
    EXPECT_GT(l.texts[0].fontSize, 10);
    EXPECT_DOUBLE_EQ(l.texts[1].y, l.texts[0].fontSize);
}

TEST(PageLayout, PicturesShrinkToFitTheRectangleKeepingTheirShape) {
    struct Case {
        engine::Point natural;
        int widthAttr, heightAttr;
        double boxW, boxH;
        double wantW, wantH;
    };
    const Case cases[] = {
        {{320, 50}, 0, 0, 400, 100, 320, 50},   // fits as it is
        {{320, 50}, 0, 0, 160, 100, 160, 25},   // too wide: half size
        {{320, 50}, 0, 0, 213, 30, 192, 30},    // a banner strip: the height decides
        {{100, 100}, 50, 0, 400, 400, 50, 50},  // a width attribute keeps the shape
        {{100, 50}, 0, 25, 400, 400, 50, 25},   // so does a height attribute
        {{10, 10}, 40, 20, 400, 400, 40, 20},   // both attributes win
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxW);
        Page p;
        PageItem img;
        img.kind = Kind::Image;
        img.src = "a.png";
        img.width = c.widthAttr;
        img.height = c.heightAttr;
        p.items = {img};
        auto l = engine::layoutPage(p, LayoutBox{c.boxW, c.boxH, 0, 10}, tenPerCharacter({c.natural}));
        ASSERT_EQ(l.images.size(), 1u);
        EXPECT_NEAR(l.images[0].w, c.wantW, 1e-9);
        EXPECT_NEAR(l.images[0].h, c.wantH, 1e-9);
    }
}

TEST(PageLayout, APictureThatCouldNotLoadTakesNoPlace) {
    Page p;
    PageItem img;
    img.kind = Kind::Image;
    p.items = {img, text("after")};
    auto l = engine::layoutPage(p, LayoutBox{400, 400, 0, 10}, tenPerCharacter());
    EXPECT_TRUE(l.images.empty());
    EXPECT_EQ(lines(l), (std::vector<std::string>{"after@0,0"}));
}

TEST(PageLayout, LinksGetTheAreasOfTheirWordsAndPictures) {
    Page p;
    PageItem img;
    img.kind = Kind::Image;
    img.href = "pic.php";
    p.items = {text("see "), text("next page", "next.php"), {Kind::Break}, img, text(" and "),
               text("next", "next.php")};
    auto l = engine::layoutPage(p, LayoutBox{400, 400, 0, 10}, tenPerCharacter({{}, {}, {}, {40, 20}}));
    ASSERT_EQ(l.links.size(), 2u);
    EXPECT_EQ(l.links[0].href, "next.php");
    ASSERT_EQ(l.links[0].boxes.size(), 2u);
    // "see " then a blank: the link starts after "see" and its blank.
    EXPECT_DOUBLE_EQ(l.links[0].boxes[0].xMin, 40);
    EXPECT_DOUBLE_EQ(l.links[0].boxes[0].xMax, 130);
    EXPECT_EQ(l.links[1].href, "pic.php");
    ASSERT_EQ(l.links[1].boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(l.links[1].boxes[0].width(), 40);
    EXPECT_DOUBLE_EQ(l.links[1].boxes[0].height(), 20);
    // On the picture's line the words stand on the line's foot.
    EXPECT_DOUBLE_EQ(l.links[0].boxes[1].yMax, l.links[1].boxes[0].yMax);
}

TEST(PageLayout, CentredLinesSitInTheMiddle) {
    Page p;
    PageItem t = text("mid");
    t.centred = true;
    p.items = {t, {Kind::Break}, text("left")};
    auto l = engine::layoutPage(p, LayoutBox{200, 200, 10, 10}, tenPerCharacter());
    ASSERT_EQ(l.texts.size(), 2u);
    EXPECT_DOUBLE_EQ(l.texts[0].x, 10 + (180 - 30) / 2.0);
    EXPECT_DOUBLE_EQ(l.texts[1].x, 10);
}

TEST(PageLayout, NothingIsPlacedOutsideTheWidth) {
    Page p;
    p.items = {text("one two three four five six seven eight nine ten eleven twelve")};
    auto l = engine::layoutPage(p, LayoutBox{120, 400, 5, 10}, tenPerCharacter());
    ASSERT_GT(l.texts.size(), 3u);
    for (const auto& t : l.texts) {
        EXPECT_GE(t.x, 5);
        EXPECT_LE(t.x + t.w, 115 + 0.5) << t.text;
    }
}

} // namespace

// A hostile page may send one endless word or a million short ones: the layout measures
// each word and each character of a cut word once, and leaves out text past its budget.
TEST(PageLayout, TheWorkGrowsWithThePageNoFaster) {
    struct Case {
        const char* what;
        std::string body;
        size_t maxMeasures;
    };
    std::string shortWords;
    for (int i = 0; i < 1500000; ++i) shortWords += (i % 2 ? "ab " : "cd ");
    std::string manyWords;
    for (int i = 0; i < 5000; ++i) manyWords += "w" + std::to_string(i) + " ";
    const Case cases[] = {
        {"a 40,000-character word", std::string(40000, 'x'), 10},
        {"1.5 million short words", shortWords, 10},
        {"5,000 different words", manyWords, 5010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        size_t measured = 0, longest = 0;
        LayoutMeasure m = tenPerCharacter();
        m.textWidth = [&](const std::string& t, int) {
            ++measured;
            longest = std::max(longest, t.size());
            return 10.0 * static_cast<double>(t.size());
        };
        Page p;
        p.items = {text(c.body)};
        LayoutBox box{300, 200, 10, 16};
        auto layout = engine::layoutPage(p, box, m);
        EXPECT_LE(measured, c.maxMeasures);
        EXPECT_LE(longest, 64u) << "words are measured alone, never the whole line again";
        size_t laidOut = 0;
        for (const auto& t : layout.texts) {
            laidOut += t.text.size();
            EXPECT_LE(t.x + t.w, 290.5);
        }
        EXPECT_GT(laidOut, 0u);
        EXPECT_LE(laidOut, box.maxTextBytes + box.maxTextBytes / 2) << "at most the budget, with its spaces";
    }
}
