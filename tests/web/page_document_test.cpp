// Pages read and laid out by litehtml through our container, with a measure of 10 pixels
// a byte and lines as tall as the font: wrapping, CSS, links, pictures, plain text, and
// the bounds a hostile page meets (markup cut before reading, long words in pieces).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/web/page_document.h"
#include "engine/web/page_markup.h"

namespace {

using engine::PageDocument;
using engine::PageLayout;
using engine::PageMeasure;
using engine::PageStyle;

// Filled by the measure below, so that a test can see how often the layout asked for a width and
// how long the longest text it asked about was.
struct Counted {
    size_t measures = 0, longest = 0;
};

// The lambda keeps the bare pointer, so the Counted must outlive every document that was given
// this measure.
PageMeasure tenPerByte(Counted* counted = nullptr) {
    PageMeasure m;
    // The font size is ignored: a heading's letters are as wide as body text and only its lines
    // are taller. Bytes are counted, not characters, so a two-byte letter is 20 wide.
    m.textWidth = [counted](const std::string& t, int) {
        if (counted) {
            ++counted->measures;
            counted->longest = std::max(counted->longest, t.size());
        }
        return 10 * static_cast<int>(t.size());
    };
    m.lineHeight = [](int size) { return size; };
    return m;
}

PageStyle plainStyle(int margin = 0) {
    PageStyle s;
    s.fontSize = 10;
    s.margin = margin;
    return s;
}

// The document lives only for this call and the layout is returned by value. Tests that must name
// picture sizes or style sheets before the layout build a PageDocument themselves.
PageLayout lay(const std::string& html, int width, PageStyle style = plainStyle(), Counted* counted = nullptr) {
    PageDocument doc(html, style, tenPerByte(counted));
    return doc.layout(width, 400);
}

// Positions are cut to whole pixels, so "aaa bbb@0,5" means x from 0 up to 1 and y from 5 up to 6.
std::vector<std::string> words(const PageLayout& l) {
    std::vector<std::string> out;
    for (const auto& t : l.texts) out.push_back(t.text + "@" + std::to_string(int(t.x)) + "," + std::to_string(int(t.y)));
    return out;
}

// Colours hold parts from 0 to 1; scaling to 0..255 and allowing less than one step hides
// rounding.
bool near(const engine::Color& c, int r, int g, int b) {
    return std::abs(c.r * 255 - r) < 1 && std::abs(c.g * 255 - g) < 1 && std::abs(c.b * 255 - b) < 1;
}

TEST(PageMarkup, CutsBytesDepthElementsStylesAndScripts) {
    struct Case {
        const char* what;
        std::string html;
        engine::MarkupBounds bounds;
        std::string want;
    };
    // Bounds tiny enough that a short string passes each of them; the cases with {} run under the
    // default bounds instead.
    engine::MarkupBounds small;
    small.maxDepth = 3;
    small.maxElements = 5;
    small.maxStyleBytes = 4;
    engine::MarkupBounds fewBytes;
    // Four bytes hold "ab" and the two-byte letter exactly. With "abc" in front, the fourth byte
    // would be half of that letter, so the cut falls back to three.
    fewBytes.maxBytes = 4;
    engine::MarkupBounds noStyle;
    noStyle.pageStyle = false;
    // Expected strings are exact. A tag that goes over a bound disappears together with its end
    // tag while its words stay: the sixth <b> leaves "6". In the table cases only the fourth
    // <table> tag goes, its row and cell tags remain. A new <p> ends the one before it, so four in
    // a row stay within a depth of 3.
    const Case cases[] = {
        {"kept as it is", "<p class=\"a\">x &amp; y</p>", {}, "<p class=\"a\">x &amp; y</p>"},
        {"no half a character", "ab\xD0\x96", fewBytes, "ab\xD0\x96"},
        {"no half a character, cut", "abc\xD0\x96", fewBytes, "abc"},
        {"deeper tags go, their words stay", "<div><div><div><div>deep</div></div></div></div>after", small,
         "<div><div><div>deep</div></div></div>after"},
        {"paragraphs without end tags are not depth", "<p>a<p>b<p>c<p>d", small, "<p>a<p>b<p>c<p>d"},
        {"elements past the bound go", "<b>1</b><b>2</b><b>3</b><b>4</b><b>5</b><b>6</b>", small,
         "<b>1</b><b>2</b><b>3</b><b>4</b><b>5</b>6"},
        {"style text past its budget", "<style>p{color:red}</style>", small, "<style>p{co</style>"},
        {"scripts go whole", "a<script>document.write('<p>')</script>b<SCRIPT>x", {}, "ab"},
        {"comments go", "a<!-- <p>x</p> -->b<!-- open", {}, "ab"},
        {"a lone angle is text", "a < b", {}, "a &lt; b"},
        {"quotes hold a '>'", "<a title=\"x>y\" href='n'>t</a>", {}, "<a title=\"x>y\" href='n'>t</a>"},
        {"a tag cut by the end", "x<a href=\"y", {}, "x"},
        {"stray end tags go", "</div>a</b>", {}, "a"},
        {"a fourth table inside three goes",
         "<table><tr><td><table><tr><td><table><tr><td><table><tr><td>x",
         {},
         "<table><tr><td><table><tr><td><table><tr><td><tr><td>x"},
        {"an end tag closes nothing outside its cell",
         "<div><table><tr><td></div><table><tr><td><table><tr><td>"
         "<table>x",
         {},
         "<div><table><tr><td><table><tr><td><table><tr><td>x"},
        {"a block closed over a bold keeps the bold counted", "<div><b></div><div><b></div><div><b></div>x", small,
         "<div><b></div><div><b></div><div></div>x"},
        {"without the page's style",
         "<link rel=stylesheet href=a.css><style>p{}</style><p style=\"color: red\" "
         "class=c STYLE='x' id=i>t</p>",
         noStyle, "<p class=c id=i>t</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::boundMarkup(c.html, c.bounds), c.want);
    }
    // Thousands of nested elements keep the depth bound and every word.
    std::string nested;
    // None of these is ever closed, so each one would lie a level deeper than the last.
    for (int i = 0; i < 5000; ++i) nested += "<div>";
    nested += "inside";
    const std::string bounded = engine::boundMarkup(nested);
    size_t divs = 0;
    // The search matches start tags only, since "</div>" does not contain "<div>"; the count is
    // therefore the depth reached.
    for (size_t at = bounded.find("<div>"); at != std::string::npos; at = bounded.find("<div>", at + 1)) ++divs;
    EXPECT_EQ(divs, engine::MarkupBounds{}.maxDepth);
    EXPECT_NE(bounded.find("inside"), std::string::npos);
}

TEST(PageDocument, WordsWrapAtTheWidthAndStayInsideIt) {
    const auto l = lay("<p>aaa bbb ccc dddd</p>", 80);
    // 80 pixels a line: "aaa bbb" is 70 wide with its blank, "ccc dddd" 80.
    EXPECT_EQ(words(l), (std::vector<std::string>{"aaa bbb@0,5", "ccc dddd@0,15"}));
    // A margin of 5 on each side of 120 leaves 5 to 115 for the words. The longest word is 60
    // wide, so none has to be split to fit.
    const auto many = lay("<p>one two three four five six seven eight nine ten eleven twelve</p>", 120, plainStyle(5));
    // Guards the loop: a layout with few or no texts would pass it without testing any wrapping.
    ASSERT_GT(many.texts.size(), 3u);
    for (const auto& t : many.texts) {
        EXPECT_GE(t.x, 5);
        EXPECT_LE(t.x + t.w, 115) << t.text;
    }
}

TEST(PageDocument, TheStyleOfThePageApplies) {
    const auto l =
        lay("<html><head><style>p { color: #ff0000 } .box { background: #00ff00; border: 2px solid #0000ff;"
            " padding: 3px }</style></head><body><h1>Big</h1><p>red</p><div class=box>boxed</div>"
            "<center>mid</center><p style='font-size: 4000px'>huge</p></body></html>",
            200);
    // One text for each element in page order: Big, red, boxed, mid, huge. The indices below
    // depend on it, so the test stops here if the count differs.
    ASSERT_EQ(l.texts.size(), 5u);
    EXPECT_GT(l.texts[0].fontSize, 10) << "a heading is larger";
    EXPECT_TRUE(near(l.texts[1].color, 255, 0, 0));
    // "mid" is three bytes, 30 wide, so centring in 200 puts it at 85.
    EXPECT_DOUBLE_EQ(l.texts[3].x, (200 - 30) / 2.0) << "centred";
    EXPECT_LE(l.texts[4].fontSize, 72) << "no font larger than the game sets";
    const bool green = std::any_of(l.rects.begin(), l.rects.end(), [](auto& r) { return near(r.color, 0, 255, 0); });
    const auto blue = std::count_if(l.rects.begin(), l.rects.end(), [](auto& r) { return near(r.color, 0, 0, 255); });
    EXPECT_TRUE(green);
    // Each side of the border arrives as a rectangle of its own, in the same list as the green
    // background.
    EXPECT_EQ(blue, 4) << "four sides of the border";
    // Old pages colour themselves by attributes.
    const auto old = lay("<body bgcolor=\"#203040\" text=\"#ffffff\" link=\"#ffcc00\">t <a href=x>l</a></body>", 200);
    ASSERT_TRUE(old.background);
    EXPECT_TRUE(near(*old.background, 0x20, 0x30, 0x40));
    ASSERT_EQ(old.texts.size(), 2u);
    EXPECT_TRUE(near(old.texts[0].color, 255, 255, 255));
    EXPECT_TRUE(near(old.texts[1].color, 255, 0xcc, 0));
}

TEST(PageDocument, LinksGetTheAreasOfTheirWordsAndPictures) {
    PageDocument doc(
        "see <a href=\"next.php\">next page</a> and <a href='pic.php'><img src=\"p.png\"></a> "
        "<a>no address</a>",
        plainStyle(), tenPerByte());
    // The index used for a picture's size is its place in this list, so the list is checked before
    // a size is set.
    ASSERT_EQ(doc.pictures(), (std::vector<std::string>{"p.png"}));
    // The size has to be known before the layout; a picture without one takes no place and would
    // leave the second link without an area.
    doc.setPictureSize(0, 40, 20);
    const auto l = doc.layout(400, 400);
    // The third anchor has no href and so makes no link.
    ASSERT_EQ(l.links.size(), 2u);
    EXPECT_EQ(l.links[0].href, "next.php");
    ASSERT_EQ(l.links[0].boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(l.links[0].boxes[0].xMin, 40) << "after \"see\" and its blank";
    // "see" and its blank are 4 bytes, 40 wide; "next page" adds 9 bytes, so the area ends at 130.
    EXPECT_DOUBLE_EQ(l.links[0].boxes[0].xMax, 130);
    EXPECT_EQ(l.links[1].href, "pic.php");
    ASSERT_EQ(l.images.size(), 1u);
    // The link of a picture or a text is an index into the layout's links; -1 stands for none.
    EXPECT_EQ(l.images[0].link, 1);
    EXPECT_DOUBLE_EQ(l.images[0].w, 40);
    EXPECT_DOUBLE_EQ(l.images[0].h, 20);
    ASSERT_EQ(l.links[1].boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(l.links[1].boxes[0].width(), 40);
    const auto linked = std::find_if(l.texts.begin(), l.texts.end(), [](auto& t) { return t.text == "next page"; });
    ASSERT_NE(linked, l.texts.end());
    EXPECT_EQ(linked->link, 0);
    EXPECT_TRUE(linked->underline);
    for (const auto& t : l.texts) {
        if (t.text.find("no address") != std::string::npos) {
            EXPECT_EQ(t.link, -1);
        }
    }
}

TEST(PageDocument, PicturesAreNamedOnceAndBoundedAndTakeNoPlaceUnloaded) {
    // The same picture twice, one named only by a style, then thirty more: enough to test the
    // single naming, the order and the bound together.
    std::string html = "<img src=a.png><img src=a.png><div style=\"background: url(b.png)\">x</div>";
    for (int i = 0; i < 30; ++i) html += "<img src=\"p" + std::to_string(i) + ".png\">";
    PageStyle style = plainStyle();
    style.maxPictures = 5;
    PageDocument doc(html, style, tenPerByte());
    // The repeated a.png uses up one place of the five, and the background counts like any other
    // picture, so only p0 to p2 still fit.
    EXPECT_EQ(doc.pictures(), (std::vector<std::string>{"a.png", "b.png", "p0.png", "p1.png", "p2.png"}));
    const auto unloaded = doc.layout(300, 300);
    EXPECT_TRUE(unloaded.images.empty());
}

TEST(PageDocument, PicturesShrinkToFitTheViewKeepingTheirShape) {
    struct Case {
        const char* what;
        const char* img;
        int naturalW, naturalH;
        int viewW, viewH;
        double wantW, wantH;
    };
    // The smaller of the two scales decides. For 320 x 50 in 213 x 30 the width allows 0.666 and
    // the height 0.6, so the result is 192 x 30. With one written size the other follows the
    // shape: 120 x 40 at width 60 becomes 20 high.
    const Case cases[] = {
        {"fits as it is", "<img src=a.png>", 320, 50, 400, 100, 320, 50},
        {"too wide: half size", "<img src=a.png>", 320, 50, 160, 100, 160, 25},
        {"a banner strip: the height decides", "<img src=a.png>", 320, 50, 213, 30, 192, 30},
        {"a width attribute keeps the shape", "<img src=a.png width=60>", 120, 40, 400, 400, 60, 20},
        {"written sizes too large for the strip", "<img src=a.png width=320 height=50>", 320, 50, 213, 30, 192, 30},
        {"a box of another shape holds the picture in its shape", "<img src=a.png style='width: 40px; height: 10px'>", 100, 100, 400, 400,
         10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageStyle style = plainStyle();
        // The view is given in the style when the document is built, and again as the layout's
        // size; the two agree here.
        style.viewWidth = c.viewW;
        style.viewHeight = c.viewH;
        PageDocument doc(c.img, style, tenPerByte());
        doc.setPictureSize(0, c.naturalW, c.naturalH);
        const auto l = doc.layout(c.viewW, c.viewH);
        ASSERT_EQ(l.images.size(), 1u);
        // A pixel of slack allows for sizes rounded to whole pixels.
        EXPECT_NEAR(l.images[0].w, c.wantW, 1);
        EXPECT_NEAR(l.images[0].h, c.wantH, 1);
        EXPECT_LE(l.images[0].x + l.images[0].w, c.viewW);
        EXPECT_LE(l.images[0].y + l.images[0].h, c.viewH);
    }
}

TEST(PageDocument, LinkedStyleSheetsAreFetchedBoundedInNumber) {
    // The loader writes to this list through a reference, so it is declared before the document
    // and outlives it.
    std::vector<std::string> asked;
    // Every address gets the same rule, so one sheet that was fetched and applied is enough to
    // turn the text green.
    auto loader = [&asked](const std::string& href, std::string&) {
        asked.push_back(href);
        return std::string("p { color: #00ff00 }");
    };
    std::string html;
    for (int i = 0; i < 10; ++i) html += "<link rel=stylesheet href=\"s" + std::to_string(i) + ".css\">";
    html += "<p>styled</p>";
    PageDocument doc(html, plainStyle(), tenPerByte(), loader);
    const auto l = doc.layout(300, 300);
    // Ten sheets are linked, more than the default bound, so an equal count shows that the
    // fetching stopped at the bound, and the next check that it began with the first.
    EXPECT_EQ(asked.size(), PageStyle{}.maxStyleSheets);
    EXPECT_EQ(asked.front(), "s0.css");
    ASSERT_EQ(l.texts.size(), 1u);
    EXPECT_TRUE(near(l.texts[0].color, 0, 255, 0));
}

TEST(PageDocument, PlainTextKeepsItsLines) {
    // Markup in plain text is shown as written: "<b>" stays part of the second line.
    auto doc = PageDocument::plainText("first line\nsecond <b>\n\nafter a blank\n", plainStyle(), tenPerByte());
    const auto l = doc->layout(400, 400);
    std::vector<std::string> texts;
    for (const auto& t : l.texts) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"first line", "second <b>", "after a blank"}));
    ASSERT_EQ(l.texts.size(), 3u);
    // Lines are 10 tall, so 20 is two lines: the blank one yields no text of its own but still
    // takes its height.
    EXPECT_DOUBLE_EQ(l.texts[2].y - l.texts[1].y, 20) << "the blank line keeps its place";
}

// A hostile page may send one endless word or a million short ones: the word is laid out
// in pieces that wrap, each distinct piece is measured once, and the page is cut first.
TEST(PageDocument, TheWorkGrowsWithThePageNoFaster) {
    struct Case {
        const char* what;
        std::string body;
        size_t maxMeasures;
    };
    std::string shortWords;
    // Three bytes each, 4.5 million in all, yet only two different words, so few measures are
    // needed if results are reused.
    for (int i = 0; i < 1500000; ++i) shortWords += (i % 2 ? "ab " : "cd ");
    // Both bodies are far larger than the ten measures allowed, so measuring again at each use
    // would fail at once.
    const Case cases[] = {
        {"a 40,000-character word", std::string(40000, 'x'), 10},
        {"1.5 million short words", shortWords, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Counted counted;
        const auto l = lay("<p>" + c.body + "</p>", 300, plainStyle(10), &counted);
        EXPECT_LE(counted.measures, c.maxMeasures);
        EXPECT_LE(counted.longest, 16u) << "words are measured in pieces, never whole lines";
        size_t laidOut = 0;
        for (const auto& t : l.texts) {
            laidOut += t.text.size();
            // The width is 300 and the margin 10, so the right edge lies at 290.
            EXPECT_LE(t.x + t.w, 290) << "every piece wraps inside the width";
        }
        // Keeps an empty or nearly empty layout from passing, since the loop and the upper bounds
        // would accept it.
        EXPECT_GT(laidOut, 1000u);
        EXPECT_LE(laidOut, engine::MarkupBounds{}.maxBytes) << "at most the page's budget";
    }
}

} // namespace

namespace {

// litehtml throws on some broken style text; the page is then shown without its style.
TEST(PageDocument, StyleTextTheLayoutCannotReadLeavesTheWords) {
    // Each text breaks off or goes wrong inside an @media condition. The check is that the
    // paragraph still comes out as the only text, with nothing of the style shown as words.
    for (const char* css : {"@media ({ p { color: red } }", "@media (", "p { color: red } @media ( max-width"}) {
        SCOPED_TRACE(css);
        const auto l = lay(std::string("<style>") + css + "</style><p>still here</p>", 300);
        ASSERT_EQ(l.texts.size(), 1u);
        EXPECT_EQ(l.texts[0].text, "still here");
    }
}

} // namespace

namespace {

// Tables made by CSS count as tables: a page nesting them deeper than the markup may is
// shown without its style, its words kept.
TEST(PageDocument, TablesNestedByStyleLoseTheStyleKeepTheWords) {
    std::string html = "<style>.t { display: table } .c { display: table-cell; color: #ff0000 }</style>";
    // The elements are plain divs, so a limit on <table> tags does not see them; they become
    // tables only once the style is applied.
    for (int i = 0; i < 12; ++i) html += "<div class=t><div class=c>";
    html += "deep";
    const auto l = lay(html, 300);
    ASSERT_EQ(l.texts.size(), 1u);
    EXPECT_EQ(l.texts[0].text, "deep");
    // Red could only come from the page's own rule, so its absence shows that the style was
    // dropped as a whole.
    EXPECT_FALSE(near(l.texts[0].color, 255, 0, 0)) << "read without the page's style";
    // Three levels keep their style.
    const auto kept =
        lay("<style>.t { display: table } .c { display: table-cell; color: #ff0000 }</style>"
            "<div class=t><div class=c><div class=t><div class=c><div class=t><div class=c>ok",
            300);
    ASSERT_EQ(kept.texts.size(), 1u);
    EXPECT_TRUE(near(kept.texts[0].color, 255, 0, 0));
}

} // namespace
