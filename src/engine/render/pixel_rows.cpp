/*
 * Blends and copies rows of 32-bit pixels with the aim of matching SDL's own blits bit for bit.
 * blend hands whole groups of pixels to the widest vector routine the processor has and finishes
 * the rest with blendOne, so the variants must agree exactly or a pixel would depend on its place
 * in the row. sameAsSdl runs both row functions against the SDL in use and reports whether they
 * match for a surface format, and with which copy mask.
 */
#include "engine/render/pixel_rows.h"

#include <algorithm>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARVIK_PIXEL_ROWS_X86 1
#endif

namespace engine::pixel_rows {

namespace {

Uint32 blendOne(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    // These two cases are needed for exact results, not just speed: the formula below divides by
    // 256, so an opaque 200 would come out as 199, and a target under a fully transparent pixel
    // would darken likewise.
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 sc = (s >> shift) & 255, dc = (d >> shift) & 255;
        // Each product is rounded down on its own: source 201 at alpha 128 over 100 gives 100 + 49
        // = 149, where rounding the sum would give 150. The alpha byte is weighted by 255 instead
        // of by itself.
        const Uint32 v = ((sc * (shift == 24 ? 255 : a)) >> 8) + ((dc * (255 - a)) >> 8);
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

#ifdef TARVIK_PIXEL_ROWS_X86
// Four pixels at a time; the byte lanes widen to 16 bits, as in SDL's own MMX blend.
int blendSse2(const Uint32* src, Uint32* dst, int n) {
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255), opaque = _mm_set1_epi32(255);
    // Or-ed over the weights, this puts 255 in each pixel's alpha lane, as blendOne does for shift
    // 24.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i none = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(none) == 0xFFFF) continue;  // nothing shows: the target stays
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i full = _mm_cmpeq_epi32(a, opaque);
        // Spreads each alpha over its pixel's four 16-bit lanes: 0x80 becomes 0x00800080, and
        // unpacking the value with itself doubles that again.
        const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        auto half = [&](__m128i sv, __m128i dv, __m128i av) {
            const __m128i bySource = _mm_srli_epi16(_mm_mullo_epi16(sv, _mm_or_si128(av, alphaLane)), 8);
            // For values from 0 to 255 the xor equals 255 - alpha. Products reach at most 65025,
            // so the low 16 bits hold them whole.
            const __m128i byTarget = _mm_srli_epi16(_mm_mullo_epi16(dv, _mm_xor_si128(av, ff)), 8);
            return _mm_add_epi16(bySource, byTarget);
        };
        __m128i r = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo),
                                     half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi));
        // A group can mix opaque, clear and partial pixels, so blendOne's two special cases are
        // applied here by mask.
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

// Set during static initialisation; a blend that runs earlier reads false and takes the SSE2 path.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

void blend(const Uint32* src, Uint32* dst, int n) {
    int i = 0;
#ifdef TARVIK_PIXEL_ROWS_X86
    // With n = 13, AVX2 does 8 pixels and leaves 5 to the loop below; SSE2 does 12 and leaves 1.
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
// and ours, compared bit for bit, in strips of a few alphas so that the check stays small.
Match sameAsSdl(Uint32 format) {
    Match m;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return m;
    constexpr int kAcross = 256, kDown = 16;  // source byte across, alpha down
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kAcross, kDown, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kAcross, kDown, 32, format);
    // The rows are addressed as one flat array, so any padding in the pitch rules the check out.
    // If this fails, s and d stay null and the loops below never call fill.
    bool same = src && dst && src->pitch == kAcross * 4 && dst->pitch == kAcross * 4;
    auto* s = same ? static_cast<Uint32*>(src->pixels) : nullptr;
    auto* d = same ? static_cast<Uint32*>(dst->pixels) : nullptr;
    std::vector<Uint32> ours(kAcross * kDown);
    auto fill = [&](Uint32 firstAlpha, Uint32 seed) {
        for (Uint32 y = 0; y < kDown; ++y)
            for (Uint32 x = 0; x < kAcross; ++x) {
                const Uint32 a = firstAlpha + y;
                s[y * kAcross + x] = a << 24 | x << 16 | (255 - x) << 8 | ((x * 7 + a) & 255);
                d[y * kAcross + x] = ((x ^ a ^ seed) & 255) << 24 | ((x * 13 + a * 3 + seed) & 255) << 16 |
                                     ((x + a * 5 + seed * 7) & 255) << 8 | ((255 - x + seed) & 255);
            }
        // Our copy of the target is taken before SDL blits, so both sides start from the same
        // pixels.
        ours.assign(d, d + kAcross * kDown);
    };
    auto sdlGivesOurs = [&](SDL_BlendMode mode) {
        SDL_SetSurfaceBlendMode(src, mode);
        if (SDL_BlitSurface(src, nullptr, dst, nullptr) != 0) return false;
        return std::equal(ours.begin(), ours.end(), d);
    };
    for (Uint32 firstAlpha = 0; same && firstAlpha < 256; firstAlpha += kDown)
        for (Uint32 seed : {0u, 91u, 170u, 255u}) {
            fill(firstAlpha, seed);
            for (int y = 0; y < kDown; ++y) blend(s + y * kAcross, ours.data() + y * kAcross, kAcross);
            // The break leaves only the seed loop; the outer condition then stops the strips as
            // well.
            if (!(same = sdlGivesOurs(SDL_BLENDMODE_BLEND))) break;
        }
    // A plain copy keeps the colour bits; the top byte is kept or cleared as SDL does.
    for (Uint32 mask : {0x00FFFFFFu, 0xFFFFFFFFu}) {
        if (!same) break;
        // Filled anew for each mask, since the previous blit overwrote the target. Source alphas
        // from 128 to 143 keep the top byte non-zero, so the two masks give different results.
        fill(128, 3);
        for (int y = 0; y < kDown; ++y) copy(s + y * kAcross, ours.data() + y * kAcross, kAcross, mask);
        if (sdlGivesOurs(SDL_BLENDMODE_NONE)) {
            m.copyMask = mask;
            m.same = true;
            break;
        }
    }
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    return m;
}

} // namespace engine::pixel_rows
