#include "engine/render/turned_blit.h"

#include <algorithm>
#include <cmath>

namespace engine::turned_blit {

namespace {

// SDL's triangles work on whole-pixel corners doubled (one bit of fraction), so that pixel
// centres, at 2x + 1, fall on whole numbers.
struct Fixed {
    int x, y;
};

Sint64 cross(Fixed a, Fixed b, Sint64 cx, Sint64 cy) {
    return static_cast<Sint64>(b.x - a.x) * (cy - a.y) - static_cast<Sint64>(b.y - a.y) * (cx - a.x);
}

// The top-left rule: a pixel centre on an edge belongs to the triangle only on a top or a
// left edge, so two triangles sharing an edge draw each pixel of it once.
bool topLeft(Fixed a, Fixed b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

Sint64 floorDiv(Sint64 a, Sint64 b) {  // b > 0
    const Sint64 q = a / b;
    return q * b > a ? q - 1 : q;
}

// Floor division by a divisor fixed for a whole triangle: a multiplication by its inverse,
// then put right exactly (a few divisions for each row were a good part of the work).
struct Divisor {
    Sint64 d;
    double inverse;
    explicit Divisor(Sint64 divisor) : d(divisor), inverse(1.0 / static_cast<double>(divisor)) {}
    Sint64 floorOf(Sint64 n) const {
        Sint64 q = static_cast<Sint64>(std::floor(static_cast<double>(n) * inverse));
        while (q * d > n) --q;
        while ((q + 1) * d <= n) ++q;
        return q;
    }
};

// x / 255 for each of two 16-bit lanes (each at most 255 * 255).
inline Uint32 div255Lanes(Uint32 x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }

// SDL's generic blend of a straight-alpha texel: the texel's alpha times the vertex
// alpha, the colour premultiplied by it, then source + target × (255 − alpha), each step
// divided by 255 (two channels at a time in 16-bit lanes).
inline Uint32 blendTexel(Uint32 s, Uint32 d, Uint32 alpha, bool targetAlpha) {
    Uint32 sa = s >> 24;
    if (alpha != 255) sa = (sa * alpha + 1 + ((sa * alpha) >> 8)) >> 8;
    if (sa == 0) return d;
    Uint32 srb = s & 0x00FF00FFu, sg = (s >> 8) & 255;
    if (sa < 255) {
        srb = div255Lanes(srb * sa);
        sg = div255Lanes(sg * sa);
    }
    const Uint32 keep = 255 - sa;
    const Uint32 rb = srb + div255Lanes((d & 0x00FF00FFu) * keep);
    const Uint32 ga = (sa << 16 | sg) + div255Lanes(((d >> 8) & 0x00FF00FFu) * keep);  // green low, alpha high
    return (targetAlpha ? ga << 8 : (ga & 255) << 8) | rb;
}

// One texel coordinate along a row: numerator / area kept as quotient and remainder, so
// that each step costs a few additions instead of a 64-bit division (see drawSpan). 32
// bits hold them for any triangle of a screen's size; a bigger one steps in 64.
template <typename I>
struct Stepper {
    I q, r, dq, dr, area;
    /// At numerator n, stepping by dn: over the triangle's area a, with dn = dq * a + dr.
    Stepper(Sint64 n, const Divisor& a, Sint64 dq64, Sint64 dr64) {
        const Sint64 q64 = a.floorOf(n);
        q = static_cast<I>(q64);
        r = static_cast<I>(n - q64 * a.d);
        dq = static_cast<I>(dq64);
        dr = static_cast<I>(dr64);
        area = static_cast<I>(a.d);
    }
};

// The pixels [left, right] of a row: the texel under each centre skipped when fully
// transparent (or outside the texels held), copied when opaque, blended otherwise. Every
// value the loop reads is a local, and the texel coordinates are taken relative to the
// box held, so that the loop keeps them in registers.
template <typename I, bool Faded, bool TargetAlpha>
void drawSpan(const Texels& t, Uint32* out, Sint64 left, Sint64 right, Stepper<I> u, Stepper<I> v, Uint8 alpha) {
    const Uint32* const pixels = t.pixels;
    const ptrdiff_t pitch = t.pitch;
    const unsigned heldW = static_cast<unsigned>(t.w), heldH = static_cast<unsigned>(t.h);
    const I area = u.area;
    I uq = u.q - static_cast<I>(t.x), ur = u.r, vq = v.q - static_cast<I>(t.y), vr = v.r;
    const I udq = u.dq, udr = u.dr, vdq = v.dq, vdr = v.dr;
    Uint32* const end = out + right + 1;
    for (Uint32* at = out + left; at < end; ++at) {
        const unsigned tx = static_cast<unsigned>(uq), ty = static_cast<unsigned>(vq);
        // Both coordinates step on without a branch: their carries come at no steady rhythm.
        ur += udr;
        const I uc = -static_cast<I>(ur >= area);
        ur -= area & uc;
        uq += udq - uc;
        vr += vdr;
        const I vc = -static_cast<I>(vr >= area);
        vr -= area & vc;
        vq += vdq - vc;
        if (tx >= heldW || ty >= heldH) continue;
        const Uint32 s = pixels[static_cast<ptrdiff_t>(ty) * pitch + tx];
        if (s < 0x01000000u) continue;  // fully transparent
        if (!Faded && s >= 0xFF000000u) *at = TargetAlpha ? s : s & 0x00FFFFFFu;
        else *at = blendTexel(s, *at, alpha, TargetAlpha);
    }
}

template <typename I>
void drawSpan(const Texels& t, Uint32* out, Sint64 left, Sint64 right, Stepper<I> u, Stepper<I> v, Uint8 alpha, bool targetAlpha) {
    if (alpha == 255) {
        if (targetAlpha) drawSpan<I, false, true>(t, out, left, right, u, v, alpha);
        else drawSpan<I, false, false>(t, out, left, right, u, v, alpha);
    } else {
        if (targetAlpha) drawSpan<I, true, true>(t, out, left, right, u, v, alpha);
        else drawSpan<I, true, false>(t, out, left, right, u, v, alpha);
    }
}

struct Corner {
    Fixed d;     // on the target, doubled
    int sx, sy;  // the texel
};

void drawOne(const Texels& t, const Corner& c0, const Corner& c1, const Corner& c2, Uint8 alpha, const Target& target) {
    const Fixed d0 = c0.d, d1 = c1.d, d2 = c2.d;
    Sint64 area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const bool clockwise = area > 0;
    const Sint64 sign = clockwise ? 1 : -1;
    area *= sign;
    // Pixels whose centres the triangle's box holds, within the clip.
    const int minX = std::min({d0.x, d1.x, d2.x}) >> 1, maxX = std::max({d0.x, d1.x, d2.x}) >> 1;
    const int minY = std::min({d0.y, d1.y, d2.y}) >> 1, maxY = std::max({d0.y, d1.y, d2.y}) >> 1;
    const int x0 = std::max(minX, target.clip.x), x1 = std::min(maxX, target.clip.x + target.clip.w);
    const int y0 = std::max(minY, target.clip.y), y1 = std::min(maxY, target.clip.y + target.clip.h);
    if (x0 >= x1 || y0 >= y1) return;
    // Edge i is opposite corner i; its value at a pixel centre, signed so that inside is
    // positive, is corner i's weight times the area.
    const Fixed from[3] = {d1, d2, d0}, to[3] = {d2, d0, d1};
    Sint64 bias[3], slope[3];
    for (int i = 0; i < 3; ++i) {
        bias[i] = topLeft(from[i], to[i], clockwise) ? 0 : -1;
        slope[i] = -2 * sign * (to[i].y - from[i].y);  // per pixel to the right
    }
    const Divisor edge[3] = {Divisor(slope[0] ? std::abs(slope[0]) : 1), Divisor(slope[1] ? std::abs(slope[1]) : 1),
                             Divisor(slope[2] ? std::abs(slope[2]) : 1)};
    const Sint64 su0 = c0.sx - c2.sx, su1 = c1.sx - c2.sx, sv0 = c0.sy - c2.sy, sv1 = c1.sy - c2.sy;
    const Sint64 du = slope[0] * su0 + slope[1] * su1, dv = slope[0] * sv0 + slope[1] * sv1;
    const Divisor byArea(area);
    const Sint64 duq = floorDiv(du, area), dvq = floorDiv(dv, area), dur = du - duq * area, dvr = dv - dvq * area;
    // Quotients and remainders stay below the area (and the texel size) along a row.
    const bool narrow = area < (Sint64{1} << 30);
    for (int y = y0; y < y1; ++y) {
        const Sint64 py = 2 * static_cast<Sint64>(y) + 1;
        // Each edge: value(x) = at[i] + slope[i] * x, inside where value + bias >= 0.
        Sint64 at[3];
        Sint64 left = x0, right = x1 - 1;
        for (int i = 0; i < 3; ++i) {
            at[i] = sign * cross(from[i], to[i], 1, py);  // at x = 0 (centre 1)
            const Sint64 c = at[i] + bias[i], s = slope[i];
            if (s > 0) left = std::max(left, -edge[i].floorOf(c));  // x >= ceil(-c / s)
            else if (s < 0) right = std::min(right, edge[i].floorOf(c));
            else if (c < 0) right = left - 1;
        }
        if (left > right) continue;
        const Sint64 w0 = at[0] + slope[0] * left, w1 = at[1] + slope[1] * left;
        const Sint64 nu = w0 * su0 + w1 * su1 + area * c2.sx, nv = w0 * sv0 + w1 * sv1 + area * c2.sy;
        Uint32* out = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
        if (narrow) drawSpan<Sint32>(t, out, left, right, {nu, byArea, duq, dur}, {nv, byArea, dvq, dvr}, alpha, target.alpha);
        else drawSpan<Sint64>(t, out, left, right, {nu, byArea, duq, dur}, {nv, byArea, dvq, dvr}, alpha, target.alpha);
    }
}

} // namespace

Uint32 blendOne(Uint32 s, Uint32 d, Uint8 alpha, bool targetAlpha) { return blendTexel(s, d, alpha, targetAlpha); }

void drawTriangles(const Texels& texels, const SDL_Vertex* v, const int* idx, int count, Uint8 alpha, const Target& target) {
    if (!texels.pixels || texels.w <= 0 || texels.h <= 0 || target.clip.w <= 0 || target.clip.h <= 0) return;
    // The corners as SDL's software renderer takes them: the position truncated to whole
    // pixels, the texture coordinate times the picture's size truncated to a whole texel;
    // then, per triangle, the largest texel column and row are taken one less (the far
    // texel edge becomes the last texel), which is what SDL's pixels show.
    auto corner = [&](const SDL_Vertex& p) {
        return Corner{{static_cast<int>(p.position.x) * 2, static_cast<int>(p.position.y) * 2},
                      static_cast<int>(p.tex_coord.x * static_cast<float>(texels.pictureW)),
                      static_cast<int>(p.tex_coord.y * static_cast<float>(texels.pictureH))};
    };
    for (int k = 0; k < count; ++k) {
        Corner c[3] = {corner(v[idx[3 * k]]), corner(v[idx[3 * k + 1]]), corner(v[idx[3 * k + 2]])};
        const int maxX = std::max({c[0].sx, c[1].sx, c[2].sx}), minX = std::min({c[0].sx, c[1].sx, c[2].sx});
        const int maxY = std::max({c[0].sy, c[1].sy, c[2].sy}), minY = std::min({c[0].sy, c[1].sy, c[2].sy});
        for (Corner& e : c) {
            if (maxX > minX && e.sx == maxX) --e.sx;
            if (maxY > minY && e.sy == maxY) --e.sy;
        }
        drawOne(texels, c[0], c[1], c[2], alpha, target);
    }
}

} // namespace engine::turned_blit
