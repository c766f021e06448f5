// The live platform in a window (SDL's dummy video driver, software renderer): the
// content frame is scaled into the window as the scale mode says, and the mouse is
// mapped back through the window's current size.
#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/platform/sdl_platform.h"
#include "engine/render/ready_picture.h"
#include "engine_render/render_fixture.h"

namespace engine::test {
namespace {

// The ready twin the asset generator would write for a w x h picture painted by `paint`.
void writeTwin(const std::filesystem::path& twin, int w, int h, const std::function<Uint32(int, int)>& paint) {
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = paint(x, y);
    const auto bytes = encodeReadyPicture(px.data(), w, h, w);
    std::ofstream(twin, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Taps : InputSink {
    std::vector<Point> points;
    void onTouch(TouchPhase, double x, double y, long) override { points.push_back({x, y}); }
    void onKey(const KeyEvent&) override {}
    void onQuit() override {}
};

class LiveWindow : public ::testing::Test {
protected:
    PlatformOptions windowOptions(ScaleMode mode, int ww, int wh, RendererChoice choice, int cw = 200, int ch = 100) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);  // a run under X may ask for x11
        PlatformOptions o;
        o.renderer = choice;
        o.contentWidth = cw;
        o.contentHeight = ch;
        o.windowWidth = ww;
        o.windowHeight = wh;
        o.scaleMode = mode;
        o.resourceDir = dir.path().string();
        return o;
    }
    void open(ScaleMode mode, int ww, int wh, RendererChoice choice = RendererChoice::Auto) {
        std::string error;
        platform = makeSdlPlatform(windowOptions(mode, ww, wh, choice), error);
        ASSERT_NE(platform, nullptr) << error;
        sdl = dynamic_cast<SdlPlatform*>(platform.get());
        ASSERT_NE(sdl, nullptr);
        ASSERT_NE(sdl->window(), nullptr);
    }
    // One of two software windows that play the same frames: with `partial` it redraws
    // only what changed, without it redraws whole. Skips the test off SDL's dummy driver.
    void openTwin(std::unique_ptr<Platform>& window, int cw, int ch, ScaleMode mode, int ww, int wh, bool partial) {
        std::string error;
        window = makeSdlPlatform(windowOptions(mode, ww, wh, RendererChoice::Software, cw, ch), error);
        ASSERT_NE(window, nullptr) << error;
        if (std::string(SDL_GetCurrentVideoDriver()) != "dummy") GTEST_SKIP() << "needs SDL's dummy video driver";
        auto* live = dynamic_cast<SdlPlatform*>(window.get());
        ASSERT_TRUE(live && live->drawsOnWindowSurface());
        live->sdlBackend().setPartialRedraw(partial);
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

TEST_F(LiveWindow, FitLetterboxesInTheFrameColourAndMapsClicksThroughTheBars) {
    open(ScaleMode::Fit, 600, 200);  // content 200 x 100 at scale 2: 400 x 200, bars of 100 each side
    Display display(platform->renderer());
    writePng(dir.path() / "halves.png", 200, 100, [](int x, int) { return x < 100 ? kRed : kBlue; });
    auto img = display.newImage(&display.stage(), "halves.png");
    img->x = 100;
    img->y = 50;
    platform->beginFrame();
    display.render();
    platform->present();
    const Rgb frame{0x2b, 0x24, 0x20};
    for (int x : {0, 50, 98, 502, 599}) EXPECT_TRUE(near(windowPixel(x, 100), frame)) << x;
    EXPECT_TRUE(near(windowPixel(102, 100), {255, 0, 0}));
    EXPECT_TRUE(near(windowPixel(297, 5), {255, 0, 0}));
    EXPECT_TRUE(near(windowPixel(303, 195), {0, 0, 255}));
    EXPECT_TRUE(near(windowPixel(497, 100), {0, 0, 255}));
    Point p = click(100, 0);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    p = click(300, 100);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
    // A taller window after a resize: the bars move above and below.
    SDL_SetWindowSize(sdl->window(), 200, 400);
    p = click(100, 150);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
}

TEST_F(LiveWindow, FullScreenReturnsToTheWindowSizeThePlayerHad) {
    open(ScaleMode::Fit, 400, 300);
    SDL_SetWindowSize(sdl->window(), 520, 330);  // the player's own size
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    for (int round = 0; round < 2; ++round) {
        platform->setFullscreen(true);
        EXPECT_TRUE(sdl->isFullscreen());
        EXPECT_TRUE(SDL_GetWindowFlags(sdl->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl->window(), &w, &h);
        EXPECT_EQ(w, desktop.w);
        EXPECT_EQ(h, desktop.h);
        platform->setFullscreen(true);  // asked twice: still the same size to return to
        platform->setFullscreen(false);
        EXPECT_FALSE(SDL_GetWindowFlags(sdl->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_GetWindowSize(sdl->window(), &w, &h);
        EXPECT_EQ(w, 520) << "round " << round;
        EXPECT_EQ(h, 330);
    }
}

// The dummy driver has no GPU renderer: every choice ends on SDL's software renderer
// drawing at the window's size straight onto the window surface, and a screenshot is
// still the content area at content size.
TEST_F(LiveWindow, WithoutAGpuTheSoftwareRendererDrawsOnTheWindowAndScreenshotsStayContentSized) {
    open(ScaleMode::Stretch, 400, 300);
    if (std::string(SDL_GetCurrentVideoDriver()) != "dummy") GTEST_SKIP() << "needs SDL's dummy video driver";
    platform.reset();
    for (RendererChoice choice : {RendererChoice::Auto, RendererChoice::Gpu, RendererChoice::Software}) {
        open(ScaleMode::Stretch, 400, 300, choice);
        EXPECT_TRUE(sdl->drawsOnWindowSurface());
        EXPECT_EQ(sdl->rendererName(), "software");
        Display display(platform->renderer());
        writePng(dir.path() / "quarters.png", 200, 100,
                 [](int x, int y) { return y < 50 ? (x < 100 ? kRed : kGreen) : (x < 100 ? kBlue : kWhite); });
        auto img = display.newImage(&display.stage(), "quarters.png");
        img->x = 100;
        img->y = 50;
        platform->beginFrame();
        display.render();
        platform->present();
        // Each content pixel covers 2 x 3 window pixels.
        EXPECT_TRUE(near(windowPixel(199, 149), {255, 0, 0}));
        EXPECT_TRUE(near(windowPixel(200, 149), {0, 255, 0}));
        EXPECT_TRUE(near(windowPixel(199, 150), {0, 0, 255}));
        EXPECT_TRUE(near(windowPixel(399, 299), {255, 255, 255}));
        const auto shot = dir.path() / "shot.png";
        ASSERT_TRUE(platform->saveScreenshot(shot.string()));
        SDL_Surface* s = IMG_Load(shot.string().c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, 200);
        EXPECT_EQ(s->h, 100);
        SDL_FreeSurface(s);
        platform.reset();
    }
}

TEST(RendererChoice, SoftwareRasterisersAreToldFromGpusByTheirGlNames) {
    struct Case {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"SVGA3D; build: RELEASE; LLVM;", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSoftwareRasteriser(c.name), c.software) << c.name;
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

// Idle screens redraw only what moved: every partial frame must equal a full redraw of
// the same state. A sky band drifts under a picture whose lower part is opaque, a small
// picture turns, a rectangle slides, a picture fades and a text changes, in windows of
// the content's size, twice its size and with letterbox bars. They all sit in the
// content's top-left quarter: a frame where nearly everything changed is drawn whole.
//
// Once from plain pictures (SDL draws the changed parts at the content's scale) and once
// from ready pictures, whose changed parts are composed on the CPU (so are those drawn from
// pre-scaled copies at twice the size), in the same frames as parts that SDL draws (the
// turning dot): both must match SDL's full redraw exactly.
TEST_F(LiveWindow, APartialFrameIsTheSameAsAFullRedraw) {
    struct Case {
        ScaleMode mode;
        int w, h;
    } cases[] = {{ScaleMode::Stretch, 400, 200}, {ScaleMode::Stretch, 800, 400}, {ScaleMode::Fit, 600, 200}};
    struct Picture {
        const char* name;
        int w, h;
        std::function<Uint32(int, int)> paint;
    } pictures[] = {
        {"sky.png", 300, 100,
         [](int x, int y) { return 0xFF000000u | static_cast<Uint32>((x * 7) & 255) << 16 | static_cast<Uint32>(y * 2) << 8 | 0x60u; }},
        // Opaque at the bottom, over it bands of every alpha (SDL rounds each its own way).
        {"front.png", 200, 100,
         [](int x, int y) {
        return y >= 60 ? 0xFF302010u : (y > 40 && x % 50 < 20 ? static_cast<Uint32>((x * 9 + y * 13) & 255) << 24 | 0xF0C0A0u : 0u);
    }},
        {"dot.png", 20, 20, [](int x, int y) { return (x - 10) * (x - 10) + (y - 10) * (y - 10) < 80 ? kRed : 0u; }},
    };
    for (int pass = 0; pass < 6; ++pass) {
        const bool ready = pass >= 3;
        const Case& c = cases[pass % 3];
        for (const auto& p : pictures) {
            writePng(dir.path() / p.name, p.w, p.h, p.paint);
            const auto twin = dir.path() / (std::string(p.name) + kReadyPictureSuffix);
            std::filesystem::remove(twin);
            if (!ready) continue;
            writeTwin(twin, p.w, p.h, p.paint);
        }
        // Two windows play the same frames: one redraws only what changed, one redraws whole.
        std::unique_ptr<Platform> windows[2];
        std::unique_ptr<Display> displays[2];
        struct Things {
            ImagePtr sky1, sky2, dot, ghost;
            RectPtr bar;
            TextPtr label;
        } things[2];
        for (int k = 0; k < 2; ++k) {
            ASSERT_NO_FATAL_FAILURE(openTwin(windows[k], 400, 200, c.mode, c.w, c.h, k == 0));
            if (IsSkipped()) return;
            displays[k] = std::make_unique<Display>(windows[k]->renderer());
            auto& d = *displays[k];
            auto& t = things[k];
            t.sky1 = d.newImage(&d.stage(), "sky.png");
            t.sky2 = d.newImage(&d.stage(), "sky.png");
            for (auto& s : {t.sky1, t.sky2}) s->anchorX = s->anchorY = 0;
            auto front = d.newImage(&d.stage(), "front.png");
            front->anchorX = front->anchorY = 0;
            t.dot = d.newImage(&d.stage(), "dot.png");
            t.dot->x = 150;
            t.dot->y = 75;  // over the opaque part, where the sky changes nothing
            t.bar = d.newRect(&d.stage(), 0, 80, 30, 8);
            t.bar->fill = {0.2, 0.9, 0.3, 1};
            t.ghost = d.newImageRect(&d.stage(), "dot.png", 30, 30);
            t.ghost->x = 40;
            t.ghost->y = 25;
        }
        auto readWindow = [](Platform& p) {
            SDL_Renderer* sr = dynamic_cast<SdlPlatform&>(p).sdlRenderer();
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(sr, &w, &h);
            std::vector<Uint32> px(static_cast<size_t>(w) * h);
            SDL_RenderReadPixels(sr, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
            return px;
        };
        int partialFrames = 0, cpuRects = 0;
        for (int f = 0; f < 40; ++f) {
            std::vector<Uint32> frames[2];
            for (int k = 0; k < 2; ++k) {
                auto& t = things[k];
                t.sky1->x = -f * 3;
                t.sky2->x = t.sky1->x + 300;
                t.dot->rotation = f * 9;
                t.bar->x = 10 + (f * 4) % 160;
                t.ghost->alpha = 0.3 + 0.02 * f;
                if (f % 10 == 0) {
                    if (t.label) t.label->removeSelf();
                    t.label = displays[k]->newText(&displays[k]->stage(), "frame " + std::to_string(f), 60, 10, {12, {1, 1, 0.5, 1}});
                }
                windows[k]->beginFrame();
                displays[k]->render();
                const auto& changed = dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend().finishFrame();
                if (k == 0 && !(changed.size() == 1 && changed[0].w == c.w && changed[0].h == c.h)) ++partialFrames;
                if (k == 0) cpuRects += dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend().cpuDrawnRects();
                frames[k] = readWindow(*windows[k]);
            }
            int differ = 0;
            for (size_t i = 0; i < frames[0].size(); ++i) differ += frames[0][i] != frames[1][i];
            EXPECT_EQ(differ, 0) << c.w << "x" << c.h << " frame " << f << (ready ? ", ready pictures" : "");
        }
        EXPECT_GT(partialFrames, 30) << c.w << "x" << c.h << ": most frames redraw only a part";
        // The changed parts of ready pictures are drawn on the CPU (where this machine's SDL
        // blends as pixel_rows does: x86).
#if defined(__x86_64__) || defined(__i386__)
        // Twice the size, every picture is drawn from its pre-scaled copy, which is ours.
        const bool scaled = c.w == 800;
        if (ready || scaled) {
            EXPECT_GT(cpuRects, 30) << c.w << "x" << c.h;
        }
#endif
        if (!ready && !scaled) {
            EXPECT_EQ(cpuRects, 0) << "plain pictures are not held in place";
        }
        for (int k = 0; k < 2; ++k) {
            things[k] = {};
            displays[k].reset();
            windows[k].reset();
        }
    }
}

// A frame where nearly everything moved (a race's scenery scrolling) is drawn whole, and
// what opaque pictures above hide is left out or drawn clipped: the frame must be the
// same as one drawn straight. Under an opaque ground band: a sky, a cloud picture scaled
// (drawn from its copy), a mirrored one, a faded one and a turned one; over it, a
// half-transparent haze; in windows of the content's size, twice its size and letterboxed.
// Once from plain pictures and once from ready ones, whose upright pictures at full alpha
// the whole frame composes on the CPU between those SDL draws.
TEST_F(LiveWindow, PicturesHiddenByOpaqueOnesAboveAreLeftOutAndTheFrameIsTheSame) {
    struct Case {
        ScaleMode mode;
        int w, h;
    } cases[] = {{ScaleMode::Stretch, 200, 100}, {ScaleMode::Stretch, 400, 200}, {ScaleMode::Fit, 300, 100}};
    struct Picture {
        const char* name;
        int w, h;
        std::function<Uint32(int, int)> paint;
    } pictures[] = {
        {"sky.png", 400, 100,
         [](int x, int y) { return 0xFF000000u | static_cast<Uint32>((x * 3) & 255) << 16 | static_cast<Uint32>(y * 2) << 8 | 0x90u; }},
        {"cloud.png", 60, 30, [](int x, int y) { return static_cast<Uint32>(60 + (x * 3 + y * 5) % 190) << 24 | 0xE0E0F0u; }},
        // Opaque from row 48 down, with a ragged half-transparent edge above it (and big
        // enough for a cell plan).
        {"ground.png", 400, 100,
         [](int x, int y) {
        if (y >= 48) return 0xFF000000u | static_cast<Uint32>(40 + x % 60) << 16 | 0x3010u;
        return y >= 38 && (x / 7) % 2 ? 0x80402010u : 0u;
    }},
        {"haze.png", 200, 100, [](int x, int y) { return static_cast<Uint32>((x + y) % 90) << 24 | 0x80FF80u; }},
    };
    for (int pass = 0; pass < 6; ++pass) {
        const bool ready = pass >= 3;
        const Case& c = cases[pass % 3];
        for (const auto& p : pictures) {
            writePng(dir.path() / p.name, p.w, p.h, p.paint);
            const auto twin = dir.path() / (std::string(p.name) + kReadyPictureSuffix);
            std::filesystem::remove(twin);
            if (!ready) continue;
            writeTwin(twin, p.w, p.h, p.paint);
        }
        {
            std::unique_ptr<Platform> windows[2];
            std::unique_ptr<Display> displays[2];
            std::vector<ImagePtr> things[2];
            for (int k = 0; k < 2; ++k) {
                ASSERT_NO_FATAL_FAILURE(openTwin(windows[k], 200, 100, c.mode, c.w, c.h, k == 0));
                if (IsSkipped()) return;
                displays[k] = std::make_unique<Display>(windows[k]->renderer());
                auto& d = *displays[k];
                for (const char* name : {"sky.png", "cloud.png", "cloud.png", "cloud.png", "cloud.png", "ground.png", "haze.png"})
                    things[k].push_back(d.newImage(&d.stage(), name));
                things[k][2]->xScale = things[k][2]->yScale = 1.5;
                things[k][3]->xScale = -1;
                things[k][4]->alpha = 0.6;
                things[k][5]->anchorX = 0;
                things[k][6]->x = 100;
                things[k][6]->y = 50;
            }
            auto readWindow = [](Platform& p) {
                SDL_Renderer* sr = dynamic_cast<SdlPlatform&>(p).sdlRenderer();
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(sr, &w, &h);
                std::vector<Uint32> px(static_cast<size_t>(w) * h);
                SDL_RenderReadPixels(sr, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
                return px;
            };
            int hidden = 0, onCpu = 0;
            for (int f = 0; f < 12; ++f) {
                std::vector<Uint32> frames[2];
                for (int k = 0; k < 2; ++k) {
                    auto& t = things[k];
                    t[0]->x = 200 - f * 5;
                    t[0]->y = 50;
                    for (int i = 1; i <= 4; ++i) {
                        t[i]->x = 30 + 40 * i - f * 3;
                        t[i]->y = 40 + 12 * i;  // down into the ground
                    }
                    t[1]->rotation = f * 7;
                    t[5]->x = -f * 4;
                    t[5]->y = 50;
                    t[6]->alpha = 0.5 + 0.03 * f;
                    windows[k]->beginFrame();
                    displays[k]->render();
                    dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend().finishFrame();
                    if (k == 0) hidden += dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend().hiddenPictures();
                    if (k == 0) onCpu += dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend().cpuDrawnPictures();
                    frames[k] = readWindow(*windows[k]);
                }
                int differ = 0;
                for (size_t i = 0; i < frames[0].size(); ++i) differ += frames[0][i] != frames[1][i];
                EXPECT_EQ(differ, 0) << c.w << "x" << c.h << " frame " << f;
            }
            EXPECT_GT(hidden, 12) << c.w << "x" << c.h << ": the ground hides part of what lies under it";
#if defined(__x86_64__) || defined(__i386__)
        // Where this machine's SDL blends as pixel_rows does (x86), the sky, the ground and
        // the scaled cloud are composed on the CPU in every frame from the second on (when
        // the cloud's pre-scaled copy is made): from ready pictures, or in the window of
        // twice the size, where every picture is drawn from its copy. Plain pictures
        // drawn at their own size are not held in place: only the scaled cloud's copy is.
            const bool doubled = c.w == 400;
            if (ready || doubled) {
                EXPECT_GE(onCpu, 3 * 11) << c.w << "x" << c.h;
            } else {
                EXPECT_EQ(onCpu, 11) << c.w << "x" << c.h;
            }
#endif
            for (int k = 0; k < 2; ++k) {
                things[k].clear();
                displays[k].reset();
                windows[k].reset();
            }
        }
    }
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

// A band far wider than the window, drawn at its own size and scrolled (the main menu's
// sky): drawn from strips of its twin, it never holds its own texels, and every frame is
// the same as one drawn from them, redrawn whole or in part, opaque or translucent.
TEST_F(LiveWindow, AWideBandAtItsOwnSizeIsDrawnFromStripsOfItsTwin) {
    const int bandW = 900, bandH = 120;
    const std::function<Uint32(int, int)> paints[] = {
        [](int x, int y) { return 0xFF000000u | static_cast<Uint32>((x * 7) & 255) << 16 | static_cast<Uint32>(y * 2) << 8 | 0x60u; },
        [](int x, int y) { return static_cast<Uint32>(40 + (x * 3 + y) % 216) << 24 | static_cast<Uint32>(x & 255) << 16 | 0x3080u; },
    };
    for (const auto& paint : paints) {
        writePng(dir.path() / "band.png", bandW, bandH, paint);
        writeTwin(dir.path() / (std::string("band.png") + kReadyPictureSuffix), bandW, bandH, paint);
        writePng(dir.path() / "ground.png", 400, 200,
                 [](int x, int y) { return 0xFF000000u | static_cast<Uint32>(x / 2) << 8 | static_cast<Uint32>(y); });
        // Window 0 redraws in part and window 1 whole, both from strips; window 2 reads the
        // band's texels when it loads and draws from them.
        std::unique_ptr<Platform> windows[3];
        std::unique_ptr<Display> displays[3];
        ImagePtr bands[3][2];
        for (int k = 0; k < 3; ++k) {
            ASSERT_NO_FATAL_FAILURE(openTwin(windows[k], 400, 200, ScaleMode::Fit, 400, 200, k == 0));
            if (IsSkipped()) return;
            auto& backend = dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend();
            backend.setTexelsOnFirstDraw(k != 2);
            displays[k] = std::make_unique<Display>(windows[k]->renderer());
            auto& d = *displays[k];
            auto ground = d.newImage(&d.stage(), "ground.png");
            ground->anchorX = ground->anchorY = 0;
            for (auto& band : bands[k]) {
                band = d.newImage(&d.stage(), "band.png");
                band->anchorX = band->anchorY = 0;
                band->y = 30;
            }
        }
        for (int f = 0; f < 150; ++f) {
            std::vector<Uint32> frames[3];
            for (int k = 0; k < 3; ++k) {
                // One to seven pixels a frame, past the strips' edges and round the band's end.
                bands[k][0]->x = -((f * (1 + f % 7)) % bandW) - 0.25 * (f % 4);
                bands[k][0]->y = 30 + 0.5 * (f % 3);
                bands[k][1]->x = bands[k][0]->x + bandW;
                windows[k]->beginFrame();
                displays[k]->render();
                dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend().finishFrame();
                SDL_Renderer* sr = dynamic_cast<SdlPlatform&>(*windows[k]).sdlRenderer();
                frames[k].resize(400u * 200u);
                SDL_RenderReadPixels(sr, nullptr, SDL_PIXELFORMAT_ARGB8888, frames[k].data(), 400 * 4);
            }
            for (int k = 0; k < 2; ++k) {
                int differ = 0;
                for (size_t i = 0; i < frames[k].size(); ++i) differ += frames[k][i] != frames[2][i];
                ASSERT_EQ(differ, 0) << "window " << k << ", frame " << f;
            }
        }
        // Held still, the strips that no longer show go.
        for (int f = 0; f <= static_cast<int>(SdlRenderer::kUnusedFrames) + 1; ++f)
            for (int k = 0; k < 2; ++k) {
                bands[k][0]->x = -100;
                bands[k][1]->x = bands[k][0]->x + bandW;
                windows[k]->beginFrame();
                displays[k]->render();
                dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend().finishFrame();
            }
        for (int k = 0; k < 2; ++k) {
            auto& backend = dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend();
            EXPECT_EQ(backend.pictureBytes(), 400u * 200u * 4u) << "only the ground, which has no twin, holds its texels";
            EXPECT_GT(backend.scaledCopyBytes(), 0u);
            EXPECT_EQ(backend.scaledCopyBytes(), 2u * SdlRenderer::kStripWidth * bandH * 4u) << "the two strips that show";
        }
        EXPECT_EQ(dynamic_cast<SdlPlatform&>(*windows[2]).sdlBackend().pictureBytes(), (400u * 200u + bandW * bandH) * 4u);
    }
}

}  // namespace
}  // namespace engine::test
