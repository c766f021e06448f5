// Ready pictures (the generator's ".px" twins): a picture loaded from its twin, stored
// without its transparent border, draws exactly the pixels the decoded PNG draws, every
// way a picture is drawn; a twin that is damaged or older than its picture is passed over.
#include <cmath>
#include <fstream>
#include <cstring>

#include "engine/render/ready_picture.h"
#include "engine/render/sdl_renderer.h"
#include "engine_render/render_fixture.h"

namespace engine::test {
namespace {

// A picture with a wide empty border whose hidden texels still carry colour (as PNGs
// written by cairo may), and inside it soft edges, half-transparent and opaque parts.
Uint32 framed(int x, int y) {
    if (x < 9 || y < 5 || x >= 51 || y >= 33) return 0x00FF00FFu * static_cast<Uint32>((x + y) % 2);
    const Uint32 a = static_cast<Uint32>(std::min(255, 40 + 6 * (x - 9) + 3 * (y - 5)));
    return a << 24 | static_cast<Uint32>(x * 5) << 16 | static_cast<Uint32>(y * 7) << 8 | 0x40u;
}

// Writes the twin exactly as the asset generator does: from the pixels decoded from the file.
void writeTwin(const std::filesystem::path& png) {
    SDL_Surface* decoded = IMG_Load(png.string().c_str());
    ASSERT_NE(decoded, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    auto bytes = encodeReadyPicture(static_cast<const std::uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4);
    SDL_FreeSurface(argb);
    std::ofstream(png.string() + kReadyPictureSuffix, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The scene: a background, then the picture at its size on a fractional place, scaled,
// mirrored, turned, faded, cut into a sheet frame, and as a mask over a group.
void build(HeadlessScene& s, const std::string& pic) {
    auto& d = *s.display;
    auto bg = d.newImage(&d.stage(), s.picture("bg.png", 200, 100, [](int x, int y) {
        return 0xFF000000u | static_cast<Uint32>(x) << 16 | static_cast<Uint32>(y * 2) << 8 | 0x30u;
    }));
    bg->x = 100;
    bg->y = 50;
    auto plain = d.newImage(&d.stage(), pic);
    plain->x = 30.6;
    plain->y = 20.3;
    auto scaled = d.newImageRect(&d.stage(), pic, 83, 47);
    scaled->x = 100;
    scaled->y = 30;
    auto mirrored = d.newImage(&d.stage(), pic);
    mirrored->x = 170;
    mirrored->y = 25;
    mirrored->xScale = -1;
    auto turned = d.newImage(&d.stage(), pic);
    turned->x = 50;
    turned->y = 70;
    turned->rotation = 33;
    auto faded = d.newImageRect(&d.stage(), pic, 45, 29);
    faded->x = 150;
    faded->y = 80;
    faded->alpha = 0.6;
    auto masked = d.newGroup(&d.stage());
    auto under = d.newRect(masked.get(), 100, 60, 120, 60);
    under->fill = {0.9, 0.8, 0.1, 1};
    masked->setMask(d.loadTexture(pic));
    masked->maskX = 100;
    masked->maskY = 60;
    masked->maskScaleX = 1.5;
}

TEST(ReadyPictures, DrawExactlyWhatTheDecodedPictureDraws) {
    HeadlessScene decoded, ready;
    decoded.picture("pic.png", 60, 40, framed);
    ready.picture("pic.png", 60, 40, framed);
    writeTwin(ready.dir.path() / "pic.png");
    auto tex = ready.platform->renderer().loadTexture("pic.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 60);
    EXPECT_EQ(tex->height(), 40);
    build(decoded, "pic.png");
    build(ready, "pic.png");
    // The first frame draws scaled pictures directly, later ones from pre-scaled copies.
    for (int frame = 0; frame < 3; ++frame) {
        decoded.draw();
        ready.draw();
        const SDL_Surface* a = decoded.frame();
        const SDL_Surface* b = ready.frame();
        int differ = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x)
                if (reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch)[x] !=
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch)[x])
                    ++differ;
        EXPECT_EQ(differ, 0) << "frame " << frame;
    }
}

// A 20 x 10 box at (70, 30) of a 200 x 100 picture.
Uint32 tree(int x, int y) {
    if (x < 70 || y < 30 || x >= 90 || y >= 40) return 0;
    return static_cast<Uint32>(120 + 6 * (x - 70)) << 24 | static_cast<Uint32>(x) << 16 | static_cast<Uint32>(y * 5) << 8 | 0x20u;
}

int differingPixels(const HeadlessScene& a, const HeadlessScene& b) {
    int differ = 0;
    for (int y = 0; y < a.frame()->h; ++y)
        for (int x = 0; x < a.frame()->w; ++x) differ += !near(a.at(x, y), b.at(x, y), 0);
    return differ;
}

SdlRenderer& backend(HeadlessScene& s) { return dynamic_cast<SdlRenderer&>(s.platform->renderer()); }

// A mostly empty picture drawn scaled (a race's tree on its 1600 x 480 sheet at the
// camera's zoom): its pre-scaled copy holds only the scaled box, not the whole scaled
// sheet, and draws the same pixels as the picture decoded whole.
TEST(ReadyPictures, APreScaledCopyHoldsOnlyTheScaledBox) {
    HeadlessScene decoded, ready;
    decoded.picture("tree.png", 200, 100, tree);
    ready.picture("tree.png", 200, 100, tree);
    writeTwin(ready.dir.path() / "tree.png");
    for (HeadlessScene* s : {&decoded, &ready}) {
        auto img = s->display->newImageRect(&s->display->stage(), "tree.png", 300, 150);
        img->x = 60.4;
        img->y = 40.7;
    }
    for (int frame = 0; frame < 3; ++frame) {
        decoded.draw();
        ready.draw();
        int differ = 0, shown = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                differ += !near(decoded.at(x, y), ready.at(x, y), 0);
                shown += !near(ready.at(x, y), {0, 0, 0}, 0);
            }
        EXPECT_EQ(differ, 0) << "frame " << frame;
        EXPECT_GT(shown, 200) << "frame " << frame;
    }
    const size_t whole = 300u * 150u * 4u, box = (20u * 3 / 2 + 2) * (10u * 3 / 2 + 2) * 4u;
    EXPECT_EQ(dynamic_cast<SdlRenderer&>(decoded.platform->renderer()).scaledCopyBytes(), whole);
    EXPECT_GT(dynamic_cast<SdlRenderer&>(ready.platform->renderer()).scaledCopyBytes(), 0u);
    EXPECT_LE(dynamic_cast<SdlRenderer&>(ready.platform->renderer()).scaledCopyBytes(), box);
}

// Scenery drawn only through its pre-scaled copy never holds its own texels (the copy
// is made from the twin); drawn at its own size it reads them, and drawn only scaled
// again for a while it lets them go, looking the same throughout.
TEST(ReadyPictures, APictureSeenOnlyThroughItsCopyHoldsItsTexelsOnlyWhileDrawnAtItsOwnSize) {
    HeadlessScene decoded, ready;
    decoded.picture("tree.png", 200, 100, tree);
    ready.picture("tree.png", 200, 100, tree);
    writeTwin(ready.dir.path() / "tree.png");
    std::vector<ImagePtr> scaled;
    for (HeadlessScene* s : {&decoded, &ready}) {
        scaled.push_back(s->display->newImageRect(&s->display->stage(), "tree.png", 300, 150));
        scaled.back()->x = 20.4;  // reaching past the left edge
        scaled.back()->y = 40.7;
    }
    for (int frame = 0; frame < 3; ++frame) {
        decoded.draw();
        ready.draw();
        ASSERT_EQ(differingPixels(decoded, ready), 0) << "frame " << frame;
    }
    EXPECT_EQ(backend(ready).pictureBytes(), 0u);
    EXPECT_GT(backend(ready).scaledCopyBytes(), 0u);
    std::vector<ImagePtr> own;
    for (HeadlessScene* s : {&decoded, &ready}) {
        own.push_back(s->display->newImage(&s->display->stage(), "tree.png"));
        own.back()->x = 110.5;
        own.back()->y = 50;
    }
    for (int frame = 0; frame < 2; ++frame) {
        decoded.draw();
        ready.draw();
        EXPECT_EQ(differingPixels(decoded, ready), 0) << "drawn at its own size, frame " << frame;
    }
    EXPECT_EQ(backend(ready).pictureBytes(), 20u * 10u * 4u);
    for (auto& img : own) img->removeSelf();
    for (int frame = 0; frame <= static_cast<int>(SdlRenderer::kUnusedFrames) + 2; ++frame) {
        decoded.draw();
        ready.draw();
        ASSERT_EQ(differingPixels(decoded, ready), 0) << "scaled again, frame " << frame;
    }
    EXPECT_EQ(backend(ready).pictureBytes(), 0u);
}

// What SDL's own software renderer draws for the picture file scaled into `to` on black,
// w x h pixels.
std::vector<Uint32> sdlOwnDraw(const std::filesystem::path& png, int w, int h, SDL_FRect to) {
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(want);
    SDL_Surface* decoded = IMG_Load(png.string().c_str());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl, argb);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_RenderCopyF(sdl, tex, nullptr, &to);
    SDL_RenderFlush(sdl);
    std::vector<Uint32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * w, static_cast<const Uint8*>(want->pixels) + y * want->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(decoded);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(want);
    return px;
}

// A wide picture scaled past the target (a race's ground piece) is copied in strips,
// only those that show, from its held texels or from its twin: scrolled across the
// target it draws exactly what SDL's own scaled draw gives, and the strips it has left
// behind go after a while.
TEST(ReadyPictures, AWideScaledPictureIsCopiedInTheStripsThatShow) {
    // Soft, varying alpha with a transparent border: 400 x 40, box 380 x 30.
    auto wide = [](int x, int y) -> Uint32 {
        if (x < 12 || x >= 392 || y < 6 || y >= 36) return 0;
        return static_cast<Uint32>(30 + (x * 3 + y * 7) % 226) << 24 | static_cast<Uint32>(x % 256) << 16 |
               static_cast<Uint32>(y * 6) << 8 | static_cast<Uint32>(x / 2 % 256);
    };
    HeadlessScene decoded, ready;
    decoded.picture("wide.png", 400, 40, wide);
    ready.picture("wide.png", 400, 40, wide);
    writeTwin(ready.dir.path() / "wide.png");
    std::vector<ImagePtr> images;
    for (HeadlessScene* s : {&decoded, &ready}) {
        images.push_back(s->display->newImageRect(&s->display->stage(), "wide.png", 600, 60));
        images.back()->anchorX = images.back()->anchorY = 0;
        images.back()->y = 20;
    }
    // Places both at x, draws them, and counts the pixels that differ from SDL's own draw.
    auto place = [&](double x) {
        for (auto& img : images) img->x = x;
        decoded.draw();
        ready.draw();
        // SDL truncates the place drawn at.
        const std::vector<Uint32> want =
            sdlOwnDraw(ready.dir.path() / "wide.png", 200, 100, {static_cast<float>(std::trunc(x)), 20, 600, 60});
        int differ = 0;
        for (HeadlessScene* s : {&decoded, &ready})
            for (int y = 0; y < 100; ++y)
                for (int px = 0; px < 200; ++px) {
                    const Uint32 p = want[static_cast<size_t>(y) * 200 + px];
                    differ += !near(s->at(px, y),
                                    {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)}, 0);
                }
        return differ;
    };
    ASSERT_EQ(place(30.5), 0);
    // Only the first strip shows: of the box for the twin (45 rows), of all 60 rows decoded.
    EXPECT_EQ(backend(ready).scaledCopyBytes(), SdlRenderer::kStripWidth * 45u * 4u);
    EXPECT_EQ(backend(decoded).scaledCopyBytes(), SdlRenderer::kStripWidth * 60u * 4u);
    for (double x = 30.5; x > -600; x -= 23.25) ASSERT_EQ(place(x), 0) << "at x " << x;
    EXPECT_EQ(backend(ready).pictureBytes(), 0u) << "the strips come from the twin";
    // Only the last strip shows (from column 512 of the copy on): the others go.
    for (int frame = 0; frame <= static_cast<int>(SdlRenderer::kUnusedFrames) + 1; ++frame) ASSERT_EQ(place(-540), 0);
    const int strips = 2 * SdlRenderer::kStripWidth;
    EXPECT_EQ(backend(ready).scaledCopyBytes(), (570u - strips) * 45u * 4u);
    EXPECT_EQ(backend(decoded).scaledCopyBytes(), (600u - strips) * 60u * 4u);
    // Back where every strip shows: those are made again and look the same.
    EXPECT_EQ(place(-100.75), 0);
}

