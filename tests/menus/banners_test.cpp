// The bottom banner and the board against a banner server on 127.0.0.1: the addresses
// and query keys they ask for, the banner's URL filter, its 60-second life, the board's
// back key, and load errors.
#include <gtest/gtest.h>

#include <optional>

#include "core/director.h"
#include "core/settings.h"
#include "menus/menu_test_support.h"
#include "scenes/aboard.h"
#include "scenes/banners.h"
#include "web/page_server.h"

namespace {

using namespace tarvik::test;

// Runs the game against a local page server and a recorder that stands in for the system browser.
// SetUp only prepares the pages. Tests call boot themselves, so they can first replace a page or
// choose a device, and the main menu opens the banner during that boot if the probe answers. The
// server keeps its requests across several boots in one test, so counts are compared with a number
// taken before.
class BannersTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.page("/probe", "online", "text/plain");
        // The single relative link lets tests follow it from within the banner's own directory.
        server.page("/baners/index.php", "<html><body><center><a href=\"next.php\">Stalker gear</a></center></body></html>");
        server.page("/baners/next.php", "<p>More gear</p>");
    }

    /// Boots the game against the server (or, with `bannerServer`, another address).
    void boot(const std::string& model = {}, int screenHeight = 0, std::optional<std::string> bannerServer = {}) {
        HarnessOptions o;
        o.model = model;
        o.screenHeight = screenHeight;
        // The probe address stays on the test server even when bannerServer points elsewhere, so
        // the game still counts as online and goes on to try the banner.
        o.extraArgs = {"--probe-url", server.url("/probe"), "--banner-server", bannerServer.value_or(server.origin())};
        // emplace destroys a game left from an earlier boot before it starts the new one.
        h.emplace(o);
        // The recorder can be installed only once the game exists, which is after the first menu
        // has already opened its banner.
        h->ctx().banners->browser.setCommand(browser.command());
    }

    tarvik::Banners& banners() { return *h->ctx().banners; }
    tarvik::BottomBanner& banner() { return banners().bottomBanner; }
    // Banner and board ask for the same page. A request without the type key is the banner's, and
    // type=board marks the board's.
    std::vector<PageServer::Seen> bannerRequests() {
        std::vector<PageServer::Seen> out;
        for (auto& r : server.requestsFor("/baners/index.php"))
            if (r.param("type") == "<absent>") out.push_back(r);
        return out;
    }
    std::vector<PageServer::Seen> boardRequests() {
        std::vector<PageServer::Seen> out;
        for (auto& r : server.requestsFor("/baners/index.php"))
            if (r.param("type") == "board") out.push_back(r);
        return out;
    }

    // Members are destroyed in reverse order, so the game goes first, while the server and the
    // browser recorder it uses still exist.
    PageServer server;
    BrowserRecorder browser;
    std::optional<Harness> h;
};

