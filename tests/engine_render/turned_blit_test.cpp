// Turned pictures drawn by our own blitter must give the very pixels SDL's software
// renderer gives for the same triangles: on their own against SDL_RenderGeometry, then
// through the renderer (cells, a trimmed picture's box, pictures partly off the target),
// then in partial redraws of a window, which must stay the same as a full redraw.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <vector>

#include "engine/platform/sdl_platform.h"
#include "engine/render/ready_picture.h"
#include "engine/render/turned_blit.h"
#include "engine_render/render_fixture.h"

namespace engine::test {
namespace {

// A picture whose texels tell where they come from, with fully transparent, opaque and
// half-transparent ones and a transparent border (so that a trimmed box is smaller).
Uint32 mottled(int x, int y, int w, int h) {
    if (x < 2 || y < 3 || x >= w - 1 || y >= h - 2) return 0;
    const Uint32 colour =
        static_cast<Uint32>(x * 9 & 255) << 16 | static_cast<Uint32>(y * 7 & 255) << 8 | static_cast<Uint32>((x * y) & 255);
    const int kind = (x * 3 + y * 5) % 7;
    const Uint32 alpha = kind == 0 ? 0 : kind < 4 ? 255 : static_cast<Uint32>(30 + (x * 37 + y * 11) % 220);
    return alpha << 24 | colour;
}

// Quads as execTexture hands them over: two triangles, texture coordinates of a part of
// the picture, at any angle but a right one (SDL draws those as a rotated copy).
struct Quad {
    SDL_Vertex v[4];
    Uint8 alpha;
};
Quad turnedQuad(std::mt19937& rng, int texW, int texH, double cx, double cy) {
    std::uniform_real_distribution<double> unit(0, 1);
    const int sx = static_cast<int>(unit(rng) * texW / 3), sy = static_cast<int>(unit(rng) * texH / 3);
    const int sw = 1 + static_cast<int>(unit(rng) * (texW - sx - 1)), sh = 1 + static_cast<int>(unit(rng) * (texH - sy - 1));
    double angle = unit(rng) * 2 * M_PI;
    if (std::abs(std::remainder(angle, M_PI / 2)) < 0.01) angle += 0.1;
    const double scale = 0.4 + unit(rng) * 2.6, c = std::cos(angle), s = std::sin(angle);
    const double hw = sw * scale / 2, hh = sh * scale / 2;
    const Uint8 alpha = unit(rng) < 0.5 ? 255 : static_cast<Uint8>(20 + unit(rng) * 230);
    const SDL_Color white{255, 255, 255, alpha};
    const float u0 = static_cast<float>(sx) / texW, v0 = static_cast<float>(sy) / texH;
    const float u1 = static_cast<float>(sx + sw) / texW, v1 = static_cast<float>(sy + sh) / texH;
    const double lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    Quad q{};
    q.alpha = alpha;
    for (int i = 0; i < 4; ++i)
        q.v[i] = {{static_cast<float>(cx + lx[i] * c - ly[i] * s), static_cast<float>(cy + lx[i] * s + ly[i] * c)}, white, {us[i], vs[i]}};
    return q;
}

TEST(TurnedBlit, DrawsTheTrianglesPixelForPixelAsSdlsSoftwareRendererDoes) {
    constexpr int W = 120, H = 90, kCases = 160;
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    std::mt19937 rng(11);
    int drawn = 0;
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (int k = 0; k < kCases; ++k) {
            const int texW = 6 + static_cast<int>(rng() % 50), texH = 6 + static_cast<int>(rng() % 40);
            std::vector<Uint32> whole(static_cast<size_t>(texW) * texH);
            for (int y = 0; y < texH; ++y)
                for (int x = 0; x < texW; ++x) whole[static_cast<size_t>(y) * texW + x] = mottled(x, y, texW, texH);
            // Ours reads only the box inside the transparent border, as a trimmed picture holds it.
            const int bx = 2, by = 3, bw = texW - 3, bh = texH - 5;
            std::vector<Uint32> box(static_cast<size_t>(bw) * bh);
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x) box[static_cast<size_t>(y) * bw + x] = whole[static_cast<size_t>(y + by) * texW + x + bx];
            // Cases in turn: inside the target, under a clip, and partly off an edge.
            const int kind = k % 3;
            const double cx = kind == 2 ? (k % 2 ? 4 : W - 4) : 20 + static_cast<int>(rng() % (W - 40));
            const double cy = kind == 2 ? static_cast<int>(rng() % H) : 15 + static_cast<int>(rng() % (H - 30));
            const Quad q = turnedQuad(rng, texW, texH, cx, cy);
            const SDL_Rect clip = kind == 1 ? SDL_Rect{25, 12, 60, 50} : SDL_Rect{0, 0, W, H};

            SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format);
            ASSERT_NE(target, nullptr);
            std::vector<Uint32> before(static_cast<size_t>(W) * H);
            for (size_t i = 0; i < before.size(); ++i)  // a window's top byte is 0 where it holds no alpha
                before[i] = static_cast<Uint32>(rng()) & (format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu);
            for (int y = 0; y < H; ++y)
                std::copy_n(before.data() + y * W, W, static_cast<Uint32*>(target->pixels) + y * (target->pitch / 4));
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
            SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texW, texH);
            ASSERT_TRUE(sdl && tex);
            SDL_UpdateTexture(tex, nullptr, whole.data(), texW * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_RenderSetClipRect(sdl, &clip);
            ASSERT_EQ(SDL_RenderGeometry(sdl, tex, q.v, 4, idx, 6), 0);
            SDL_RenderFlush(sdl);

            std::vector<Uint32> ours = before;
            const turned_blit::Texels texels{box.data(), bw, bx, by, bw, bh, texW, texH};
            const turned_blit::Target onto{ours.data(), W, clip, format == SDL_PIXELFORMAT_ARGB8888};
            turned_blit::drawTriangles(texels, q.v, idx, 2, q.alpha, onto);

            int differ = 0, changed = 0, outsideClip = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const Uint32 theirs = static_cast<const Uint32*>(target->pixels)[y * (target->pitch / 4) + x];
                    const size_t i = static_cast<size_t>(y) * W + x;
                    differ += theirs != ours[i];
                    changed += ours[i] != before[i];
                    const SDL_Point p{x, y};
                    outsideClip += ours[i] != before[i] && !SDL_PointInRect(&p, &clip);
                }
            EXPECT_EQ(differ, 0) << "case " << k << " ("
                                 << (kind == 0   ? "inside"
                                     : kind == 1 ? "clipped"
                                                 : "off an edge")
                                 << "), " << SDL_GetPixelFormatName(format) << ", alpha " << int(q.alpha);
            EXPECT_EQ(outsideClip, 0) << "case " << k;
            drawn += changed > 0;
            SDL_DestroyTexture(tex);
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(target);
        }
    }
    EXPECT_GT(drawn, kCases) << "most cases put pixels on the target";
}