// A headless run that never draws leaves every picture's texels in its twin; whatever is
// drawn after all reads them then, and every way of drawing looks as if read at once.
TEST(ReadyPictures, TexelsLeftInTheTwinUntilTheFirstDrawLookTheSame) {
    HeadlessScene eager, lazy;
    for (HeadlessScene* s : {&eager, &lazy}) {
        s->picture("pic.png", 60, 40, framed);
        writeTwin(s->dir.path() / "pic.png");
    }
    backend(eager).setTexelsOnFirstDraw(false);  // every picture read when loaded; the lazy one reads on its first draw
    auto tex = lazy.platform->renderer().loadTexture("pic.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 60);
    EXPECT_EQ(tex->height(), 40);
    EXPECT_EQ(backend(lazy).pictureBytes(), 0u);
    build(eager, "pic.png");
    build(lazy, "pic.png");
    EXPECT_EQ(backend(lazy).pictureBytes(), 200u * 100u * 4u) << "only the background, which has no twin, is read";
    for (int frame = 0; frame < 3; ++frame) {
        eager.draw();
        lazy.draw();
        EXPECT_EQ(differingPixels(eager, lazy), 0) << "frame " << frame;
    }
    EXPECT_EQ(backend(lazy).pictureBytes(), backend(eager).pictureBytes());
}

TEST(ReadyPictures, KeepOnlyTheVisibleBoxAndSayWhetherEveryTexelIsOpaque) {
    struct Case {
        int w, h;
        Uint32 (*paint)(int, int);
        std::uint32_t box[4];
        bool opaque;
    } cases[] = {
        {60, 40, framed, {9, 5, 42, 28}, false},
        {3, 2, [](int, int) { return 0xFF102030u; }, {0, 0, 3, 2}, true},
        {4, 4, [](int x, int y) { return x == 2 && y == 1 ? 0x01000000u : 0u; }, {2, 1, 1, 1}, false},
        {5, 3, [](int, int) { return 0x00FFFFFFu; }, {0, 0, 0, 0}, false},  // nothing visible
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> px(static_cast<size_t>(c.w) * c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) px[static_cast<size_t>(y) * c.w + x] = c.paint(x, y);
        auto bytes = encodeReadyPicture(px.data(), c.w, c.h, c.w);
        ReadyPictureHeader head;
        std::memcpy(&head, bytes.data(), sizeof head);
        EXPECT_EQ(head.width, static_cast<std::uint32_t>(c.w));
        EXPECT_EQ((std::vector<std::uint32_t>{head.boxX, head.boxY, head.boxW, head.boxH}), (std::vector<std::uint32_t>(c.box, c.box + 4)));
        EXPECT_EQ((head.flags & ReadyPictureHeader::kOpaque) != 0, c.opaque);
        EXPECT_EQ(bytes.size(), sizeof head + 4u * c.box[2] * c.box[3] + readyGridBytes(head));
    }
}

TEST(ReadyPictures, TheBlockGridSaysWhichBlocksShowAndWhichAreOpaque) {
    // 40 x 20 texels: blocks of 16 make a grid of 3 x 2, the last column and row cut short.
    // Block (0,0) opaque, (1,0) one faint texel, (2,0) opaque within the picture, (0,1)
    // opaque but for one translucent texel, (1,1) empty, (2,1) opaque within the picture.
    const int w = 40, h = 20;
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int bx = x / 16;
            if (bx != 1) px[static_cast<size_t>(y) * w + x] = 0xFF336699u;
        }
    px[static_cast<size_t>(3) * w + 20] = 0x01000000u;  // block (1,0)
    px[static_cast<size_t>(18) * w + 5] = 0x80FFFFFFu;  // block (0,1)
    const auto bytes = encodeReadyPicture(px.data(), w, h, w);
    ReadyPictureHeader head;
    std::memcpy(&head, bytes.data(), sizeof head);
    ASSERT_TRUE(head.flags & ReadyPictureHeader::kBlockGrid);
    ASSERT_EQ(readyGridBytes(head), 6u);
    const std::vector<std::uint8_t> grid(bytes.end() - 6, bytes.end());
    EXPECT_EQ(grid, (std::vector<std::uint8_t>{3, 1, 3, 1, 0, 3}));

    // The grid is read back from the file; a file cut inside it is not a ready picture.
    TempDir dir;
    const auto path = dir.path() / "grid.px";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ReadyPictureHeader read;
    std::string why;
    ASSERT_TRUE(readReadyPictureHeader(f, static_cast<long>(bytes.size()), read, why)) << why;
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(readReadyPictureGrid(f, read, back));
    EXPECT_EQ(back, grid);
    std::rewind(f);
    EXPECT_FALSE(readReadyPictureHeader(f, static_cast<long>(bytes.size()) - 1, read, why));
    EXPECT_EQ(why, "length does not match its sizes");
    std::fclose(f);

    // An opaque picture needs no grid: it hides everything it covers.
    const std::vector<std::uint32_t> solid(16, 0xFF000000u);
    const auto solidBytes = encodeReadyPicture(solid.data(), 4, 4, 4);
    std::memcpy(&head, solidBytes.data(), sizeof head);
    EXPECT_EQ(readyGridBytes(head), 0u);
}

