#include "engine/render/turned_blit.h"

#include <algorithm>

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

// x / 255 for 0 <= x <= 255 * 255, as SDL divides.
inline Uint32 div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// One texel coordinate along a row: numerator / area kept as quotient and remainder, so
// that each step costs two additions instead of a 64-bit division.
struct Stepper {
    Sint64 q, r, dq, dr, area;
    void start(Sint64 n, Sint64 dn, Sint64 a) {
        area = a;
        q = floorDiv(n, a);
        r = n - q * a;
        dq = floorDiv(dn, a);
        dr = dn - dq * a;
    }
    void step() {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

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
    const Sint64 su0 = c0.sx - c2.sx, su1 = c1.sx - c2.sx, sv0 = c0.sy - c2.sy, sv1 = c1.sy - c2.sy;
    const Sint64 du = slope[0] * su0 + slope[1] * su1, dv = slope[0] * sv0 + slope[1] * sv1;
    const int held = t.w, heldH = t.h;
    const bool modulate = alpha != 255;
    for (int y = y0; y < y1; ++y) {
        const Sint64 py = 2 * static_cast<Sint64>(y) + 1;
        // Each edge: value(x) = at[i] + slope[i] * x, inside where value + bias >= 0.
        Sint64 at[3];
        Sint64 left = x0, right = x1 - 1;
        for (int i = 0; i < 3; ++i) {
            at[i] = sign * cross(from[i], to[i], 1, py);  // at x = 0 (centre 1)
            const Sint64 c = at[i] + bias[i], s = slope[i];
            if (s > 0) left = std::max(left, -floorDiv(c, s));  // x >= ceil(-c / s)
            else if (s < 0) right = std::min(right, floorDiv(c, -s));
            else if (c < 0) right = left - 1;
        }
        if (left > right) continue;
        const Sint64 w0 = at[0] + slope[0] * left, w1 = at[1] + slope[1] * left;
        Stepper u, v;
        u.start(w0 * su0 + w1 * su1 + area * c2.sx, du, area);
        v.start(w0 * sv0 + w1 * sv1 + area * c2.sy, dv, area);
        Uint32* out = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
        for (Sint64 x = left; x <= right; ++x, u.step(), v.step()) {
            const int tx = static_cast<int>(u.q) - t.x, ty = static_cast<int>(v.q) - t.y;
            if (static_cast<unsigned>(tx) >= static_cast<unsigned>(held) || static_cast<unsigned>(ty) >= static_cast<unsigned>(heldH))
                continue;  // outside the texels held: fully transparent
            const Uint32 s = t.pixels[static_cast<ptrdiff_t>(ty) * t.pitch + tx];
            const Uint32 a = s >> 24;
            if (a == 0) continue;
            if (a == 255 && !modulate) out[x] = target.alpha ? s : s & 0x00FFFFFFu;
            else out[x] = blendOne(s, out[x], alpha, target.alpha);
        }
    }
}

} // namespace

Uint32 blendOne(Uint32 s, Uint32 d, Uint8 alpha, bool targetAlpha) {
    Uint32 sa = s >> 24;
    if (alpha != 255) sa = div255(sa * alpha);
    if (sa == 0) return d;
    Uint32 sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
    if (sa < 255) {
        sr = div255(sr * sa);
        sg = div255(sg * sa);
        sb = div255(sb * sa);
    }
    const Uint32 keep = 255 - sa;
    const Uint32 r = sr + div255(keep * ((d >> 16) & 255)), g = sg + div255(keep * ((d >> 8) & 255)), b = sb + div255(keep * (d & 255));
    const Uint32 a = targetAlpha ? sa + div255(keep * (d >> 24)) : 0;
    return a << 24 | r << 16 | g << 8 | b;
}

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
