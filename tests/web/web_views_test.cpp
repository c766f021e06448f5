// The web view service against pages served on 127.0.0.1: what it shows, how links load
// through the URL filter, redirects, failures, the time bound, pictures and scrolling.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "engine/web/picture_header.h"
#include "engine/web/web_views.h"
#include "support/harness.h"
#include "web/page_server.h"

namespace {

using tarvik::test::Harness;
using tarvik::test::PageServer;

// The bytes of a small PNG picture (64 x 32, a rust-coloured plate).
std::string pictureBytes() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 150, 80, 40));
    const auto path = std::filesystem::temp_directory_path() / ("tarvik-web-test-" + std::to_string(::getpid()) + ".png");
    const bool saved = IMG_SavePNG(s, path.string().c_str()) == 0;
    SDL_FreeSurface(s);
    if (!saved) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

class WebViewsTest : public ::testing::Test {
protected:
    Harness h;
    PageServer server;
    engine::WebViews views{h.engine()};
    std::vector<engine::UrlRequest> asked;

    engine::WebViewOptions recordingFilter(bool allow = true) {
        engine::WebViewOptions o;
        o.urlFilter = [this, allow](const engine::UrlRequest& r) {
            asked.push_back(r);
            return allow;
        };
        return o;
    }
    // Lets every address load and declines failures, as the banner does.
    engine::WebViewOptions decliningFailures() {
        engine::WebViewOptions o;
        o.urlFilter = [this](const engine::UrlRequest& r) {
            asked.push_back(r);
            return !r.isError();
        };
        return o;
    }

    std::vector<std::string> shownTexts(const std::string& name) {
        std::vector<std::string> out;
        if (!views.group()) return out;
        std::function<void(const engine::ObjectPtr&)> walk = [&](const engine::ObjectPtr& o) {
            if (!o->isShownInTree()) return;
            if (auto t = std::dynamic_pointer_cast<engine::Text>(o); t && t->name == name) out.push_back(t->text());
            if (auto g = std::dynamic_pointer_cast<engine::Group>(o))
                for (auto& c : g->children()) walk(c);
        };
        walk(views.group());
        return out;
    }

    // Taps the middle of the first area of the link `href`.
    void tapLink(const std::string& href) {
        for (const auto& link : views.layout().links) {
            if (link.href != href) continue;
            const auto& b = link.boxes.at(0);
            h.tap(views.rect().xMin + (b.xMin + b.xMax) / 2, views.rect().yMin + (b.yMin + b.yMax) / 2 - views.scroll());
            return;
        }
        FAIL() << "no link " << href;
    }
};

TEST_F(WebViewsTest, ShowsThePageInsideItsRectangle) {
    server.page("/baners/index.php",
                "<html><head><title>x</title></head><body><h1>Wasteland news</h1>"
                "<p>The bar is open.</p><a href=\"next.php\">Read on</a></body></html>");
    views.show(40, 30, 500, 300, server.url("/baners/index.php?aw=1&ah=2"), recordingFilter());
    ASSERT_TRUE(views.isOpen());
    EXPECT_EQ(views.url(), server.url("/baners/index.php?aw=1&ah=2"));
    EXPECT_EQ(views.pagesLoaded(), 1);
    EXPECT_EQ(shownTexts("webview_text"), (std::vector<std::string>{"Wasteland news", "The bar is open."}));
    EXPECT_EQ(shownTexts("webview_link"), (std::vector<std::string>{"Read on"}));
    // The filter was asked about the first page too.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].url, server.url("/baners/index.php?aw=1&ah=2"));
    EXPECT_FALSE(asked[0].isError());
    // Above every scene, and every object it shows lies inside its rectangle.
    EXPECT_EQ(views.group()->parent(), &h.engine().display().overlay());
    std::function<void(const engine::ObjectPtr&)> inside = [&](const engine::ObjectPtr& o) {
        if (!o->isShownInTree()) return;
        if (auto g = std::dynamic_pointer_cast<engine::Group>(o)) {
            for (auto& c : g->children()) inside(c);
            return;
        }
        auto b = o->contentBounds();
        EXPECT_GE(b.xMin, 40 - 0.5) << o->name;
        EXPECT_GE(b.yMin, 30 - 0.5) << o->name;
        EXPECT_LE(b.xMax, 540 + 0.5) << o->name;
        EXPECT_LE(b.yMax, 330 + 0.5) << o->name;
    };
    inside(views.group());
    h.screenshot("web/page.png");
}

