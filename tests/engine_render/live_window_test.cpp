// The live platform in a window (SDL's dummy video driver, software renderer): the
// content frame is scaled into the window as the scale mode says, and the mouse is
// mapped back through the window's current size.
#include <cstdlib>

#include "engine/platform/sdl_platform.h"
#include "engine_render/render_fixture.h"

namespace engine::test {
namespace {

struct Taps : InputSink {
    std::vector<Point> points;
    void onTouch(TouchPhase, double x, double y, long) override { points.push_back({x, y}); }
    void onKey(const KeyEvent&) override {}
    void onQuit() override {}
};

class LiveWindow : public ::testing::Test {
protected:
    void open(ScaleMode mode, int ww, int wh) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PlatformOptions o;
        o.contentWidth = 200;
        o.contentHeight = 100;
        o.windowWidth = ww;
        o.windowHeight = wh;
        o.scaleMode = mode;
        o.resourceDir = dir.path().string();
        std::string error;
        platform = makeSdlPlatform(o, error);
        ASSERT_NE(platform, nullptr) << error;
        sdl = dynamic_cast<SdlPlatform*>(platform.get());
        ASSERT_NE(sdl, nullptr);
        ASSERT_NE(sdl->window(), nullptr);
    }
    // Window pixel after present (the software renderer keeps the window surface).
    Rgb windowPixel(int x, int y) {
        Uint32 p = 0;
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(sdl->sdlRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
    Point click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        Taps taps;
        platform->pollEvents(taps);
        return taps.points.empty() ? Point{-1, -1} : taps.points.front();
    }
    TempDir dir;
    std::unique_ptr<Platform> platform;
    SdlPlatform* sdl = nullptr;
};

TEST_F(LiveWindow, CropFillsTheWindowAndCutsTheOverflow) {
    open(ScaleMode::Crop, 400, 400);  // scale 4: 800 × 400 shown, 200 cut off each side
    Display display(platform->renderer());
    writePng(dir.path() / "halves.png", 200, 100, [](int x, int) { return x < 100 ? kRed : kBlue; });
    auto img = display.newImage(&display.stage(), "halves.png");
    img->x = 100;
    img->y = 50;
    platform->beginFrame();
    display.render();
    platform->present();
    EXPECT_TRUE(near(windowPixel(2, 2), {255, 0, 0}));
    EXPECT_TRUE(near(windowPixel(197, 200), {255, 0, 0}));
    EXPECT_TRUE(near(windowPixel(203, 200), {0, 0, 255}));
    EXPECT_TRUE(near(windowPixel(398, 398), {0, 0, 255}));
    // A window point maps to the content point drawn under it.
    Point p = click(0, 0);
    EXPECT_NEAR(p.x, 50, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    p = click(200, 200);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
}

TEST_F(LiveWindow, StretchFollowsTheWindowThroughAResize) {
    open(ScaleMode::Stretch, 400, 400);
    Point p = click(200, 200);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
    SDL_SetWindowSize(sdl->window(), 800, 200);
    p = click(200, 100);
    EXPECT_NEAR(p.x, 50, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
}

} // namespace
} // namespace engine::test
