// Frames for the docs' contact sheet: the main menu with the keys' focus on each of its
// buttons, the bar and the garage by keys, and the game letterboxed in windows of other
// shapes (a live window on SDL's dummy driver, read back after it is presented). Written to
// test-output/desktop/, with contact_sheet.jpg of all of them (a copy lives in docs/screens/).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/director.h"
#include "core/focus_ring.h"
#include "core/settings.h"
#include "engine/platform/sdl_platform.h"
#include "support/contact_sheet.h"
#include "support/harness.h"

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

fs::path outDir() {
    const fs::path dir = fs::path(TARVIK_TEST_OUTPUT_DIR) / "desktop";
    fs::create_directories(dir);
    return dir;
}

void key(Harness& h, const std::string& k) {
    h.key(k, true);
    h.key(k, false);
    h.runFrames(1);
}

/// The game in a live window of `w` x `h` on the dummy driver, after `frames` frames,
/// written as the window shows it.
fs::path letterboxed(const std::vector<std::string>& extra, int w, int h, int frames, const std::string& file) {
    std::random_device rd;
    const fs::path docs = fs::temp_directory_path() / ("tarvik-desktop-frames-" + std::to_string(rd()));
    std::vector<std::string> args = {"--data-dir", docs.string(), "--seed", "4", "--window", std::to_string(w) + "x" + std::to_string(h)};
    args.insert(args.end(), extra.begin(), extra.end());
    ParseResult parsed = parseLaunchOptions(args, [](const char*) -> const char* { return nullptr; });
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    parsed.options.app.probeUrl = "http://127.0.0.1:9/";
    parsed.options.app.bannerServer = "http://127.0.0.1:9";
    std::string error;
    auto app = GameApp::create(parsed.options, error);
    EXPECT_TRUE(app) << error;
    if (!app) return {};
    app->context().online.timeoutMs = 300;
    app->start();
    for (int i = 0; i < frames; ++i) app->frame(i == frames - 1);
    auto* sdl = dynamic_cast<engine::SdlPlatform*>(&app->engine().platform());
    EXPECT_TRUE(sdl && sdl->window());
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl->sdlRenderer(), &ow, &oh);
    EXPECT_EQ(ow, w);
    EXPECT_EQ(oh, h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(sdl->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    // The bars are the frame colour; the picture between them is not.
    auto at = [&](int x, int y) {
        const Uint32 p = static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x];
        return (p & 0xffffff);
    };
    EXPECT_EQ(at(0, 0), 0x2b2420u) << file;
    EXPECT_EQ(at(ow - 1, oh - 1), 0x2b2420u) << file;
    EXPECT_NE(at(ow / 2, oh / 2), 0x2b2420u) << file;
    const fs::path out = outDir() / file;
    EXPECT_EQ(IMG_SavePNG(shot, out.string().c_str()), 0);
    SDL_FreeSurface(shot);
    app.reset();
    std::error_code ec;
    fs::remove_all(docs, ec);
    return out;
}

TEST(DesktopFrames, FocusOnEachMainMenuButtonBarGarageAndLetterboxedWindows) {
    std::vector<fs::path> shots;
    {
        Harness h;
        h.settings().store.resetGame();  // a saved game: Continue is open and takes the focus first
        h.director().changeScene("mainmenu");
        h.runMs(600);
        key(h, "down");
        for (const char* button : {"continue", "options", "about", "board", "newgame"}) {
            ASSERT_EQ(h.ctx().focus.focused()->name, button);
            h.runFrames(1);
            shots.push_back(h.screenshot("desktop/focus_" + std::string(button) + ".png"));
            key(h, "down");
        }
    }
    {
        Harness h(HarnessOptions{.model = "iPad", .screenHeight = 1024});
        h.settings().store.setDialogIdx("idx2");
        h.director().changeScene("bar");
        h.runMs(600);
        key(h, "right");
        shots.push_back(h.screenshot("desktop/bar_ipad_seekers.png"));
        key(h, "return");
        h.runMs(600);
        key(h, "down");
        key(h, "down");
        shots.push_back(h.screenshot("desktop/bar_ipad_board.png"));
    }
    {
        Harness h(HarnessOptions{.model = "iPhone", .screenHeight = 1136, .scene = "options"});
        h.runMs(600);
        key(h, "down");
        key(h, "down");
        key(h, "down");
        shots.push_back(h.screenshot("desktop/options_tall_slider.png"));
    }
    shots.push_back(letterboxed({}, 1000, 400, 40, "window_wide_mainmenu.png"));
    shots.push_back(letterboxed({"--model", "iPad", "--scene", "garage"}, 600, 700, 40, "window_tall_garage.png"));
    contactSheet(shots, 3, outDir() / "contact_sheet.jpg",
                 {.cellWidth = 400, .cellHeight = 260, .margin = 4, .red = 90, .green = 90, .blue = 90});
}

} // namespace
} // namespace tarvik::test