TEST_F(BannersTest, OnlineTheMenuOpensTheBannerWithTheScreenSize) {
    struct Case {
        const char* label;
        const char* model;
        int screenHeight;
        const char* aw;
        const char* ah;
        engine::Bounds rect;  // left, top, right, bottom in content units
    };
    // The desktop reports 800 x 1200 pixels for an 800 x 480 stretched content area:
    // 1.5 and 1.6667 device pixels per unit, so ah is 480 x 1.6667 = 800.016, raised to 801.
    const Case cases[] = {
        {"desktop", "", 0, "1200", "801", {293, 450, 506, 480}},
        {"iPhone", "iPhone", 960, "960", "640", {320, 590, 640, 640}},
        {"iPad", "iPad", 1024, "1024", "768", {352, 718, 672, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const size_t before = bannerRequests().size();
        boot(c.model, c.screenHeight);
        EXPECT_TRUE(banner().isShowBanner);
        ASSERT_TRUE(banners().webViews.isOpen());
        auto seen = bannerRequests();
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().param("aw"), c.aw);
        EXPECT_EQ(seen.back().param("ah"), c.ah);
        // The raw query also fixes the order of the keys and rules out extra ones.
        EXPECT_EQ(seen.back().rawQuery, std::string("aw=") + c.aw + "&ah=" + c.ah);
        // All three strips are about 320 x 50 device pixels, centred at the bottom. On the desktop
        // 320 / 1.5 is 213 units and 50 / 1.6667 is 30, and (800 - 213) / 2 puts the left edge at
        // 293. The iPhone and iPad have one pixel per unit, so 320 x 50 stays as it is.
        const auto r = banners().webViews.rect();
        EXPECT_DOUBLE_EQ(r.xMin, c.rect.xMin);
        EXPECT_DOUBLE_EQ(r.yMin, c.rect.yMin);
        EXPECT_DOUBLE_EQ(r.xMax, c.rect.xMax);
        EXPECT_DOUBLE_EQ(r.yMax, c.rect.yMax);
        EXPECT_EQ(banners().webViews.url(), server.url("/baners/index.php?aw=") + c.aw + "&ah=" + c.ah);
        h.reset();
    }
}

TEST_F(BannersTest, TheBannerClosesAfterSixtySecondsWhateverScreenShows) {
    boot();
    ASSERT_TRUE(banner().isShowBanner);
    ASSERT_TRUE(h->tapObject("about"));
    h->runFrames(1);
    ASSERT_EQ(h->director().currentName(), "about");
    // Just short of the minute. The 1100 ms below carry the banner past it, with the about screen
    // shown all along.
    h->runMs(59000);
    EXPECT_TRUE(banner().isShowBanner);
    EXPECT_TRUE(banners().webViews.isOpen());
    h->runMs(1100);
    EXPECT_FALSE(banner().isShowBanner);
    EXPECT_FALSE(banners().webViews.isOpen());
    // Zero means no timer is pending, so a later banner cannot be closed by this one's.
    EXPECT_EQ(banner().closeTimer(), 0u);
    EXPECT_EQ(h->director().currentName(), "about");
}

TEST_F(BannersTest, NoSecondBannerWhileOneIsOpenAndANewOneAfterItClosed) {
    boot();
    ASSERT_EQ(bannerRequests().size(), 1u);
    // Taken after boot, which has already probed once for the first banner.
    const size_t probes = server.requestsFor("/probe").size();
    auto first = banners().webViews.group();
    // Back to the menu while the banner is open: no check, no second banner.
    h->director().changeScene("options");
    h->director().changeScene("mainmenu");
    h->runFrames(1);
    EXPECT_EQ(server.requestsFor("/probe").size(), probes);
    EXPECT_EQ(bannerRequests().size(), 1u);
    // The same group object shows that the open banner was kept, not closed and opened again.
    EXPECT_EQ(banners().webViews.group(), first);
    // Once the timer has closed it, the next build of the menu opens the next one.
    h->runMs(61000);
    ASSERT_FALSE(banner().isShowBanner);
    h->director().changeScene("mainmenu");
    h->runFrames(1);
    EXPECT_EQ(server.requestsFor("/probe").size(), probes + 1);
    EXPECT_EQ(bannerRequests().size(), 2u);
    EXPECT_TRUE(banner().isShowBanner);
}

TEST_F(BannersTest, TheFilterKeepsTheBannerOnTheMakersPages) {
    boot();
    auto& views = banners().webViews;
    const std::string base = server.url("/baners/");
    // Under the base address: loads in the strip.
    EXPECT_TRUE(views.request(views.resolve("next.php")));
    EXPECT_EQ(views.url(), server.url("/baners/next.php"));
    EXPECT_EQ(server.requestsFor("/baners/next.php").size(), 1u);
    EXPECT_TRUE(browser.opened(0, 0).empty());

    // Anywhere else, even an address that merely mentions the base: the system browser.
    const std::vector<std::string> outside = {
        "http://elsewhere.example/?u=" + base,
        server.url("/other/page.php"),
        "http://127.0.0.1:" + std::to_string(server.port()) + "@elsewhere.example/baners/index.php",
        server.url("/baners/../other/page.php"),
    };
    // The four addresses test how the base is matched. The first has it only inside a query, and
    // the second is on the right server but in another directory. In the third the text before the
    // @ is user information, so the host is elsewhere.example. The fourth starts with the base,
    // but its dot segments lead to /other/page.php.
    for (size_t i = 0; i < outside.size(); ++i) {
        SCOPED_TRACE(outside[i]);
        EXPECT_FALSE(views.request(outside[i]));
        EXPECT_EQ(views.url(), server.url("/baners/next.php"));  // the strip keeps its page
        auto opened = browser.opened(i + 1);
        ASSERT_EQ(opened.size(), i + 1);
        // The browser gets the address exactly as requested, with the dot segments unresolved.
        EXPECT_EQ(opened.back(), outside[i]);
    }
    EXPECT_TRUE(server.requestsFor("/other/page.php").empty());
}

TEST_F(BannersTest, ATouchedLinkInTheStripLoadsInIt) {
    boot();
    auto& views = banners().webViews;
    const auto& links = views.layout().links;
    ASSERT_EQ(links.size(), 1u);
    const auto& b = links[0].boxes.at(0);
    // Link boxes are measured from the corner of the web view, so the strip's position is added to
    // reach the screen point at the middle of the box.
    h->tap(views.rect().xMin + (b.xMin + b.xMax) / 2, views.rect().yMin + (b.yMin + b.yMax) / 2);
    EXPECT_EQ(views.url(), server.url("/baners/next.php"));
    EXPECT_EQ(h->director().currentName(), "mainmenu");  // the menu under the strip saw nothing
}

TEST_F(BannersTest, LoadErrorsAreLoggedAndDeclined) {
    // Takes the place of the page from SetUp, so it has to be registered before boot.
    server.handle("/baners/index.php", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content("down for repairs", "text/plain");
    });
    struct Case {
        const char* what;
        std::optional<std::string> bannerServer;
        const char* message;
    };
    const Case cases[] = {
        {"the server fails", std::nullopt, "Error: the server answered 503"},
        {"nobody listens", std::string("http://127.0.0.1:9"), "Error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStderr();
        boot({}, 0, c.bannerServer);
        // The banner loads during boot, so the capture must enclose that call.
        const std::string log = ::testing::internal::GetCapturedStderr();
        // For the address where nobody listens only the prefix is compared, as the rest of the
        // message is left open.
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_EQ(banners().webViews.pagesLoaded(), 0);
        EXPECT_TRUE(banner().isShowBanner);  // open, empty, and closed by its timer
        EXPECT_TRUE(banners().webViews.group()->findByName("webview_notice") == nullptr);
        // A failed load does not shorten the banner's life: the strip stays open, empty, for the
        // full minute.
        h->runMs(60000);
        EXPECT_FALSE(banner().isShowBanner);
        h.reset();
    }
}

TEST_F(BannersTest, OfflineNoBannerIsOpened) {
    // The probe is answered, but with status 500. That counts as offline, so no banner request is
    // even sent.
    server.handle("/probe", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    boot();
    EXPECT_FALSE(banner().isShowBanner);
    EXPECT_FALSE(banners().webViews.isOpen());
    EXPECT_TRUE(bannerRequests().empty());
}

// The desktop's ah is 800 here and 801 for the banner. The board sends the reported pixels turned
// round, 800 x 1200 becoming 1200 x 800, while the banner's height goes through the rounded
// content scale.
TEST_F(BannersTest, TheBoardAsksForItsPageWithEveryKey) {
    struct Case {
        const char* label;
        const char* model;
        int screenHeight;
        const char* aw;
        const char* ah;
        const char* platform;
        const char* rawPlatform;
    };
    // The device pixels come in portrait (800 x 1200, 640 x 960) and go out in landscape.
    const Case cases[] = {
        {"desktop", "", 0, "1200", "800", "Android", "Android"},
        {"iPhone", "iPhone", 960, "960", "640", "iPhone OS", "iPhone%20OS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boot(c.model, c.screenHeight);
        const size_t before = boardRequests().size();
        ASSERT_TRUE(h->tapObject("board"));
        auto seen = boardRequests();
        ASSERT_EQ(seen.size(), before + 1);
        const auto& r = seen.back();
        EXPECT_EQ(r.param("type"), "board");
        EXPECT_EQ(r.param("aw"), c.aw);
        EXPECT_EQ(r.param("ah"), c.ah);
        EXPECT_EQ(r.param("owner"), "tarvik2");
        EXPECT_EQ(r.param("platform"), c.platform);
        // param gives the decoded value, so the raw query is compared as well to see that the
        // space travels as %20.
        EXPECT_EQ(r.rawQuery, std::string("type=board&aw=") + c.aw + "&ah=" + c.ah + "&owner=tarvik2&platform=" + c.rawPlatform);
        // Over the whole screen, with a background.
        const auto rect = banners().webViews.rect();
        EXPECT_DOUBLE_EQ(rect.xMin, 0);
        EXPECT_DOUBLE_EQ(rect.yMin, 0);
        EXPECT_DOUBLE_EQ(rect.xMax, h->settings().profile.dWidth);
        EXPECT_DOUBLE_EQ(rect.yMax, h->settings().profile.dHeight);
        EXPECT_TRUE(banners().webViews.group()->findByName("webview_background"));
        h.reset();
    }
}

TEST_F(BannersTest, TheBoardTurnsPortraitPixelsToLandscape) {
    struct Case {
        int reportedWidth, reportedHeight;
        const char* aw;
        const char* ah;
    };
    const Case cases[] = {{480, 800, "800", "480"}, {800, 480, "800", "480"}, {1080, 1920, "1920", "1080"}};
    boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reportedWidth);
        // The reported size changes within one running game, so the board has to read it when it
        // is created, not at boot.
        h->engine().system.screenWidth = c.reportedWidth;
        h->engine().system.screenHeight = c.reportedHeight;
        auto board = tarvik::Aboard::create(h->ctx());
        // The content area stays 800 x 480 whatever the system reports, and actualDeviceWidth
        // keeps the reported width unturned. The larger side becomes aw only in the request: 480 x
        // 800 and 800 x 480 both give aw=800 and ah=480.
        EXPECT_DOUBLE_EQ(board->deviceWidth, 800);
        EXPECT_DOUBLE_EQ(board->deviceHeight, 480);
        EXPECT_EQ(board->actualDeviceWidth, c.reportedWidth);
        board->show();
        auto r = boardRequests().back();
        EXPECT_EQ(r.param("aw"), c.aw);
        EXPECT_EQ(r.param("ah"), c.ah);
        // Releasing the back key closes the board after a short delay, and the 20 ms let that
        // finish before the next case opens its own.
        h->key("back", false);
        h->runMs(20);
    }
}

// Unlike the strip, the board does not filter by directory. This address is outside /baners/, yet
// it loads in the view and the browser is not called.
TEST_F(BannersTest, LinksOfTheBoardLoadInsideIt) {
    server.page("/elsewhere/shop.php", "<p>shop</p>");
    boot();
    ASSERT_TRUE(h->tapObject("board"));
    auto& views = banners().webViews;
    EXPECT_TRUE(views.request(server.url("/elsewhere/shop.php")));
    EXPECT_EQ(views.url(), server.url("/elsewhere/shop.php"));
    EXPECT_TRUE(browser.opened(0, 0).empty());
}

TEST_F(BannersTest, TheBackKeyClosesTheBoardAndGoesNoFurther) {
    boot();
    std::vector<std::string> reachedTheScreen;
    // Stands for a screen's own key handler, installed before the board.
    h->engine().events.addKeyListener([&](const engine::KeyEvent& k) {
        reachedTheScreen.push_back(k.keyName + (k.down ? " down" : " up"));
        return true;
    });
    ASSERT_TRUE(h->tapObject("board"));
    ASSERT_EQ(boardRequests().size(), 1u);
    ASSERT_TRUE(banners().webViews.isOpen());
    // The board does nothing with this key but must still hold it back, which the empty list below
    // confirms.
    h->key("left", true);
    h->key("back", true);
    h->runFrames(1);
    EXPECT_TRUE(banners().webViews.isOpen());  // closing waits for the key to go up
    h->key("back", false);
    EXPECT_TRUE(banners().webViews.isOpen());  // and for 5 ms after that
    h->runMs(5);
    // The extra frame lets the close timer run once its 5 ms are over.
    h->runFrames(1);
    EXPECT_FALSE(banners().webViews.isOpen());
    EXPECT_TRUE(reachedTheScreen.empty());
    EXPECT_EQ(h->director().currentName(), "mainmenu");
    // The handler is gone with the board: keys reach the screen again.
    h->key("back", true);
    EXPECT_EQ(reachedTheScreen, (std::vector<std::string>{"back down"}));
}

// There is one web view, so the board replaces the banner's page, but the banner's timer keeps
// running. When it fires it closes whatever is open, here the board.
TEST_F(BannersTest, TheBannerTimerClosesTheBoardIfItIsTheOpenView) {
    boot();
    ASSERT_TRUE(banner().isShowBanner);
    std::vector<std::string> reachedTheScreen;
    // Stands for a screen's own key handler, installed before the board.
    h->engine().events.addKeyListener([&](const engine::KeyEvent& k) {
        reachedTheScreen.push_back(k.keyName + (k.down ? " down" : " up"));
        return false;
    });
    h->runMs(10000);
    ASSERT_TRUE(h->tapObject("board"));  // the board takes the one web view
    ASSERT_EQ(boardRequests().size(), 1u);
    EXPECT_TRUE(banner().isShowBanner);
    // Only the press is sent. A release would close the board by its own key handler and hide what
    // the timer does.
    h->key("back", true);  // the board's handler holds the keys while it is open
    EXPECT_TRUE(reachedTheScreen.empty());
    // With the 10 seconds before, this makes 61, just past the banner's minute.
    h->runMs(51000);
    EXPECT_FALSE(banners().webViews.isOpen());
    EXPECT_FALSE(banner().isShowBanner);
    // The board's key handler went with it: keys reach the screen again.
    h->key("back", false);
    EXPECT_EQ(reachedTheScreen, (std::vector<std::string>{"back up"}));
}

TEST_F(BannersTest, TheBoardChecksTheConnectionOnEveryPress) {
    boot();
    // Taken after boot, so the menu's own check is already counted and the press must add exactly
    // one.
    const size_t probes = server.requestsFor("/probe").size();
    ASSERT_TRUE(h->tapObject("board"));
    EXPECT_EQ(server.requestsFor("/probe").size(), probes + 1);
    EXPECT_FALSE(h->engine().alerts().isShowing());
}

} // namespace

TEST_F(BannersTest, ARedirectOutOfTheStripNeverOpensTheBrowser) {
    boot();
    server.handle("/baners/away.php",
                  [this](const httplib::Request&, httplib::Response& res) { res.set_redirect("http://127.0.0.1:9/elsewhere"); });
    // Here the address asked for lies under the base and would pass the filter. It is the server's
    // answer that leads out, so the request is declined without handing the target to the browser.
    EXPECT_FALSE(banners().webViews.request(server.url("/baners/away.php")));
    EXPECT_TRUE(browser.opened(1, 500).empty()) << "the server sent it, no player asked";
    // A player's tap on a link outside still leaves for the browser.
    EXPECT_FALSE(banners().webViews.request("http://127.0.0.1:9/shop"));
    // The list holds the tapped address alone, so the redirect target did not arrive late either.
    EXPECT_EQ(browser.opened(1), (std::vector<std::string>{"http://127.0.0.1:9/shop"}));
}