TEST_F(WebViewsTest, ATouchedLinkLoadsThroughTheFilter) {
    server.page("/baners/index.php", "<a href=\"next.php?n=2\">Next</a>");
    server.page("/baners/next.php", "<p>Second page</p>");
    views.show(0, 0, 400, 200, server.url("/baners/index.php"), recordingFilter());
    tapLink("next.php?n=2");
    EXPECT_EQ(views.url(), server.url("/baners/next.php?n=2"));
    EXPECT_EQ(shownTexts("webview_text"), (std::vector<std::string>{"Second page"}));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].url, server.url("/baners/next.php?n=2"));
    EXPECT_EQ(server.requestsFor("/baners/next.php").size(), 1u);
}

TEST_F(WebViewsTest, ADeclinedAddressIsNeverRequested) {
    server.page("/baners/index.php", "<a href=\"/elsewhere\">Away</a>");
    server.page("/elsewhere", "<p>away</p>");
    auto o = recordingFilter();
    o.urlFilter = [this](const engine::UrlRequest& r) {
        asked.push_back(r);
        return r.url.find("/baners/") != std::string::npos;
    };
    views.show(0, 0, 400, 200, server.url("/baners/index.php"), o);
    tapLink("/elsewhere");
    EXPECT_EQ(views.url(), server.url("/baners/index.php"));  // the page stays
    EXPECT_TRUE(server.requestsFor("/elsewhere").empty());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].url, server.url("/elsewhere"));
}

TEST_F(WebViewsTest, AFirstPageDeclinedLeavesTheViewOpenAndEmpty) {
    views.show(0, 0, 400, 200, server.url("/baners/index.php"), recordingFilter(false));
    EXPECT_TRUE(views.isOpen());
    EXPECT_EQ(views.pagesLoaded(), 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebViewsTest, RedirectsAreLoadsOfTheirOwn) {
    server.handle("/baners/go",
                  [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/baners/landed")); });
    server.page("/baners/landed", "<p>landed</p>");
    views.show(0, 0, 400, 200, server.url("/baners/go"), recordingFilter());
    EXPECT_EQ(views.url(), server.url("/baners/landed"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].url, server.url("/baners/landed"));

    // A redirect the filter declines is not followed.
    server.handle("/baners/out", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("http://127.0.0.1:9/outside"); });
    asked.clear();
    auto o = recordingFilter();
    o.urlFilter = [this](const engine::UrlRequest& r) {
        asked.push_back(r);
        return r.url.find(":9/") == std::string::npos;
    };
    views.show(0, 0, 400, 200, server.url("/baners/out"), o);
    EXPECT_EQ(views.pagesLoaded(), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].url, "http://127.0.0.1:9/outside");
    EXPECT_FALSE(asked[1].isError());
}

TEST_F(WebViewsTest, FailuresAreToldToTheFilter) {
    struct Case {
        const char* what;
        std::string url;
    };
    server.handle("/baners/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    const Case cases[] = {
        {"nobody listens", "http://127.0.0.1:9/baners/index.php"},
        {"a server error", server.url("/baners/broken")},
        {"no such page", server.url("/baners/missing")},
        {"not a web address", "file:///etc/passwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        views.show(0, 0, 400, 200, c.url, decliningFailures());
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_FALSE(asked[0].isError());
        EXPECT_EQ(asked[1].url, c.url);
        EXPECT_TRUE(asked[1].isError());
        EXPECT_EQ(views.pagesLoaded(), 0);
        // Declined: no notice either.
        EXPECT_TRUE(shownTexts("webview_notice").empty());
    }
}

TEST_F(WebViewsTest, WithoutAFilterAFailureShowsANotice) {
    views.show(0, 0, 400, 300, "http://127.0.0.1:9/board", {});
    auto notice = shownTexts("webview_notice");
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_NE(notice[0].find("could not be loaded"), std::string::npos);
}

TEST_F(WebViewsTest, ASlowServerIsGivenUpOnTime) {
    server.handle("/baners/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("late", "text/plain");
    });
    auto o = decliningFailures();
    o.timeoutMs = 200;
    const auto start = std::chrono::steady_clock::now();
    views.show(0, 0, 400, 200, server.url("/baners/slow"), o);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(1200));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].isError());
}

