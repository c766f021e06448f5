// The software renderer's fast paths (pre-scaled copies of scaled pictures, rotated cells
// left out where the picture is fully transparent) draw what the direct path draws.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ready_picture.h"
#include "engine/render/sdl_renderer.h"
#include "engine_render/render_fixture.h"

namespace engine::test {
namespace {

std::vector<Rgb> pixelsOf(const HeadlessScene& scene) {
    std::vector<Rgb> px;
    for (int y = 0; y < scene.frame()->h; ++y)
        for (int x = 0; x < scene.frame()->w; ++x) px.push_back(scene.at(x, y));
    return px;
}

// Every pixel within `tolerance` per channel; names the first one that is not.
::testing::AssertionResult sameFrame(const std::vector<Rgb>& got, const std::vector<Rgb>& want, int width, int tolerance) {
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "frames of different sizes";
    for (size_t i = 0; i < got.size(); ++i)
        if (!near(got[i], want[i], tolerance))
            return ::testing::AssertionFailure()
                   << "at (" << i % width << ", " << i / width << ") " << near(got[i], want[i], tolerance).message();
    return ::testing::AssertionSuccess();
}

// Colour and alpha both vary across the picture, so that scaling and blending both show.
Uint32 gradient(int x, int y) {
    const Uint32 a = static_cast<Uint32>(40 + (x * 7 + y * 3) % 216);
    return a << 24 | static_cast<Uint32>(x * 5 % 256) << 16 | static_cast<Uint32>(y * 9 % 256) << 8 | 0x80u;
}

struct Placement {
    double x, y, xScale, yScale, alpha;
};
struct ScaledCase {
    const char* name;
    int w, h;  // the picture
    std::vector<Placement> placements;
};
void PrintTo(const ScaledCase& c, std::ostream* os) { *os << c.name; }

class ScaledPicture : public ::testing::TestWithParam<ScaledCase> {};

// The first frame draws a scaled picture directly; from the next one on the software
// renderer draws it from a copy scaled once. Every frame must look the same.
TEST_P(ScaledPicture, LaterFramesLookLikeTheFirst) {
    const ScaledCase& c = GetParam();
    HeadlessScene scene;
    auto floor = scene.display->newRect(&scene.display->stage(), 100, 50, 200, 100);
    floor->fill = {0.2, 0.6, 0.3, 1};
    const std::string pic = scene.picture("pic.png", c.w, c.h, gradient);
    for (const Placement& p : c.placements) {
        auto img = scene.display->newImage(&scene.display->stage(), pic);
        img->x = p.x;
        img->y = p.y;
        img->xScale = p.xScale;
        img->yScale = p.yScale;
        img->alpha = p.alpha;
    }
    scene.draw();
    const std::vector<Rgb> first = pixelsOf(scene);
    int covered = 0;
    for (const Rgb& px : first) covered += !near(px, {51, 153, 77}, 2);
    ASSERT_GT(covered, 100) << "the picture must show";
    for (int frame = 2; frame <= 4; ++frame) {
        scene.draw();
        EXPECT_TRUE(sameFrame(pixelsOf(scene), first, 200, 2)) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Software, ScaledPicture,
                         ::testing::Values(ScaledCase{"EnlargedInside", 40, 20, {{100, 50, 1.5, 1.5, 1}}},
                                           ScaledCase{"EnlargedPastTheLeftAndTopEdges", 80, 40, {{10, 5, 1.5, 1.5, 1}}},
                                           ScaledCase{"EnlargedPastTheRightAndBottomEdges", 80, 40, {{195, 95, 1.5, 1.5, 1}}},
                                           ScaledCase{"Shrunk", 120, 60, {{100, 50, 0.7, 0.7, 1}}},
                                           ScaledCase{"UnevenAndHalfTransparent", 30, 40, {{100, 50, 2.3, 1.3, 0.5}}},
                                           ScaledCase{"OnePictureAtTwoSizes", 40, 20, {{50, 50, 1.5, 1.5, 1}, {150, 50, 2, 2, 0.7}}},
                                           ScaledCase{"MirroredPastTheLeftEdge", 80, 40, {{10, 50, -1.5, 1.5, 1}}},
                                           ScaledCase{"ReachingJustInsideTheLeftEdge", 40, 20, {{-25, 50, 1.5, 1.5, 1}}},
                                           ScaledCase{"ReachingJustInsideTheTopEdge", 40, 20, {{100, -12, 1.5, 1.5, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture drawn scaled long enough to have its copy, then replaced by another picture
// of the same size drawn the same way: the new one shows, not the old one's copy.
TEST(ScaledPictureCopy, GoesWithItsPicture) {
    HeadlessScene scene;
    auto red = scene.display->newImage(&scene.display->stage(), scene.picture("red.png", 40, 20, [](int, int) { return kRed; }));
    red->x = 100;
    red->y = 50;
    red->xScale = red->yScale = 1.5;
    scene.draw();
    scene.draw();
    ASSERT_TRUE(near(scene.at(100, 50), {255, 0, 0}));
    red->removeSelf();
    red.reset();
    auto green = scene.display->newImage(&scene.display->stage(), scene.picture("green.png", 40, 20, [](int, int) { return kGreen; }));
    green->x = 100;
    green->y = 50;
    green->xScale = green->yScale = 1.5;
    for (int frame = 1; frame <= 3; ++frame) {
        scene.draw();
        EXPECT_TRUE(near(scene.at(100, 50), {0, 255, 0})) << "frame " << frame;
        EXPECT_TRUE(near(scene.at(100 - 31, 50), {0, 0, 0})) << "frame " << frame;  // 60 wide, not more
    }
}

SdlRenderer& sdlRenderer(HeadlessScene& scene) { return dynamic_cast<SdlRenderer&>(scene.platform->renderer()); }

// Drawn scaled past the target's edge, a picture is drawn from its copy from the first
// frame on, and that is exactly what SDL's own scaled draw gives there.
TEST(ScaledPictureCopy, PastTheEdgeTheFirstFrameIsSdlsOwnDraw) {
    HeadlessScene scene;
    const std::string pic = scene.picture("pic.png", 80, 40, gradient);
    auto img = scene.display->newImage(&scene.display->stage(), pic);
    img->x = 10;
    img->y = 5;
    img->xScale = img->yScale = 1.5;
    scene.draw();
    EXPECT_GT(sdlRenderer(scene).scaledCopyBytes(), 0u);

    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(want);
    SDL_Surface* decoded = IMG_Load((scene.dir.path() / pic).string().c_str());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl, argb);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    const SDL_FRect to{10 - 60, 5 - 30, 120, 60};
    SDL_RenderCopyF(sdl, tex, nullptr, &to);
    SDL_RenderFlush(sdl);
    int differ = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(want->pixels) + y * want->pitch)[x];
            differ +=
                !near(scene.at(x, y), {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)}, 0);
        }
    EXPECT_EQ(differ, 0);
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(decoded);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(want);
}

// A picture that leaves the target (scenery the race has passed) loses its copy after
// a while; back on the target, it looks as it did.
TEST(ScaledPictureCopy, GoesAWhileAfterItsPictureLeavesTheTarget) {
    HeadlessScene scene;
    auto img = scene.display->newImage(&scene.display->stage(), scene.picture("pic.png", 40, 20, gradient));
    img->x = 100;
    img->y = 50;
    img->xScale = img->yScale = 1.5;
    scene.draw();
    const std::vector<Rgb> first = pixelsOf(scene);
    scene.draw();
    ASSERT_GT(sdlRenderer(scene).scaledCopyBytes(), 0u);
    img->x = -500;
    for (Uint64 frame = 0; frame < SdlRenderer::kUnusedFrames; ++frame) scene.draw();
    EXPECT_GT(sdlRenderer(scene).scaledCopyBytes(), 0u) << "kept for a while";
    scene.draw();
    scene.draw();
    EXPECT_EQ(sdlRenderer(scene).scaledCopyBytes(), 0u);
    img->x = 100;
    for (int frame = 1; frame <= 3; ++frame) {
        scene.draw();
        EXPECT_TRUE(sameFrame(pixelsOf(scene), first, 200, 2)) << "back, frame " << frame;
    }
}

// The copies are memory the game does not see: they go with their picture, and however
// many sizes are drawn, no more than the budget is held.
TEST(ScaledPictureCopy, MemoryGoesWithThePictureAndStaysWithinTheBudget) {
    HeadlessScene scene;
    const std::string pic = scene.picture("pic.png", 100, 100, gradient);
    std::vector<ImagePtr> images;
    for (double scale : {18.0, 19.0, 20.0, 21.0, 22.0}) {  // copies of 13 to 19 MB each
        images.push_back(scene.display->newImage(&scene.display->stage(), pic));
        images.back()->x = 100;
        images.back()->y = 50;
        images.back()->xScale = images.back()->yScale = scale;
    }
    scene.draw();
    const std::vector<Rgb> first = pixelsOf(scene);
    for (int frame = 2; frame <= 3; ++frame) {
        scene.draw();
        EXPECT_GT(sdlRenderer(scene).scaledCopyBytes(), 0u);
        EXPECT_LE(sdlRenderer(scene).scaledCopyBytes(), SdlRenderer::kScaledCopyBudget);
        EXPECT_TRUE(sameFrame(pixelsOf(scene), first, 200, 2)) << "frame " << frame;
    }
    for (auto& img : images) img->removeSelf();
    images.clear();
    scene.draw();
    EXPECT_EQ(sdlRenderer(scene).scaledCopyBytes(), 0u);
}

// 750 × 500, drawn turned by 5°, is cut into 3 × 2 cells of 250 × 250 texels. Fully
// transparent but for 3 × 3 red dots (top-left corners below), some at the top of their
// cells, and a faint band; the middle top cell and the right bottom cell hold
// nothing. `background` fills the rest.
constexpr int kDots[][2] = {{2, 2}, {40, 200}, {700, 4}, {120, 254}, {300, 300}, {440, 450}};
Uint32 dotted(int x, int y, Uint32 background) {
    for (const auto& d : kDots)
        if (x >= d[0] && x < d[0] + 3 && y >= d[1] && y < d[1] + 3) return kRed;
    if (y >= 300 && y < 308 && x >= 40 && x < 120) return 0x10FFFFFFu;
    return background;
}

struct TurnedFrame {
    std::vector<Rgb> pixels;
    int dotsShown = 0;
};

TurnedFrame drawTurned(Uint32 background) {
    HeadlessScene scene(820, 580);
    auto floor = scene.display->newRect(&scene.display->stage(), 410, 290, 820, 580);
    floor->fill = {0.2, 0.4, 0.8, 1};
    auto img = scene.display->newImage(&scene.display->stage(),
                                       scene.picture("dots.png", 750, 500, [&](int x, int y) { return dotted(x, y, background); }));
    img->x = 410;
    img->y = 290;
    img->rotation = 5;
    scene.draw();
    TurnedFrame f;
    const double c = std::cos(5 * M_PI / 180), s = std::sin(5 * M_PI / 180);
    for (const auto& d : kDots) {  // red near where the dot's centre turns to
        const double dx = d[0] + 1.5 - 375, dy = d[1] + 1.5 - 250;
        const int cx = static_cast<int>(410 + dx * c - dy * s), cy = static_cast<int>(290 + dx * s + dy * c);
        bool shown = false;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) shown = shown || near(scene.at(x, y), {255, 0, 0}, 10);
        f.dotsShown += shown;
    }
    f.pixels = pixelsOf(scene);
    return f;
}

// Against the same picture whose empty texels carry an alpha of 1/255 (so no cell is
// empty and every one is drawn, changing the floor by at most one step of rounding).
TEST(RotatedPicture, EmptyCellsLeftOutChangeNothing) {
    const TurnedFrame skipping = drawTurned(0x00000000u);
    const TurnedFrame all = drawTurned(0x01000000u);
    constexpr int kDotCount = static_cast<int>(std::size(kDots));
    EXPECT_EQ(all.dotsShown, kDotCount);
    EXPECT_EQ(skipping.dotsShown, kDotCount);
    EXPECT_TRUE(sameFrame(skipping.pixels, all.pixels, 820, 1));
}

// 320 x 200: on the left opaque with a transparent cell-sized hole and one half-shown
// texel; in the middle empty but for an opaque cell and a lone opaque texel; on the right
// half-transparent with opaque bands. Every kind of cell, short runs and long ones.
Uint32 patchwork(int x, int y) {
    const Uint32 colour = static_cast<Uint32>(x * 3 % 256) << 16 | static_cast<Uint32>(y * 5 % 256) << 8 | 0x40u;
    if (x < 100) {
        if (x >= 48 && x < 64 && y >= 32 && y < 48) return 0;
        return (x == 20 && y == 150 ? 0x80000000u : 0xFF000000u) | colour;
    }
    if (x < 160) return (x >= 128 && x < 144 && y >= 80 && y < 96) || (x == 150 && y == 20) ? 0xFF000000u | colour : 0u;
    if (y % 40 < 16) return 0xFF000000u | colour;
    return static_cast<Uint32>(40 + (x * 7 + y * 3) % 200) << 24 | colour;
}
Uint32 opaqueAll(int x, int y) { return 0xFF000000u | static_cast<Uint32>(x % 256) << 16 | static_cast<Uint32>(y % 256) << 8; }
Uint32 emptyAll(int, int) { return 0; }
// The patchwork inside a transparent border of 24 texels (its ready twin keeps only the box).
Uint32 framedPatchwork(int x, int y) { return x < 24 || y < 24 || x >= 344 || y >= 224 ? 0u : patchwork(x - 24, y - 24); }

// Every texel that shows lies in exactly one part; opaque parts hold only opaque texels.
TEST(CellPlan, CoversEveryShownTexelOnceAndCopiesOnlyOpaqueOnes) {
    for (auto* paint : {patchwork, opaqueAll, emptyAll, framedPatchwork}) {
        const int w = 368, h = 248;
        std::vector<Uint32> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = paint(x, y);
        CellPlan plan;
        planCells(px.data(), w, w, h, plan);
        ASSERT_TRUE(plan.usable);
        std::vector<int> covered(px.size(), 0);
        for (const auto& part : plan.parts)
            for (int y = part.r.y; y < part.r.y + part.r.h; ++y)
                for (int x = part.r.x; x < part.r.x + part.r.w; ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < w && y < h);
                    ++covered[static_cast<size_t>(y) * w + x];
                    if (part.opaque) {
                        ASSERT_EQ(px[static_cast<size_t>(y) * w + x] >> 24, 255u) << "at " << x << ", " << y;
                    }
                }
        int opaqueTexels = 0;
        for (const auto& part : plan.parts) opaqueTexels += part.opaque ? part.r.w * part.r.h : 0;
        for (size_t i = 0; i < px.size(); ++i) {
            ASSERT_LE(covered[i], 1) << "drawn twice at " << i % w << ", " << i / w;
            if (px[i] >> 24) {
                ASSERT_EQ(covered[i], 1) << "left out at " << i % w << ", " << i / w;
            }
        }
        if (paint == emptyAll) {
            EXPECT_TRUE(plan.parts.empty());
        }
        if (paint == opaqueAll) {
            EXPECT_EQ(opaqueTexels, w * h);
        }
        if (paint == patchwork) {
            EXPECT_GT(opaqueTexels, w * h / 4) << "the opaque regions are copied";
        }
        EXPECT_LT(plan.parts.size(), 80u) << "a few dozen copies, not one per cell";
    }
}

struct PlannedCase {
    const char* name;
    Uint32 (*paint)(int, int);
    int w, h;
    double x, y, scale, alpha;
};
void PrintTo(const PlannedCase& c, std::ostream* os) { *os << c.name; }

class PlannedPicture : public ::testing::TestWithParam<PlannedCase> {};

// A big picture drawn upright goes as the parts of its cell plan; every frame must be,
// pixel for pixel, the picture drawn whole by SDL's software renderer. The pictures are
// read from their ready twins, as the game's are (a twin keeps only the shown box).
TEST_P(PlannedPicture, DrawsExactlyThePictureDrawnWhole) {
    const PlannedCase& c = GetParam();
    ASSERT_GE(c.w * c.scale * c.h * c.scale, SdlRenderer::kPlannedArea) << "too small to be drawn by its plan";
    HeadlessScene scene(400, 300);
    const std::string pic = scene.picture("pic.png", c.w, c.h, c.paint);
    {
        SDL_Surface* decoded = IMG_Load((scene.dir.path() / pic).string().c_str());
        ASSERT_NE(decoded, nullptr);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        auto bytes = encodeReadyPicture(static_cast<const std::uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4);
        SDL_FreeSurface(argb);
        std::ofstream((scene.dir.path() / pic).string() + kReadyPictureSuffix, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    auto img = scene.display->newImage(&scene.display->stage(), pic);
    img->x = c.x;
    img->y = c.y;
    img->xScale = img->yScale = c.scale;
    img->alpha = c.alpha;

    // The same picture drawn whole by SDL alone, onto opaque black.
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(want);
    SDL_Surface* decoded = IMG_Load((scene.dir.path() / pic).string().c_str());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl, argb);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(std::lround(c.alpha * 255)));
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    const SDL_FRect to{static_cast<float>(c.x - c.w * c.scale / 2), static_cast<float>(c.y - c.h * c.scale / 2),
                       static_cast<float>(c.w * c.scale), static_cast<float>(c.h * c.scale)};
    SDL_RenderCopyF(sdl, tex, nullptr, &to);
    SDL_RenderFlush(sdl);
    for (int frame = 1; frame <= 3; ++frame) {  // from the second frame on, a scaled one from its copy
        scene.draw();
        int differ = 0, shown = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(want->pixels) + y * want->pitch)[x];
                const Rgb expected{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
                differ += !near(scene.at(x, y), expected, 0);
                shown += (p & 0xFFFFFFu) != 0;
            }
        EXPECT_EQ(differ, 0) << "frame " << frame;
        if (c.paint != emptyAll) {
            EXPECT_GT(shown, 10000) << "the picture must show";
        }
    }
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(decoded);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(want);
}

INSTANTIATE_TEST_SUITE_P(Software, PlannedPicture,
                         ::testing::Values(PlannedCase{"Opaque", opaqueAll, 320, 200, 200.4, 150.7, 1, 1},
                                           PlannedCase{"Empty", emptyAll, 320, 200, 200.4, 150.7, 1, 1},
                                           PlannedCase{"Mixed", patchwork, 320, 200, 200.4, 150.7, 1, 1},
                                           PlannedCase{"MixedPastTheEdges", patchwork, 320, 200, 20.3, 280.6, 1, 1},
                                           PlannedCase{"Trimmed", framedPatchwork, 368, 248, 190.6, 140.2, 1, 1},
                                           PlannedCase{"ScaledCopyPastTheEdges", patchwork, 320, 200, 10, 5, 1.5, 1},
                                           PlannedCase{"HalfTransparent", patchwork, 320, 200, 200.4, 150.7, 1, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine::test