// SDL's divisions by 255 in its blend, at a few points where a shift would round otherwise.
TEST(TurnedBlit, BlendsAsSdlsTriangleLoopDoes) {
    struct Case {
        Uint32 texel, target;
        Uint8 alpha;
        bool targetAlpha;
        Uint32 out;
    } cases[] = {
        {0x00FFFFFFu, 0x12345678u, 255, true, 0x12345678u},  // nothing shows
        {0xFF102030u, 0x12345678u, 255, true, 0xFF102030u},  // opaque: copied
        {0xFF102030u, 0x00345678u, 255, false, 0x00102030u},  // no alpha in the target: its top byte 0
        {0x80FF0000u, 0xFF0000FFu, 255, true, 0xFF80007Fu},  // 255 × 128 / 255 = 128; 255 × 127 / 255 = 127
        {0xFFFFFFFFu, 0xFF000000u, 128, true, 0xFF808080u},   // faded by the vertex alpha
        {0x01FFFFFFu, 0x00000000u, 128, true, 0x00000000u},   // 1 × 128 / 255 rounds to nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(turned_blit::blendOne(c.texel, c.target, c.alpha, c.targetAlpha), c.out)
            << std::hex << c.texel << " over " << c.target << " at " << std::dec << int(c.alpha);
}

// Writes a picture and its ready twin, so that the renderer holds its texels in place.
void readyPicture(const std::filesystem::path& dir, const std::string& name, int w, int h, const std::function<Uint32(int, int)>& paint) {
    writePng(dir / name, w, h, paint);
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = paint(x, y);
    const auto bytes = encodeReadyPicture(px.data(), w, h, w);
    std::ofstream(dir / (name + kReadyPictureSuffix), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Through the whole renderer: a turned picture inside the frame, one faded, one partly off
// the left edge, one big enough to be cut into cells, and a plain PNG one (its texels are
// not held in place, so SDL draws it): the frame is SDL's own.
TEST(TurnedPicture, TheRendererDrawsThemOnTheCpuAsSdlWould) {
    HeadlessScene scene(320, 200);
    readyPicture(scene.dir.path(), "crate.png", 40, 30, [](int x, int y) { return mottled(x, y, 40, 30); });
    readyPicture(scene.dir.path(), "lamp.png", 300, 60, [](int x, int y) { return mottled(x, y, 300, 60); });
    scene.picture("plain.png", 20, 20, [](int x, int y) { return mottled(x, y, 20, 20); });
    auto& d = *scene.display;
    auto back = d.newRect(&d.stage(), 160, 100, 320, 200);
    back->fill = {0.3, 0.5, 0.6, 1};
    auto crate = d.newImage(&d.stage(), "crate.png");
    auto faded = d.newImage(&d.stage(), "crate.png");
    auto edge = d.newImage(&d.stage(), "crate.png");
    auto lamp = d.newImage(&d.stage(), "lamp.png");
    auto plain = d.newImage(&d.stage(), "plain.png");
    crate->x = 60, crate->y = 50;
    faded->x = 120, faded->y = 60, faded->alpha = 0.45, faded->xScale = 1.7, faded->yScale = 0.6;
    edge->x = 5, edge->y = 150, edge->xScale = edge->yScale = 2;
    lamp->x = 170, lamp->y = 120, lamp->xScale = lamp->yScale = 1.3;
    plain->x = 280, plain->y = 40;
    auto& backend = dynamic_cast<SdlPlatform&>(*scene.platform).sdlBackend();
    for (int f = 0; f < 6; ++f) {
        crate->rotation = 17 + f * 31;
        faded->rotation = -40 + f * 13;
        edge->rotation = 5 + f * 47;
        lamp->rotation = 3 + f * 11;
        plain->rotation = 60 + f * 7;
        std::vector<Uint32> frames[2];
        for (int k = 0; k < 2; ++k) {
            backend.setTurnedOnCpu(k == 1);
            ASSERT_NO_FATAL_FAILURE(scene.draw());
            const SDL_Surface* s = scene.frame();
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x) frames[k].push_back(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
            if (k == 1) {
                EXPECT_EQ(backend.cpuTurnedPictures(), 4) << "frame " << f << ": all but the plain PNG";
            }
        }
        int differ = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) differ += frames[0][i] != frames[1][i];
        EXPECT_EQ(differ, 0) << "frame " << f;
    }
}

// A window redrawing only what changed, against one redrawing whole: turned pictures
// moving, one under an opaque band that hides part of it, one faded, one crossing the
// window's edge, in a window twice the content's size and in a letterboxed one.
TEST(TurnedPicture, PartialRedrawsStayTheSameAsFullOnes) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    TempDir dir;
    readyPicture(dir.path(), "sky.png", 200, 100,
                 [](int x, int y) { return 0xFF000000u | static_cast<Uint32>(x & 255) << 16 | static_cast<Uint32>(y * 2) << 8 | 0x50u; });
    readyPicture(dir.path(), "band.png", 200, 30, [](int x, int y) { return y > 4 ? 0xFF403020u : (x % 3 ? 0x80604030u : 0u); });
    readyPicture(dir.path(), "crate.png", 24, 18, [](int x, int y) { return mottled(x, y, 24, 18); });
    struct Case {
        ScaleMode mode;
        int w, h;
    } cases[] = {{ScaleMode::Stretch, 400, 200}, {ScaleMode::Fit, 300, 100}};
    for (const Case& c : cases) {
        std::unique_ptr<Platform> windows[2];
        std::unique_ptr<Display> displays[2];
        std::vector<ImagePtr> crates[2];
        ImagePtr bands[2];
        for (int k = 0; k < 2; ++k) {
            PlatformOptions o;
            o.renderer = RendererChoice::Software;
            o.contentWidth = 200;
            o.contentHeight = 100;
            o.windowWidth = c.w;
            o.windowHeight = c.h;
            o.scaleMode = c.mode;
            o.resourceDir = dir.path().string();
            std::string error;
            windows[k] = makeSdlPlatform(o, error);
            ASSERT_NE(windows[k], nullptr) << error;
            if (std::string(SDL_GetCurrentVideoDriver()) != "dummy") GTEST_SKIP() << "needs SDL's dummy video driver";
            auto& live = dynamic_cast<SdlPlatform&>(*windows[k]);
            ASSERT_TRUE(live.drawsOnWindowSurface());
            live.sdlBackend().setPartialRedraw(k == 0);
            displays[k] = std::make_unique<Display>(windows[k]->renderer());
            auto& d = *displays[k];
            auto sky = d.newImage(&d.stage(), "sky.png");
            sky->anchorX = sky->anchorY = 0;
            for (int i = 0; i < 4; ++i) crates[k].push_back(d.newImage(&d.stage(), "crate.png"));
            bands[k] = d.newImage(&d.stage(), "band.png");
            bands[k]->anchorX = bands[k]->anchorY = 0;
            bands[k]->y = 70;
            crates[k][2]->alpha = 0.55;
        }
        auto readWindow = [](Platform& p) {
            SDL_Renderer* sr = dynamic_cast<SdlPlatform&>(p).sdlRenderer();
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(sr, &w, &h);
            std::vector<Uint32> px(static_cast<size_t>(w) * h);
            SDL_RenderReadPixels(sr, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
            return px;
        };
        int partialFrames = 0, onCpu = 0, cpuRects = 0;
        for (int f = 0; f < 24; ++f) {
            std::vector<Uint32> frames[2];
            for (int k = 0; k < 2; ++k) {
                auto& t = crates[k];
                t[0]->x = 40 + f * 2, t[0]->y = 40, t[0]->rotation = f * 13;
                t[1]->x = 120, t[1]->y = 72, t[1]->rotation = 20 + f * 7;  // half under the band
                t[2]->x = 150, t[2]->y = 30, t[2]->rotation = -f * 11;
                t[3]->x = 198, t[3]->y = 50 + f, t[3]->rotation = 33 + f * 5;  // across the right edge
                windows[k]->beginFrame();
                displays[k]->render();
                auto& backend = dynamic_cast<SdlPlatform&>(*windows[k]).sdlBackend();
                const auto& changed = backend.finishFrame();
                if (k == 0 && !(changed.size() == 1 && changed[0].w == c.w && changed[0].h == c.h)) ++partialFrames;
                if (k == 0) onCpu += backend.cpuTurnedPictures();
                if (k == 0) cpuRects += backend.cpuDrawnRects();
                frames[k] = readWindow(*windows[k]);
            }
            int differ = 0;
            for (size_t i = 0; i < frames[0].size(); ++i) differ += frames[0][i] != frames[1][i];
            EXPECT_EQ(differ, 0) << c.w << "x" << c.h << " frame " << f;
        }
        EXPECT_GT(partialFrames, 18) << c.w << "x" << c.h << ": most frames redraw only a part";
        EXPECT_GT(onCpu, 24 * 3) << c.w << "x" << c.h << ": the turned pictures are drawn on the CPU in the changed parts";
#if defined(__x86_64__) || defined(__i386__)
        // Where SDL's blits blend as pixel_rows does (x86), whole changed parts are composed
        // on the CPU, the turned pictures in them included.
        EXPECT_GT(cpuRects, 24) << c.w << "x" << c.h;
#endif
    }
}

} // namespace
} // namespace engine::test