TEST_F(WebViewsTest, PicturesComeWithThePageAtTheirSize) {
    const std::string png = pictureBytes();
    ASSERT_FALSE(png.empty()) << IMG_GetError();
    server.page("/baners/pic.png", png, "image/png");
    server.page("/baners/index.php",
                "<a href=\"shop.php\"><img src=\"pic.png\" width=\"128\" height=\"64\"></a>"
                "<img src=\"gone.png\">");
    views.show(10, 10, 300, 200, server.url("/baners/index.php"), recordingFilter());
    ASSERT_EQ(views.layout().images.size(), 1u);  // the missing picture takes no place
    auto img = std::dynamic_pointer_cast<engine::Image>(views.group()->findByName("webview_link_image"));
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->texture());
    EXPECT_DOUBLE_EQ(img->width(), 128);
    EXPECT_DOUBLE_EQ(img->height(), 64);
    EXPECT_EQ(server.requestsFor("/baners/pic.png").size(), 1u);
    // A picture inside a link is the link.
    server.page("/baners/shop.php", "<p>shop</p>");
    tapLink("shop.php");
    EXPECT_EQ(views.url(), server.url("/baners/shop.php"));
}

TEST_F(WebViewsTest, ALongPageScrollsByDraggingAndShowsOnlyWhatFits) {
    std::string body;
    for (int i = 1; i <= 40; ++i) body += "<p>line " + std::to_string(i) + "</p>";
    server.page("/baners/long", body);
    views.show(0, 0, 300, 200, server.url("/baners/long"), recordingFilter());
    const auto before = shownTexts("webview_text");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.front(), "line 1");
    EXPECT_LT(before.size(), 40u);
    // Drag upwards by 150 pixels.
    h.touch(engine::TouchPhase::Began, 150, 180);
    h.runFrames(1);
    h.touch(engine::TouchPhase::Moved, 150, 100);
    h.touch(engine::TouchPhase::Moved, 150, 30);
    h.touch(engine::TouchPhase::Ended, 150, 30);
    h.runFrames(1);
    EXPECT_DOUBLE_EQ(views.scroll(), 150);
    const auto after = shownTexts("webview_text");
    ASSERT_FALSE(after.empty());
    EXPECT_NE(after.front(), "line 1");
    EXPECT_EQ(views.pagesLoaded(), 1);  // a drag follows no link
    views.scrollTo(1e9);
    EXPECT_EQ(shownTexts("webview_text").back(), "line 40");
}

TEST_F(WebViewsTest, TouchesOutsideTheViewGoToTheScene) {
    server.page("/baners/index.php", "<p>strip</p>");
    views.show(100, 400, 200, 40, server.url("/baners/index.php"), recordingFilter());
    // Tapping the main menu's options button (far from the strip) still works.
    ASSERT_TRUE(h.tapObject("options"));
    h.runFrames(1);
    EXPECT_EQ(h.director().currentName(), "options");
    EXPECT_TRUE(views.isOpen());  // and it does not close the view
}

TEST_F(WebViewsTest, OneViewAtATime) {
    server.page("/a", "<p>A</p>");
    server.page("/b", "<p>B</p>");
    views.show(0, 0, 300, 200, server.url("/a"), {});
    auto first = views.group();
    views.show(0, 0, 300, 200, server.url("/b"), {});
    EXPECT_TRUE(first->isRemoved());
    EXPECT_EQ(shownTexts("webview_text"), (std::vector<std::string>{"B"}));
    views.close();
    EXPECT_FALSE(views.isOpen());
    EXPECT_TRUE(views.url().empty());
    views.close();  // closing with none open is harmless
}

} // namespace

namespace {
// The PNG header of a picture that claims `w` x `h` pixels (a few bytes; it would
// decode to 4 x w x h bytes).
std::string pngClaiming(std::uint32_t w, std::uint32_t h, std::string real) {
    for (int i = 0; i < 4; ++i) {
        real[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xff);
        real[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xff);
    }
    return real;
}
} // namespace

TEST_F(WebViewsTest, RedirectsShareTheLoadsOneTimeBudgetAndAreMarked) {
    // Four hops of 200 ms each: every hop alone is well inside 500 ms, all of them are not.
    for (int i = 1; i <= 4; ++i) {
        server.handle("/baners/hop" + std::to_string(i), [this, i](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_redirect(server.url("/baners/hop" + std::to_string(i + 1)));
        });
    }
    server.page("/baners/hop5", "<p>arrived</p>");
    auto o = decliningFailures();
    o.timeoutMs = 500;
    views.show(0, 0, 400, 200, server.url("/baners/hop1"), o);
    EXPECT_EQ(views.pagesLoaded(), 0);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_TRUE(asked.back().isError());
    EXPECT_FALSE(asked.front().isRedirect);
    EXPECT_TRUE(asked[1].isRedirect) << "the filter knows a redirect from a player's choice";
    EXPECT_LT(server.requestsFor("/baners/hop4").size() + server.requestsFor("/baners/hop5").size(), 1u);
}

