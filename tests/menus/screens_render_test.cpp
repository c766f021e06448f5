// Every menu screen drawn on the four display profiles in both languages: no picture a
// screen names may be missing, and each frame is written to PNG (test-output/menus/)
// together with a contact sheet of all of them (contact_sheet.jpg; a copy lives in docs/).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/director.h"
#include "core/settings.h"
#include "engine/display/image.h"
#include "menus/menu_test_support.h"
#include "support/contact_sheet.h"
#include "scenes/banners.h"
#include "web/page_server.h"

namespace {

using namespace tarvik::test;

// Images of the current scene (and the web view) whose file could not be loaded.
std::vector<std::string> missingPictures(Harness& h) {
    std::vector<std::string> missing;
    std::function<void(const engine::ObjectPtr&)> walk = [&](const engine::ObjectPtr& o) {
        if (!o || o->isRemoved()) return;
        if (auto img = std::dynamic_pointer_cast<engine::Image>(o); img && !img->texture()) missing.push_back(img->path());
        if (auto g = std::dynamic_pointer_cast<engine::Group>(o))
            for (auto& c : g->children()) walk(c);
    };
    walk(h.engine().display().stagePtr());
    return missing;
}

TEST(MenuScreens, RenderOnEveryProfileInBothLanguages) {
    PageServer server;
    server.page("/probe", "online", "text/plain");
    server.page(
        "/baners/index.php",
        "<html><body bgcolor=\"#3a322c\" text=\"#efe6d2\" link=\"#f0c060\"><center><a href=\"shop.php\">Tarvik 2: the road goes on</a>"
        "</center></body></html>");
    server.page("/baners/shop.php", "<p>shop</p>");
    std::vector<std::filesystem::path> shots;
    const std::filesystem::path dir = "menus";
    for (const auto& profile : menuProfiles()) {
        for (const char* lng : {"eng", "rus"}) {
            const std::string tag = std::string(profile.label) + "_" + lng;
            SCOPED_TRACE(tag);
            HarnessOptions o;
            o.model = profile.model;
            o.screenHeight = profile.screenHeight;
            Harness h(o);
            h.settings().store.setLang(lng);
            auto shoot = [&](const std::string& screen) {
                EXPECT_EQ(missingPictures(h), std::vector<std::string>{}) << screen;
                auto file = h.screenshot((dir / (tag + "_" + screen + ".png")).string());
                shots.push_back(file);
            };
            h.director().changeScene("mainmenu");
            h.runMs(200);
            shoot("loading");
            h.runMs(400);
            shoot("mainmenu");
            h.director().changeScene("options");
            h.runMs(600);
            shoot("options");
            h.director().changeScene("about");
            h.runMs(600);
            shoot("about");
            h.director().changeScene("intro");
            h.runMs(1000);
            shoot("intro");
            h.runMs(1000);
            shoot("intro_slide");
        }
    }
    // The main menu with the bottom banner, and the board, on the desktop profile.
    {
        HarnessOptions o;
        o.extraArgs = {"--probe-url", server.url("/probe"), "--banner-server", server.origin()};
        Harness h(o);
        h.runMs(600);
        ASSERT_TRUE(h.ctx().banners->bottomBanner.isShowBanner);
        shots.push_back(h.screenshot((dir / "android_eng_banner.png").string()));
        server.page("/baners/index.php",
                    "<html><body><h1>The board</h1><p>News from the wasteland: the bar has a new radio, the "
                    "seekers are back from the river.</p><a href=\"shop.php\">To the shop</a></body></html>");
        ASSERT_TRUE(h.tapObject("board"));
        h.runFrames(1);
        shots.push_back(h.screenshot((dir / "android_eng_board.png").string()));
    }
    ASSERT_FALSE(shots.empty());
    contactSheet(shots, 6, shots.front().parent_path() / "contact_sheet.jpg", {.cellWidth = 320, .cellHeight = 240, .margin = 4});
}

} // namespace
