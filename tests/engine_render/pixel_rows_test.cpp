// Rows composed on the CPU against SDL's own blits: the partial redraws of an idle screen
// use them only where they give exactly SDL's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/pixel_rows.h"

namespace engine::test {
namespace {

// SDL's blend of `src` over `dst` (a row of n pixels on a target of `format`).
std::vector<Uint32> sdlRow(const std::vector<Uint32>& src, std::vector<Uint32> dst, Uint32 format, SDL_BlendMode mode) {
    const int n = static_cast<int>(src.size());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(src.data()), n, 1, 32, n * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(dst.data(), n, 1, 32, n * 4, format);
    EXPECT_TRUE(s && d);
    SDL_SetSurfaceBlendMode(s, mode);
    EXPECT_EQ(SDL_BlitSurface(s, nullptr, d, nullptr), 0);
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    return dst;
}

TEST(PixelRows, BlendKeepsCopiesOrMixesEachByteLikeSdlOnX86) {
    struct Case {
        Uint32 src, dst, out;
    } cases[] = {
        {0x00FFFFFFu, 0x12345678u, 0x12345678u},  // nothing shows: the target stays, top byte too
        {0xFF102030u, 0x12345678u, 0xFF102030u},  // opaque: copied whole
        {0x80FF0000u, 0x000000FFu, 0x7F7F007Eu},  // (s × 128 >> 8) + (d × 127 >> 8); the top byte from 255
        {0x01FFFFFFu, 0x00000000u, 0x00000000u},  // a faint haze over black rounds away
        {0xFEFFFFFFu, 0x00FFFFFFu, 0xFDFDFDFDu},  // white over white loses a step: both shifts round down
    };
    for (const auto& c : cases) {
        Uint32 d = c.dst;
        pixel_rows::blend(&c.src, &d, 1);
        EXPECT_EQ(d, c.out) << std::hex << c.src << " over " << c.dst;
    }
    Uint32 d = 0x00ABCDEFu;
    const Uint32 s = 0x80123456u;
    pixel_rows::copy(&s, &d, 1, 0x00FFFFFFu);
    EXPECT_EQ(d, 0x00123456u);
}

// Every row length (the wide loops and their tails) over every alpha, on both window formats.
TEST(PixelRows, RowsOfEveryLengthMatchSdlWhereTheCheckSaysSo) {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        const pixel_rows::Match m = pixel_rows::sameAsSdl(format);
#if defined(__x86_64__) || defined(__i386__)
        EXPECT_TRUE(m.same) << SDL_GetPixelFormatName(format);
#endif
        if (!m.same) continue;
        for (int n = 1; n <= 40; ++n) {
            std::vector<Uint32> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const Uint32 a = i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : static_cast<Uint32>(n * 37 + i * 11) & 255;  // runs of each kind
                src[static_cast<size_t>(i)] = a << 24 | static_cast<Uint32>(i * 2654435761u) >> 8;
                dst[static_cast<size_t>(i)] = static_cast<Uint32>((n + i) * 40503u * 2654435761u);
            }
            std::vector<Uint32> ours = dst;
            pixel_rows::blend(src.data(), ours.data(), n);
            EXPECT_EQ(ours, sdlRow(src, dst, format, SDL_BLENDMODE_BLEND)) << SDL_GetPixelFormatName(format) << " blend, " << n;
            ours = dst;
            pixel_rows::copy(src.data(), ours.data(), n, m.copyMask);
            EXPECT_EQ(ours, sdlRow(src, dst, format, SDL_BLENDMODE_NONE)) << SDL_GetPixelFormatName(format) << " copy, " << n;
        }
    }
    // Targets of other layouts are left to SDL.
    EXPECT_FALSE(pixel_rows::sameAsSdl(SDL_PIXELFORMAT_RGB565).same);
    EXPECT_FALSE(pixel_rows::sameAsSdl(SDL_PIXELFORMAT_ABGR8888).same);
}

} // namespace
} // namespace engine::test
