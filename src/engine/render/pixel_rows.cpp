#include "engine/render/pixel_rows.h"

#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARVIK_PIXEL_ROWS_X86 1
#endif

namespace engine::pixel_rows {

namespace {

Uint32 blendOne(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 sc = (s >> shift) & 255, dc = (d >> shift) & 255;
        const Uint32 v = ((sc * (shift == 24 ? 255 : a)) >> 8) + ((dc * (255 - a)) >> 8);
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

#ifdef TARVIK_PIXEL_ROWS_X86
// Four pixels at a time; the byte lanes widen to 16 bits, as in SDL's own MMX blend.
int blendSse2(const Uint32* src, Uint32* dst, int n) {
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255), opaque = _mm_set1_epi32(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i none = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(none) == 0xFFFF) continue;  // nothing shows: the target stays
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i full = _mm_cmpeq_epi32(a, opaque);
        const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        auto half = [&](__m128i sv, __m128i dv, __m128i av) {
            const __m128i bySource = _mm_srli_epi16(_mm_mullo_epi16(sv, _mm_or_si128(av, alphaLane)), 8);
            const __m128i byTarget = _mm_srli_epi16(_mm_mullo_epi16(dv, _mm_xor_si128(av, ff)), 8);
            return _mm_add_epi16(bySource, byTarget);
        };
        __m128i r = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo),
                                     half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi));
        r = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, r));
        r = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
    }
    return i;
}

// The same eight pixels at a time (unpacking and packing stay within 128-bit halves).
__attribute__((target("avx2"))) int blendAvx2(const Uint32* src, Uint32* dst, int n) {
    const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255), opaque = _mm256_set1_epi32(255);
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i none = _mm256_cmpeq_epi32(a, zero);
        if (_mm256_movemask_epi8(none) == -1) continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i full = _mm256_cmpeq_epi32(a, opaque);
        const __m256i a16 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i aLo = _mm256_unpacklo_epi32(a16, a16), aHi = _mm256_unpackhi_epi32(a16, a16);
        const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
        const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
        const __m256i lo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sLo, _mm256_or_si256(aLo, alphaLane)), 8),
                                            _mm256_srli_epi16(_mm256_mullo_epi16(dLo, _mm256_xor_si256(aLo, ff)), 8));
        const __m256i hi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sHi, _mm256_or_si256(aHi, alphaLane)), 8),
                                            _mm256_srli_epi16(_mm256_mullo_epi16(dHi, _mm256_xor_si256(aHi, ff)), 8));
        __m256i r = _mm256_packus_epi16(lo, hi);
        r = _mm256_blendv_epi8(r, s, full);
        r = _mm256_blendv_epi8(r, d, none);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), r);
    }
    return i;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

void blend(const Uint32* src, Uint32* dst, int n) {
    int i = 0;
#ifdef TARVIK_PIXEL_ROWS_X86
    i = kHasAvx2 ? blendAvx2(src, dst, n) : blendSse2(src, dst, n);
#endif
    for (; i < n; ++i) dst[i] = blendOne(src[i], dst[i]);
}

void copy(const Uint32* src, Uint32* dst, int n, Uint32 mask) {
    int i = 0;
#ifdef TARVIK_PIXEL_ROWS_X86
    const __m128i m = _mm_set1_epi32(static_cast<int>(mask));
    for (; i + 4 <= n; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
    }
#endif
    for (; i < n; ++i) dst[i] = src[i] & mask;
}

// Every alpha against every source byte, over a few spreads of target values: SDL's blits
// and ours, compared bit for bit.
Match sameAsSdl(Uint32 format) {
    Match m;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return m;
    constexpr int kSide = 256;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, format);
    bool same = src && dst && src->pitch == kSide * 4 && dst->pitch == kSide * 4;
    for (Uint32 x = 0; same && x < kSide; ++x)
        for (Uint32 y = 0; y < kSide; ++y)
            static_cast<Uint32*>(src->pixels)[y * kSide + x] = y << 24 | x << 16 | (255 - x) << 8 | ((x * 7 + y) & 255);
    auto fillTarget = [&](Uint32 seed) {
        for (Uint32 x = 0; x < kSide; ++x)
            for (Uint32 y = 0; y < kSide; ++y)
                static_cast<Uint32*>(dst->pixels)[y * kSide + x] = ((x ^ y ^ seed) & 255) << 24 | ((x * 13 + y * 3 + seed) & 255) << 16 |
                                                                   ((x + y * 5 + seed * 7) & 255) << 8 | ((255 - x + seed) & 255);
    };
    std::vector<Uint32> ours(kSide * kSide);
    auto compare = [&] {
        for (int i = 0; i < kSide * kSide; ++i)
            if (static_cast<Uint32*>(dst->pixels)[i] != ours[static_cast<size_t>(i)]) return false;
        return true;
    };
    for (Uint32 seed : {0u, 91u, 170u, 255u}) {
        if (!same) break;
        fillTarget(seed);
        ours.assign(static_cast<Uint32*>(dst->pixels), static_cast<Uint32*>(dst->pixels) + kSide * kSide);
        for (int y = 0; y < kSide; ++y) blend(static_cast<Uint32*>(src->pixels) + y * kSide, ours.data() + y * kSide, kSide);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        same = SDL_BlitSurface(src, nullptr, dst, nullptr) == 0 && compare();
    }
    // A plain copy keeps the colour bits; the top byte is kept or cleared as SDL does.
    bool copies = false;
    for (Uint32 mask : {0x00FFFFFFu, 0xFFFFFFFFu}) {
        if (!same || copies) break;
        fillTarget(3);
        for (int y = 0; y < kSide; ++y) copy(static_cast<Uint32*>(src->pixels) + y * kSide, ours.data() + y * kSide, kSide, mask);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        copies = SDL_BlitSurface(src, nullptr, dst, nullptr) == 0 && compare();
        if (copies) m.copyMask = mask;
    }
    m.same = same && copies;
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    return m;
}

} // namespace engine::pixel_rows
