// Reading pages: words, links, pictures and breaks in reading order.
#include <gtest/gtest.h>

#include "engine/web/html_page.h"

namespace {

using engine::Page;
using engine::PageItem;
using Kind = engine::PageItem::Kind;

// A compact picture of a page: "T(text)" "L(href:text)" "I(src)" "|" for a break.
std::string sketch(const Page& page) {
    // Items are joined by one blank, while blanks that belong to a text stay inside its brackets,
    // so "T(Go ) L(next.php:next page)" shows where the space between a word and a link was kept.
    std::string out;
    for (const auto& it : page.items) {
        if (!out.empty()) out += ' ';
        switch (it.kind) {
        case Kind::Text: out += it.href.empty() ? "T(" + it.text + ")" : "L(" + it.href + ":" + it.text + ")"; break;
        // A picture inside a link carries the address after an "@"; a linked text becomes "L"
        // instead.
        case Kind::Image: out += "I(" + it.src + (it.href.empty() ? "" : " @" + it.href) + ")"; break;
        case Kind::Break: out += "|"; break;
        }
    }
    return out;
}

TEST(HtmlPage, ReadsWordsLinksPicturesAndBreaks) {
    // Breaks only stand between content: two paragraphs give one break, and three paragraphs with
    // nothing in them give none. An entity that is not known stays as written, as do a lone "&"
    // and a lone "<". The bytes D0 96 are the UTF-8 form of character 1046.
    const std::pair<const char*, const char*> cases[] = {
        {"<html><body>Hello   <b>wide</b>\n world</body></html>", "T(Hello wide world)"},
        {"<p>one</p><p>two</p>", "T(one) | T(two)"},
        {"a<br>b<br/>c", "T(a) | T(b) | T(c)"},
        {"Go <a href=\"next.php\">next page</a> now", "T(Go ) L(next.php:next page) T( now)"},
        {"<a href='x'><img src=\"pic.png\" width=\"20\"></a>", "I(pic.png @x)"},
        {"<img alt=nothing>", ""},
        {"<head><title>T</title><style>p{color:red}</style></head><body>seen</body>", "T(seen)"},
        {"<script>document.write('<p>no</p>')</script>yes", "T(yes)"},
        {"<!-- <p>hidden</p> -->shown", "T(shown)"},
        {"<!DOCTYPE html><div>x</div>", "T(x)"},
        {"Tom &amp; Jerry &lt;3 &#1046; &#x41; &unknown; & alone", "T(Tom & Jerry <3 \xD0\x96 A &unknown; & alone)"},
        {"a < b", "T(a < b)"},
        {"<h1>Big</h1>small", "T(Big) | T(small)"},
        {"<ul><li>one<li>two</ul>", "T(one) | T(two)"},
        {"", ""},
        {"<p><p><p>", ""},
        {"<a href=unquoted.php>u</a>", "L(unquoted.php:u)"},
        {"<div><a href=\"x\">unclosed", "L(x:unclosed)"},
    };
    for (const auto& [html, want] : cases) {
        SCOPED_TRACE(html);
        EXPECT_EQ(sketch(engine::parseHtml(html)), want);
    }
}

// One page carries both the attribute and the style forms of centring, so a single parse shows
// that each form ends with its own element.
TEST(HtmlPage, KeepsSizesHeadingsCentringAndColours) {
    Page p = engine::parseHtml(
        "<html><head><title> The  board </title></head><body bgcolor=\"#203040\" text=\"#fff\" link=\"#ffcc00\">"
        "<h2>Title</h2><center>mid <img src=\"a.png\" width=\"320\" height=\"50\"></center>"
        "<p align=center>also</p><div style=\"text-align: center\">too</div>left</body></html>");
    EXPECT_EQ(p.title, "The board");
    ASSERT_TRUE(p.background);
    EXPECT_NEAR(p.background->r, 0x20 / 255.0, 1e-9);
    EXPECT_NEAR(p.background->b, 0x40 / 255.0, 1e-9);
    ASSERT_TRUE(p.textColor);
    // A three-digit colour doubles each digit, so "#fff" is ff, ff, ff and green comes out as 1.0.
    EXPECT_NEAR(p.textColor->g, 1.0, 1e-9);
    ASSERT_TRUE(p.linkColor);
    // This has to stop the test on a mismatch, because the checks below index into the items.
    // Breaks count as items: they sit at 1, 4, 6 and 8, the picture is 3 and "left" is 9.
    ASSERT_EQ(sketch(p), "T(Title) | T(mid ) I(a.png) | T(also) | T(too) | T(left)");
    EXPECT_EQ(p.items[0].heading, 2);
    EXPECT_FALSE(p.items[0].centred);
    EXPECT_TRUE(p.items[2].centred);
    EXPECT_EQ(p.items[3].width, 320);
    EXPECT_EQ(p.items[3].height, 50);
    EXPECT_TRUE(p.items[3].centred);
    EXPECT_TRUE(p.items[5].centred);
    EXPECT_TRUE(p.items[7].centred);
    EXPECT_FALSE(p.items[9].centred);
}

TEST(HtmlPage, PlainTextKeepsItsLines) {
    // "\r\n" ends one line, not two. The blank line shows as two breaks in a row, and the newline
    // at the very end adds none.
    Page p = engine::plainTextPage("first line\r\nsecond\n\nafter a blank\n");
    EXPECT_EQ(sketch(p), "T(first line) | T(second) | | T(after a blank)");
}

TEST(HtmlPage, ColoursInBothForms) {
    auto c = engine::parseHtmlColor("#abc");
    ASSERT_TRUE(c);
    // "#abc" reads as aabbcc, so red is 0xaa / 255, about 0.667.
    EXPECT_NEAR(c->r, 0xaa / 255.0, 1e-9);
    EXPECT_NEAR(c->b, 0xcc / 255.0, 1e-9);
    // The leading "#" may be missing when six digits follow.
    EXPECT_TRUE(engine::parseHtmlColor("A0B0C0"));
    // Colour names, a wrong number of digits and a digit outside 0-f yield no colour at all rather
    // than a default one.
    for (const char* bad : {"red", "#12", "#12345g", ""}) EXPECT_FALSE(engine::parseHtmlColor(bad)) << bad;
}

} // namespace