TEST(ReadyPictures, ADamagedOrOutdatedTwinIsPassedOverForThePicture) {
    HeadlessScene s;
    auto& r = s.platform->renderer();
    const auto green = [](int, int) { return kGreen; };
    // Damaged: cut short. The picture still loads, with one line about the twin.
    s.picture("cut.png", 8, 8, green);
    writeTwin(s.dir.path() / "cut.png");
    std::filesystem::resize_file(s.dir.path() / "cut.png.px", 40);
    ::testing::internal::CaptureStderr();
    auto cut = r.loadTexture("cut.png");
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->width(), 8);
    EXPECT_NE(log.find("tarvik: unreadable image cut.png.px"), std::string::npos) << log;

    // Outdated: the picture was drawn again after its twin was made; the picture wins.
    s.picture("old.png", 8, 8, [](int, int) { return kRed; });
    writeTwin(s.dir.path() / "old.png");
    const auto twinTime = std::filesystem::last_write_time(s.dir.path() / "old.png.px");
    s.picture("old.png", 8, 8, green);
    std::filesystem::last_write_time(s.dir.path() / "old.png", twinTime + std::chrono::seconds(5));
    auto img = s.display->newImage(&s.display->stage(), "old.png");
    img->x = 4;
    img->y = 4;
    s.draw();
    EXPECT_TRUE(near(s.at(4, 4), {0, 255, 0}));
}

} // namespace
} // namespace engine::test