TEST_F(WebViewsTest, PicturesAreSizedByTheirHeaderBeforeDecodingAndBoundedPerPage) {
    const std::string png = pictureBytes();
    ASSERT_FALSE(png.empty());
    const auto size = engine::readPictureSize(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 64);
    EXPECT_EQ(size->height, 32);
    server.page("/baners/a.png", png, "image/png");
    server.page("/baners/b.png", png, "image/png");
    server.page("/baners/huge.png", pngClaiming(30000, 30000, png), "image/png");
    server.page("/baners/odd.bmp", "BM" + std::string(60, '\0'), "image/bmp");
    server.page("/baners/index.php", "<img src=\"huge.png\"><img src=\"odd.bmp\"><img src=\"a.png\"><img src=\"b.png\">");
    auto o = recordingFilter();
    o.maxPictureBytes = 64 * 32 * 4 * 1.5;  // room for one of the two real pictures
    views.show(0, 0, 400, 300, server.url("/baners/index.php"), o);
    ASSERT_EQ(views.layout().images.size(), 1u);
    EXPECT_EQ(views.layout().images[0].item, 2u) << "the first real picture; the claimed giant is left out";
}

namespace {
// A banner strip and a board page as a maker's server sends them: a linked style sheet,
// a coloured box with a border, a picture and links in a table.
const char* kBannerCss =
    "body { margin: 0; background: #2b3a2f } .strip { color: #f2e3c6; font-size: 12px;"
    " text-align: center; padding: 2px } a { color: #ffb347; text-decoration: none }";
const char* kBoardCss =
    "@import \"boxes.css\"; body { background: #1e1b18; color: #e8dcc0 } h1 { color: #ffb347;"
    " border-bottom: 3px solid #8a5a2b } td { padding: 4px 10px } a { color: #9cc3ff }";
const char* kBoxesCss = ".game { background: #3a332c; border: 2px solid #8a5a2b; padding: 6px; margin: 8px 0 }";
} // namespace

TEST_F(WebViewsTest, APageIsDrawnWithItsStyleSheetAndPictures) {
    const std::string png = pictureBytes();
    ASSERT_FALSE(png.empty());
    server.page("/baners/strip.css", kBannerCss, "text/css");
    server.page("/baners/css/board.css", kBoardCss, "text/css");
    server.page("/baners/css/boxes.css", kBoxesCss, "text/css");
    server.page("/baners/pic.png", png, "image/png");
    server.page("/baners/index.php",
                "<html><head><link rel=stylesheet href=strip.css></head><body>"
                "<div class=strip><img src=pic.png width=32 height=16> New roads in the "
                "wasteland: <a href=\"next.php\">play now</a></div></body></html>");
    server.page("/baners/board.php",
                "<html><head><title>More games</title><link rel=stylesheet href=\"/baners/css/board.css\"></head><body>"
                "<h1>More games</h1><div class=game><table><tr><td><img src=pic.png></td><td><b>Dust Runner</b><br>"
                "Race the storm across the salt flats. <a href=\"dust.php\">Get it</a></td></tr></table></div>"
                "<div class=game><ul><li>Ten new tracks<li>Night races</ul></div></body></html>");
    auto o = recordingFilter();
    o.hasBackground = false;
    views.show(250, 440, 300, 40, server.url("/baners/index.php"), o);
    EXPECT_EQ(server.requestsFor("/baners/strip.css").size(), 1u);
    // The page paints its own colour behind the strip, and its link colour holds.
    auto bg = std::dynamic_pointer_cast<engine::Rect>(views.group()->findByName("webview_background"));
    ASSERT_TRUE(bg);
    EXPECT_NEAR(bg->fill.r * 255, 0x2b, 0.5);
    auto link = std::dynamic_pointer_cast<engine::Text>(views.group()->findByName("webview_link"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->text(), "play now");
    EXPECT_NEAR(link->style().color.r * 255, 0xff, 0.5);
    EXPECT_NEAR(link->style().color.g * 255, 0xb3, 0.5);
    EXPECT_TRUE(views.group()->findByName("webview_image"));
    h.screenshot("web/banner_css.png");

    views.show(0, 0, 800, 480, server.url("/baners/board.php"), recordingFilter());
    EXPECT_EQ(server.requestsFor("/baners/css/board.css").size(), 1u);
    EXPECT_EQ(server.requestsFor("/baners/css/boxes.css").size(), 1u) << "an import is relative to its sheet";
    size_t boxes = 0;
    for (const auto& p : views.layout().rects) boxes += std::abs(p.color.r * 255 - 0x3a) < 0.5 ? 1 : 0;
    EXPECT_EQ(boxes, 2u) << "both game boxes keep their background";
    const auto texts = shownTexts("webview_text");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Dust Runner"), texts.end());
    h.screenshot("web/board_css.png");
}
