// Partial redraws of the software renderer. A frame's drawing is collected as a list of
// commands; finishFrame() compares it with the last frame's list. Where a command differs
// (a picture moved, faded or changed), the area it covered then and covers now is
// redrawn: cleared, then every command that reaches it is drawn again, clipped to it.
// Areas that an unchanged opaque picture above hides entirely are left alone, since
// nothing under it can show (the menu's sky drifting behind its picture). A frame with a
// mask layer, another number of commands, or a picture that SDL had to scale itself
// (its sampling moves under a clip) is drawn whole, so every frame is the same as a full
// redraw.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/pixel_rows.h"
#include "engine/render/sdl_renderer.h"

namespace engine {

namespace {

constexpr int kTile = 32;  // changed areas are gathered on a grid of this many pixels
// What an unchanged command was found to do on a tile, kept from frame to frame.
constexpr Uint8 kHidesKnown = 1, kHides = 2, kShowsKnown = 4, kShows = 8;

SDL_Rect boundsOf(const Point* p, size_t n, double grow, int w, int h) {
    double x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x);
        y0 = std::min(y0, p[i].y);
        x1 = std::max(x1, p[i].x);
        y1 = std::max(y1, p[i].y);
    }
    const int ix0 = std::clamp(static_cast<int>(std::floor(x0 - grow)) - 1, 0, w);
    const int iy0 = std::clamp(static_cast<int>(std::floor(y0 - grow)) - 1, 0, h);
    const int ix1 = std::clamp(static_cast<int>(std::ceil(x1 + grow)) + 1, 0, w);
    const int iy1 = std::clamp(static_cast<int>(std::ceil(y1 + grow)) + 1, 0, h);
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// Upright as the drawing sees it: within a thousandth of a pixel (welded physics bodies,
// such as a race's ground, sit a hair off zero rotation).
bool upright(const Point q[4]) {
    auto same = [](double p, double r) { return std::abs(p - r) < 1e-3; };
    return same(q[0].y, q[1].y) && same(q[2].y, q[3].y) && same(q[0].x, q[3].x) && same(q[1].x, q[2].x);
}

bool samePoints(const Point* a, const Point* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

} // namespace

bool SdlRenderer::Command::sameAs(const Command& o) const {
    if (kind != o.kind || serial != o.serial || alpha != o.alpha || width != o.width) return false;
    if (src.x != o.src.x || src.y != o.src.y || src.w != o.src.w || src.h != o.src.h) return false;
    if (color.r != o.color.r || color.g != o.color.g || color.b != o.color.b || color.a != o.color.a) return false;
    if (!samePoints(quad, o.quad, 4) || points.size() != o.points.size()) return false;
    return samePoints(points.data(), o.points.data(), points.size());
}

void SdlRenderer::setPartialRedraw(bool on) {
    partial_ = on && software_;
    last_.clear();
}

void SdlRenderer::drawTexture(const Texture& tex, TexRect src, const Point quad[4], double alpha) {
    if (!pending_) return execTexture(tex, src, quad, alpha);
    const auto* t = dynamic_cast<const SdlTexture*>(&tex);
    Command c{Command::Picture};
    c.texture = t;
    c.serial = t ? t->serial_ : 0;
    c.src = src;
    for (int i = 0; i < 4; ++i) c.quad[i] = toTarget(quad[i]);
    c.alpha = alpha;
    c.bounds = boundsOf(c.quad, 4, 0, targetW_, targetH_);
    // On the target, even where a partial redraw leaves it as it is: its copies stay.
    if (t && c.bounds.w > 0 && c.bounds.h > 0) const_cast<SdlTexture*>(t)->lastOnTarget_ = frame_;
    for (int i = 0; i < 4; ++i) c.quad[i] = quad[i];  // replayed in content coordinates
    record(std::move(c));
}

void SdlRenderer::fillPolygon(const std::vector<Point>& points, Color color, double alpha) {
    if (!pending_) return execFill(points, color, alpha);
    if (points.empty()) return;
    Command c{Command::Fill};
    c.points = points;
    c.color = color;
    c.alpha = alpha;
    std::vector<Point> mapped;
    for (const Point& p : points) mapped.push_back(toTarget(p));
    c.bounds = boundsOf(mapped.data(), mapped.size(), 0, targetW_, targetH_);
    record(std::move(c));
}

void SdlRenderer::strokePolygon(const std::vector<Point>& points, double width, Color color, double alpha) {
    if (!pending_) return execStroke(points, width, color, alpha);
    if (points.empty()) return;
    Command c{Command::Stroke};
    c.points = points;
    c.width = width;
    c.color = color;
    c.alpha = alpha;
    std::vector<Point> mapped;
    for (const Point& p : points) mapped.push_back(toTarget(p));
    c.bounds = boundsOf(mapped.data(), mapped.size(), width * std::max(scaleX_, scaleY_), targetW_, targetH_);
    record(std::move(c));
}

void SdlRenderer::beginMaskLayer() {
    if (!pending_) return execBeginMask();
    record(Command{Command::BeginMask});
}

void SdlRenderer::endMaskLayer(const Texture& mask, const Point quad[4]) {
    if (!pending_) return execEndMask(mask, quad);
    const auto* t = dynamic_cast<const SdlTexture*>(&mask);
    Command c{Command::EndMask};
    c.texture = t;
    c.serial = t ? t->serial_ : 0;
    for (int i = 0; i < 4; ++i) c.quad[i] = quad[i];
    record(std::move(c));
}

void SdlRenderer::record(Command c) { frameCommands_.push_back(std::move(c)); }

void SdlRenderer::replay(const SDL_Rect* clip) {
    pending_ = false;
    for (size_t i = 0; i < frameCommands_.size(); ++i) {
        const Command& c = frameCommands_[i];
        if (clip && c.kind != Command::BeginMask && c.kind != Command::EndMask && !SDL_HasIntersection(&c.bounds, clip)) continue;
        if (clip && replayOnly_ && !(*replayOnly_)[i]) continue;
        switch (c.kind) {
        case Command::Picture:
            if (!c.texture) break;
            if (!clip && !topHider_.empty()) {
                // Drawn whole: only the tiles that no opaque picture above hides.
                const int parts = unhiddenParts(c, i, hiddenClips_);
                if (parts != 1 || !SDL_RectEquals(&hiddenClips_[0], &c.bounds)) ++hiddenPictures_;
                if (parts == 0) break;
                if (baseClip_.w > 0)
                    for (SDL_Rect& r : hiddenClips_)
                        if (!SDL_IntersectRect(&r, &baseClip_, &r)) r = SDL_Rect{};
                clipsHidden_ = !(parts == 1 && SDL_RectEquals(&hiddenClips_[0], &c.bounds));
                if (!drawUprightOnCpu(c)) execTexture(*c.texture, c.src, c.quad, c.alpha);
                clipsHidden_ = false;
                break;
            }
            if (!clip && drawUprightOnCpu(c)) break;
            execTexture(*c.texture, c.src, c.quad, c.alpha);
            break;
        case Command::Fill: execFill(c.points, c.color, c.alpha); break;
        case Command::Stroke: execStroke(c.points, c.width, c.color, c.alpha); break;
        case Command::BeginMask: execBeginMask(); break;
        case Command::EndMask:
            if (c.texture) execEndMask(*c.texture, c.quad);
            break;
        }
    }
}

// True when the unchanged picture c covers every pixel of `area` with opaque texels at
// full alpha, upright, so that nothing drawn under it shows there.
bool SdlRenderer::hidesFully(const Command& c, const SDL_Rect& area) {
    if (c.kind != Command::Picture || !c.texture || c.alpha < 1 || !c.texture->holdsTexels()) return false;
    Point q[4];
    for (int i = 0; i < 4; ++i) q[i] = toTarget(c.quad[i]);
    if (!upright(q)) return false;
    if (q[1].x <= q[0].x || q[3].y <= q[0].y) return false;  // mirrored: not worth the care
    // The whole pixels the picture is drawn on (SDL truncates its place and size), less one.
    const int x0 = static_cast<int>(q[0].x) + 1, y0 = static_cast<int>(q[0].y) + 1;
    const int x1 = static_cast<int>(q[0].x) + static_cast<int>(q[1].x - q[0].x) - 1;
    const int y1 = static_cast<int>(q[0].y) + static_cast<int>(q[3].y - q[0].y) - 1;
    if (area.x < x0 || area.y < y0 || area.x + area.w > x1 || area.y + area.h > y1) return false;
    // The texels that land there, with a texel of margin for the sampling.
    const double sx = c.src.w / (q[1].x - q[0].x), sy = c.src.h / (q[3].y - q[0].y);
    const double u0 = c.src.x + (area.x - q[0].x) * sx - 1, u1 = c.src.x + (area.x + area.w - q[0].x) * sx + 1;
    const double v0 = c.src.y + (area.y - q[0].y) * sy - 1, v1 = c.src.y + (area.y + area.h - q[0].y) * sy + 1;
    auto* t = const_cast<SdlTexture*>(c.texture);
    if (t->trimmed()) {
        if (u0 < t->boxX() || v0 < t->boxY() || u1 > t->boxX() + t->boxW() || v1 > t->boxY() + t->boxH()) return false;
    }
    return opaqueOver(*t, std::max(0.0, u0), std::max(0.0, v0), std::min<double>(t->width(), u1), std::min<double>(t->height(), v1));
}

// False when the picture c puts nothing visible on `area` (upright, and every texel that
// lands there fully transparent): that area is redrawn without it.
bool SdlRenderer::showsIn(const Command& c, const SDL_Rect& area) {
    if (c.kind == Command::Fill || c.kind == Command::Stroke) return SDL_HasIntersection(&c.bounds, &area);
    if (c.kind != Command::Picture) return true;
    if (!c.texture || !SDL_HasIntersection(&c.bounds, &area)) return false;
    Point q[4];
    for (int i = 0; i < 4; ++i) q[i] = toTarget(c.quad[i]);
    if (!upright(q)) return true;
    if (q[1].x <= q[0].x || q[3].y <= q[0].y) return true;
    const double sx = c.src.w / (q[1].x - q[0].x), sy = c.src.h / (q[3].y - q[0].y);
    const double u0 = c.src.x + (area.x - q[0].x) * sx, u1 = c.src.x + (area.x + area.w - q[0].x) * sx;
    const double v0 = c.src.y + (area.y - q[0].y) * sy, v1 = c.src.y + (area.y + area.h - q[0].y) * sy;
    auto* t = const_cast<SdlTexture*>(c.texture);
    if (t->trimmed() && (u1 + 1 < t->boxX() || v1 + 1 < t->boxY() || u0 - 1 > t->boxX() + t->boxW() || v0 - 1 > t->boxY() + t->boxH()))
        return false;
    return anyOpaque(*t, std::max(0.0, u0), std::max(0.0, v0), std::min<double>(t->width(), u1), std::min<double>(t->height(), v1));
}

// For a frame drawn whole: per tile of the grid, the topmost picture that hides it
// entirely (opaque, upright, at full alpha), or -1. A picture under it cannot show there.
void SdlRenderer::findHiders() {
    const int across = (targetW_ + kTile - 1) / kTile, down = (targetH_ + kTile - 1) / kTile;
    topHider_.assign(static_cast<size_t>(across) * down, -1);
    bool any = false;
    for (size_t i = frameCommands_.size(); i-- > 0;) {
        const Command& c = frameCommands_[i];
        if (c.kind == Command::BeginMask || c.kind == Command::EndMask) {
            topHider_.clear();  // layers compose on their own: no hiding across them
            return;
        }
        if (c.kind != Command::Picture || !c.texture || c.alpha < 1 || c.bounds.w < kTile || c.bounds.h < kTile) continue;
        // Only tiles wholly inside the picture's bounds can be hidden by it.
        const int tx0 = (c.bounds.x + kTile - 1) / kTile, ty0 = (c.bounds.y + kTile - 1) / kTile;
        const int tx1 = (c.bounds.x + c.bounds.w) / kTile, ty1 = (c.bounds.y + c.bounds.h) / kTile;
        for (int ty = ty0; ty < ty1 && ty < down; ++ty)
            for (int tx = tx0; tx < tx1 && tx < across; ++tx) {
                int& top = topHider_[static_cast<size_t>(ty) * across + tx];
                if (top >= 0) continue;
                const SDL_Rect area{tx * kTile, ty * kTile, std::min(kTile, targetW_ - tx * kTile), std::min(kTile, targetH_ - ty * kTile)};
                if (hidesFully(c, area)) {
                    top = static_cast<int>(i);
                    any = true;
                }
            }
    }
    if (!any) topHider_.clear();
}

// The parts of command i's bounds that no picture above it hides, as rectangles of
// whole tiles, one per band of tile rows that need the same span (none: all hidden).
int SdlRenderer::unhiddenParts(const Command& c, size_t i, std::vector<SDL_Rect>& out) const {
    out.clear();
    const int across = (targetW_ + kTile - 1) / kTile, down = (targetH_ + kTile - 1) / kTile;
    if (c.bounds.w <= 0 || c.bounds.h <= 0) return 0;
    const int tx0 = c.bounds.x / kTile, ty0 = c.bounds.y / kTile;
    const int tx1 = std::min(across - 1, (c.bounds.x + c.bounds.w - 1) / kTile);
    const int ty1 = std::min(down - 1, (c.bounds.y + c.bounds.h - 1) / kTile);
    int bandFrom = -1, bandX0 = 0, bandX1 = 0;
    auto close = [&](int rowEnd) {
        if (bandFrom < 0) return;
        SDL_Rect tiles{bandX0 * kTile, bandFrom * kTile, (bandX1 - bandX0 + 1) * kTile, (rowEnd - bandFrom) * kTile};
        SDL_Rect part;
        if (SDL_IntersectRect(&tiles, &c.bounds, &part)) out.push_back(part);
        bandFrom = -1;
    };
    for (int ty = ty0; ty <= ty1; ++ty) {
        int x0 = INT_MAX, x1 = -1;
        for (int tx = tx0; tx <= tx1; ++tx)
            if (topHider_[static_cast<size_t>(ty) * across + tx] <= static_cast<int>(i)) {
                x0 = std::min(x0, tx);
                x1 = tx;
            }
        if (x1 < 0) {
            close(ty);
            continue;
        }
        if (bandFrom >= 0 && (x0 != bandX0 || x1 != bandX1)) close(ty);
        if (bandFrom < 0) bandFrom = ty, bandX0 = x0, bandX1 = x1;
    }
    close(ty1 + 1);
    return static_cast<int>(out.size());
}

// The window surface, where the CPU may compose on it: of the target's size, four bytes a
// pixel, in a format where pixel_rows gives what SDL's blits give (checked once per
// format). nullptr otherwise: SDL draws.
SDL_Surface* SdlRenderer::cpuWindowSurface() {
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->w != targetW_ || surface->h != targetH_ || surface->format->BytesPerPixel != 4) return nullptr;
    if (cpuRects_ == 0 || surface->format->format != cpuFormat_) {
        const pixel_rows::Match m = pixel_rows::sameAsSdl(surface->format->format);
        cpuRects_ = m.same ? 1 : -1;
        cpuFormat_ = surface->format->format;
        copyMask_ = m.copyMask;
        if (!m.same) return nullptr;
    }
    return surface;
}

// Draws the changed rectangle r straight into the window surface, on the CPU, when every
// picture that shows there holds its texels in place and is either turned (drawn by
// turned_blit) or upright, unmirrored, at full alpha, unscaled or drawn from its
// pre-scaled copy: cleared, then each picture copied or blended row by row with
// pixel_rows, which gives the very pixels SDL's blits give (checked once). False, with
// nothing drawn, when anything there needs SDL.
bool SdlRenderer::drawChangedOnCpu(const SDL_Rect& r, const std::vector<Uint8>& shows) {
    if (cpuRects_ < 0 || !software_) return false;
    SDL_Surface* surface = cpuWindowSurface();
    if (!surface) return false;
    if (baseClip_.w > 0) {
        SDL_Rect inside;
        if (!SDL_IntersectRect(&r, &baseClip_, &inside) || !SDL_RectEquals(&inside, &r)) return false;  // bars: SDL fills them
    }
    rowCopies_.clear();
    size_t turned = 0;
    for (size_t i = 0; i < frameCommands_.size(); ++i) {
        if (!shows[i]) continue;
        const Command& c = frameCommands_[i];
        if (c.kind != Command::Picture) return false;
        const SdlTexture* t = c.texture;
        if (!t || !t->holdsTexels() || t->width() <= 0 || t->height() <= 0) continue;  // draws nothing
        Point q[4];
        for (int k = 0; k < 4; ++k) q[k] = toTarget(c.quad[k]);
        if (!upright(q)) {
            // Turned: the triangles execTexture would draw, by turned_blit, within r.
            if (!turnableOnCpu(*t, q)) return false;
            const Uint8 a = static_cast<Uint8>(std::clamp(std::lround(c.alpha * 255.0), 0L, 255L));
            if (a == 0) continue;
            if (turned == turnedDraws_.size()) turnedDraws_.emplace_back();
            TurnedDraw& d = turnedDraws_[turned];
            turnedTriangles(*const_cast<SdlTexture*>(t), c.src, q, a, d.v, d.idx);
            d.alpha = a;
            if (d.idx.empty()) continue;
            if (t->trimmed()) const_cast<SdlTexture*>(t)->drawnTurned_ = true;
            rowCopies_.push_back({nullptr, 0, 0, r, false, t, static_cast<int>(turned++)});
            continue;
        }
        if (!(c.alpha >= 1)) return false;
        if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[3].x || q[1].x != q[2].x || q[1].x <= q[0].x || q[3].y <= q[0].y)
            return false;
        // Placed as the SDL path places it: the float rectangle, truncated by SDL.
        const float tx = static_cast<float>(q[0].x), ty = static_cast<float>(q[0].y);
        const int toW = static_cast<int>(static_cast<float>(q[1].x - q[0].x)), toH = static_cast<int>(static_cast<float>(q[3].y - q[0].y));
        const SDL_Rect from{c.src.x, c.src.y, c.src.w, c.src.h};
        SDL_Texture* texels = nullptr;
        SDL_Rect placed;  // where the texels land on the target
        int sx = 0, sy = 0;  // the texel that lands on placed's corner
        const bool scaled = toW != c.src.w || toH != c.src.h;
        if (scaled || stripsAtOwnSize(*t, from, toW, toH)) {
            // From its pre-scaled copy, at the whole pixels where SDL would put the whole
            // scaled picture; without a copy SDL scales it itself, so SDL draws here.
            const int atX = static_cast<int>(tx), atY = static_cast<int>(ty);
            const bool past = atX < 0 || atY < 0 || atX + toW > targetW_ || atY + toH > targetH_;
            const ScaledCopy* copy = scaledCopy(*const_cast<SdlTexture*>(t), from, toW, toH, past, atX);
            if (!copy) return false;
            if (!copy->copy && copy->strips.empty()) continue;  // nothing visible at this size
            if (!copy->copy) {
                // A copy held as strips: each strip that shows, copied on its own.
                for (int j = copy->stripsFirst; j <= copy->stripsLast; ++j) {
                    SDL_Texture* strip = copy->strips[static_cast<size_t>(j)].copy;
                    const SDL_Rect at{atX + copy->part.x + j * kStripWidth, atY + copy->part.y,
                                      std::min(kStripWidth, copy->part.w - j * kStripWidth), copy->part.h};
                    SDL_Rect to;
                    if (!strip) return false;
                    if (SDL_IntersectRect(&at, &r, &to)) rowCopies_.push_back({strip, to.x - at.x, to.y - at.y, to, t->opaque(), nullptr});
                }
                continue;
            }
            texels = copy->copy;
            placed = {atX + copy->part.x, atY + copy->part.y, copy->part.w, copy->part.h};
        } else {
            // The texture holds the box of a trimmed picture, drawn at the whole pixels where
            // the whole picture would land; an untrimmed one lands where SDL truncates its place.
            SDL_Rect part;
            const SDL_Rect held{t->boxX(), t->boxY(), t->boxW(), t->boxH()};
            if (!t->trimmed() && (tx != std::floor(tx) || ty != std::floor(ty))) return false;
            if (!SDL_IntersectRect(&from, &held, &part)) continue;
            texels = t->sdl();
            placed = {static_cast<int>(tx) + part.x - from.x, static_cast<int>(ty) + part.y - from.y, part.w, part.h};
            sx = part.x - held.x;
            sy = part.y - held.y;
        }
        Uint32 format = 0;
        int access = 0;
        if (!texels || SDL_QueryTexture(texels, &format, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
            format != SDL_PIXELFORMAT_ARGB8888)
            return false;  // texels not held in place
        SDL_Rect to;
        if (!SDL_IntersectRect(&placed, &r, &to)) continue;
        rowCopies_.push_back({texels, sx + to.x - placed.x, sy + to.y - placed.y, to, t->opaque(), scaled ? nullptr : t});
    }
    SDL_RenderFlush(sdl_);  // what SDL has queued lands first
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto row = [&](int x, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch) + x;
    };
    // Cleared as the frame's start would, unless an opaque picture covers it all first.
    if (rowCopies_.empty() || !rowCopies_[0].plain || !SDL_RectEquals(&rowCopies_[0].to, &r)) {
        const Uint32 black = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
        for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(row(r.x, y), r.w, black);
    }
    for (const RowCopy& op : rowCopies_) {
        if (op.turned >= 0) {
            const TurnedDraw& d = turnedDraws_[static_cast<size_t>(op.turned)];
            blitTurned(*op.picture, surface, d.v, d.idx, d.alpha, &r, 1);
            const_cast<SdlTexture*>(op.picture)->lastDirect_ = frame_;
            continue;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(op.texels, nullptr, &pixels, &pitch) != 0) continue;  // a streaming texture of ours: not seen to fail
        for (int y = 0; y < op.to.h; ++y) {
            const Uint32* from =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(op.sy + y) * pitch) + op.sx;
            if (op.plain) pixel_rows::copy(from, row(op.to.x, op.to.y + y), op.to.w, copyMask_);
            else pixel_rows::blend(from, row(op.to.x, op.to.y + y), op.to.w);
        }
        SDL_UnlockTexture(op.texels);
        if (op.picture) const_cast<SdlTexture*>(op.picture)->lastDirect_ = frame_;  // drawn from its own texels
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

const std::vector<SDL_Rect>& SdlRenderer::finishFrame() {
    if (!pending_) {
        changed_.clear();
        return changed_;
    }
    cpuDrawn_ = 0;
    cpuPictures_ = 0;
    const SDL_Rect whole{0, 0, targetW_, targetH_};
    bool full = last_.empty() || last_.size() != frameCommands_.size();
    for (const Command& c : frameCommands_)
        if (c.kind == Command::BeginMask) full = true;
    std::vector<Uint8> tiles;
    const int across = (targetW_ + kTile - 1) / kTile, down = (targetH_ + kTile - 1) / kTile;
    if (!full) {
        tiles.assign(static_cast<size_t>(across) * down, 0);
        // Which commands are as they were, asked once: the marking below asks again for
        // every tile of every change, which in a race of many moving pieces cost a tenth
        // of the frame. Only an unchanged picture can hide a change.
        std::vector<Uint8>& kept = kept_;
        kept.assign(frameCommands_.size(), 0);
        std::vector<size_t> keptPictures;
        tileFacts_.resize(frameCommands_.size());
        for (size_t j = 0; j < frameCommands_.size(); ++j) {
            kept[j] = frameCommands_[j].sameAs(last_[j]);
            if (kept[j] && frameCommands_[j].kind == Command::Picture) keptPictures.push_back(j);
            // What a command hides and shows per tile holds while it stays as it was.
            if (!kept[j] || tileFacts_[j].size() != tiles.size()) tileFacts_[j].assign(tiles.size(), 0);
        }
        auto mark = [&](const SDL_Rect& r, size_t below) {
            const auto above = std::upper_bound(keptPictures.begin(), keptPictures.end(), below);
            for (int ty = r.y / kTile; ty <= (r.y + r.h - 1) / kTile && ty < down; ++ty)
                for (int tx = r.x / kTile; tx <= (r.x + r.w - 1) / kTile && tx < across; ++tx) {
                    Uint8& tile = tiles[static_cast<size_t>(ty) * across + tx];
                    if (tile) continue;
                    const SDL_Rect area{tx * kTile, ty * kTile, std::min(kTile, targetW_ - tx * kTile),
                                        std::min(kTile, targetH_ - ty * kTile)};
                    // Hidden by an unchanged opaque picture above the change: nothing to do.
                    bool hidden = false;
                    for (auto j = above; j != keptPictures.end() && !hidden; ++j) {
                        Uint8& fact = tileFacts_[*j][static_cast<size_t>(ty) * across + tx];
                        if (!(fact & kHidesKnown))
                            fact = static_cast<Uint8>(fact | kHidesKnown | (hidesFully(frameCommands_[*j], area) ? kHides : 0));
                        hidden = fact & kHides;
                    }
                    if (!hidden) tile = 1;
                }
        };
        for (size_t i = 0; i < frameCommands_.size(); ++i) {
            const Command& now = frameCommands_[i];
            const Command& then = last_[i];
            if (kept[i]) continue;
            if (now.bounds.w > 0 && now.bounds.h > 0) mark(now.bounds, i);
            if (then.bounds.w > 0 && then.bounds.h > 0) mark(then.bounds, i);
        }
        // Nearly all of the target changed (a race's scrolling scenery): drawing it whole
        // costs less than finding and drawing each run, and skips what opaque pictures hide.
        if (10 * std::count(tiles.begin(), tiles.end(), Uint8{1}) >= 9 * static_cast<std::ptrdiff_t>(tiles.size())) full = true;
    }
    changed_.clear();
    if (full) {
        changed_.push_back(whole);
    } else {
        // One rectangle per run of changed tiles in a row that show the same pictures, so
        // that a picture transparent over part of the row is not blended there in vain.
        std::vector<Uint8> shows;
        std::vector<Uint8> runShows;
        auto showing = [&](int tx, int ty, std::vector<Uint8>& out) {
            const SDL_Rect area{tx * kTile, ty * kTile, std::min(kTile, targetW_ - tx * kTile), std::min(kTile, targetH_ - ty * kTile)};
            out.resize(frameCommands_.size());
            for (size_t i = 0; i < frameCommands_.size(); ++i) {
                if (!kept_[i]) {
                    out[i] = showsIn(frameCommands_[i], area);
                    continue;
                }
                Uint8& fact = tileFacts_[i][static_cast<size_t>(ty) * across + tx];
                if (!(fact & kShowsKnown)) fact = static_cast<Uint8>(fact | kShowsKnown | (showsIn(frameCommands_[i], area) ? kShows : 0));
                out[i] = (fact & kShows) != 0;
            }
        };
        runs_.clear();
        for (int ty = 0; ty < down; ++ty)
            for (int tx = 0; tx < across;) {
                if (!tiles[static_cast<size_t>(ty) * across + tx]) {
                    ++tx;
                    continue;
                }
                showing(tx, ty, runShows);
                int end = tx + 1;
                while (end < across && tiles[static_cast<size_t>(ty) * across + end]) {
                    showing(end, ty, shows);
                    if (shows != runShows) break;
                    ++end;
                }
                SDL_Rect r{tx * kTile, ty * kTile, (end - tx) * kTile, kTile};
                SDL_IntersectRect(&r, &whole, &r);
                changed_.push_back(r);
                runs_.push_back(runShows);
                tx = end;
            }
        scaledStraight_ = false;
        for (size_t run = 0; run < changed_.size(); ++run) {
            const SDL_Rect& r = changed_[run];
            if (drawChangedOnCpu(r, runs_[run])) {
                ++cpuDrawn_;
                continue;
            }
            replayOnly_ = &runs_[run];
            SDL_Rect clip = r;
            SDL_Rect content = baseClip_.w > 0 ? baseClip_ : whole;
            SDL_Rect bare;
            // Clear as the frame's start would: bars outside the content, black inside
            // (a plain fill: SDL blends even an opaque colour pixel by pixel).
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_RenderSetClipRect(sdl_, &clip);
            SDL_SetRenderDrawColor(sdl_, bars_.r, bars_.g, bars_.b, 255);
            SDL_RenderFillRect(sdl_, &clip);
            if (SDL_IntersectRect(&clip, &content, &bare)) {
                SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
                SDL_RenderFillRect(sdl_, &bare);
                SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
                SDL_RenderSetClipRect(sdl_, &bare);
                replay(&bare);
            }
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            pending_ = true;
        }
        replayOnly_ = nullptr;
        if (scaledStraight_) {
            full = true;  // redo it whole, as drawn without a clip
            changed_.assign(1, whole);
        }
    }
    if (full) {
        tileFacts_.clear();  // the next frame compares with this one's commands
        SDL_RenderSetClipRect(sdl_, baseClip_.w > 0 ? &baseClip_ : nullptr);
        if (!last_.empty() || scaledStraight_) {
            // The frame began cleared; a redo after partial drawing clears again.
            SDL_RenderSetClipRect(sdl_, nullptr);
            if (baseClip_.w > 0) {  // without bars the black below covers the whole target
                SDL_SetRenderDrawColor(sdl_, bars_.r, bars_.g, bars_.b, 255);
                SDL_RenderClear(sdl_);
            }
            SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            if (baseClip_.w > 0) SDL_RenderFillRect(sdl_, &baseClip_);
            else SDL_RenderClear(sdl_);
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            SDL_RenderSetClipRect(sdl_, baseClip_.w > 0 ? &baseClip_ : nullptr);
        }
        hiddenPictures_ = 0;
        findHiders();
        copyToCome_ = false;
        replay(nullptr);
        topHider_.clear();
    }
    // SDL scaled a picture itself (a size first seen): from the next frame on it comes from
    // its pre-scaled copy, which SDL blends with other roundings, so the next frame is drawn
    // whole too, or the parts it leaves would keep this frame's roundings.
    const bool wholeNext = full && copyToCome_;
    SDL_RenderSetClipRect(sdl_, baseClip_.w > 0 ? &baseClip_ : nullptr);
    pending_ = false;
    last_.swap(frameCommands_);
    frameCommands_.clear();
    for (Command& c : last_) c.texture = nullptr;  // only compared from now on
    if (wholeNext) last_.clear();
    return changed_;
}

// A frame drawn whole (a race's scrolling scenery) blends most of its pixels through
// SDL's per-pixel loop. An upright, unmirrored picture at full alpha, drawn unscaled or
// from its pre-scaled copy, is composed here instead with pixel_rows, which gives the very
// pixels SDL's blits give (checked once), in the same parts SDL would draw: the cells of
// its plan (empty ones left out, opaque ones copied), clipped to what no picture above
// hides. False, with nothing drawn, when SDL has to draw it.
bool SdlRenderer::drawUprightOnCpu(const Command& c) {
    if (cpuRects_ < 0 || !software_ || !(c.alpha >= 1)) return false;
    if (depth_ > 0 || SDL_GetRenderTarget(sdl_)) return false;  // drawn into a mask layer, not the window
    const SdlTexture* t = c.texture;
    if (!t || !t->holdsTexels() || t->width() <= 0 || t->height() <= 0) return false;
    Point q[4];
    for (int k = 0; k < 4; ++k) q[k] = toTarget(c.quad[k]);
    // Upright as execTexture takes it (within a thousandth of a pixel), and unmirrored.
    if (!upright(q) || q[1].x <= q[0].x || q[3].y <= q[0].y) return false;
    if (outsideTarget(q)) return false;  // SDL's path leaves it out
    SDL_Surface* surface = cpuWindowSurface();
    if (!surface) return false;
    auto* texture = const_cast<SdlTexture*>(t);
    // Placed as execTexture places it (the box from corner 0 to corners 1 and 3), truncated
    // by SDL.
    const float tx = static_cast<float>(q[0].x), ty = static_cast<float>(q[0].y);
    const int toW = static_cast<int>(static_cast<float>(q[1].x - q[0].x)), toH = static_cast<int>(static_cast<float>(q[3].y - q[0].y));
    const SDL_Rect from{c.src.x, c.src.y, c.src.w, c.src.h};
    const bool scaled = toW != c.src.w || toH != c.src.h || stripsAtOwnSize(*t, from, toW, toH);
    // What is drawn: texels [src] of `texels` land at src + (dx, dy) on the target, as the
    // parts of `plan` when SDL's path would draw them so.
    struct Piece {
        SDL_Texture* texels;
        SDL_Rect src;
        int dx, dy;
        const CellPlan* plan;
    };
    Piece pieces[64];
    int count = 0;
    auto planned = [&](const SDL_Rect& src, const CellPlan* plan) {
        return !t->opaque() && src.w * src.h >= kPlannedArea && plan && plan->usable ? plan : nullptr;
    };
    bool own = false;
    if (scaled) {
        const int atX = static_cast<int>(tx), atY = static_cast<int>(ty);
        const bool past = atX < 0 || atY < 0 || atX + toW > targetW_ || atY + toH > targetH_;
        const ScaledCopy* copy = scaledCopy(*texture, from, toW, toH, past, atX);
        if (!copy) return false;  // SDL scales it itself
        texture->lastOnTarget_ = frame_;
        if (copy->copy) {
            const SDL_Rect src{0, 0, copy->part.w, copy->part.h};
            pieces[count++] = {copy->copy, src, atX + copy->part.x, atY + copy->part.y, planned(src, &copy->plan)};
        } else {
            for (int j = copy->stripsFirst; j <= copy->stripsLast && count < 64; ++j) {
                const Strip& strip = copy->strips[static_cast<size_t>(j)];
                if (!strip.copy) continue;
                const SDL_Rect src{0, 0, std::min(kStripWidth, copy->part.w - j * kStripWidth), copy->part.h};
                pieces[count++] = {strip.copy, src, atX + copy->part.x + j * kStripWidth, atY + copy->part.y, planned(src, &strip.plan)};
            }
            if (copy->stripsLast - copy->stripsFirst + 1 > 64) return false;  // never so wide
        }
    } else {
        // The texture holds the box of a trimmed picture, drawn at the whole pixels where the
        // whole picture would land; an untrimmed one lands where SDL truncates its place.
        if (!t->trimmed() && (tx != std::floor(tx) || ty != std::floor(ty))) return false;
        const SDL_Rect held{t->boxX(), t->boxY(), t->boxW(), t->boxH()};
        SDL_Rect part;
        texture->lastOnTarget_ = frame_;
        if (!SDL_IntersectRect(&from, &held, &part)) return true;  // nothing held there
        SDL_Texture* texels = t->sdl();
        if (!texels) return false;
        const SDL_Rect src{part.x - held.x, part.y - held.y, part.w, part.h};
        const int dx = static_cast<int>(tx) - from.x + held.x, dy = static_cast<int>(ty) - from.y + held.y;
        const CellPlan* plan = !t->opaque() && src.w * src.h >= kPlannedArea ? planOf(*texture) : nullptr;
        pieces[count++] = {texels, src, dx, dy, plan};
        own = true;
    }
    for (int k = 0; k < count; ++k) {
        Uint32 format = 0;
        int access = 0;
        if (SDL_QueryTexture(pieces[k].texels, &format, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
            format != SDL_PIXELFORMAT_ARGB8888)
            return false;  // texels not held in place
    }
    const SDL_Rect whole{0, 0, targetW_, targetH_};
    const SDL_Rect content = baseClip_.w > 0 ? baseClip_ : whole;
    const SDL_Rect* clips = clipsHidden_ ? hiddenClips_.data() : &content;
    const size_t clipCount = clipsHidden_ ? hiddenClips_.size() : 1;
    SDL_RenderFlush(sdl_);  // what SDL has queued lands first
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto row = [&](int x, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch) + x;
    };
    for (int k = 0; k < count; ++k) {
        const Piece& p = pieces[k];
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(p.texels, nullptr, &pixels, &pitch) != 0) continue;  // a streaming texture of ours: not seen to fail
        auto draw = [&](const SDL_Rect& src, bool plain) {
            const SDL_Rect at{src.x + p.dx, src.y + p.dy, src.w, src.h};
            for (size_t n = 0; n < clipCount; ++n) {
                SDL_Rect to;
                if (clips[n].w <= 0 || clips[n].h <= 0 || !SDL_IntersectRect(&at, &clips[n], &to)) continue;
                for (int y = 0; y < to.h; ++y) {
                    const Uint32* texel = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) +
                                                                          static_cast<ptrdiff_t>(to.y - p.dy + y) * pitch) +
                                          (to.x - p.dx);
                    if (plain) pixel_rows::copy(texel, row(to.x, to.y + y), to.w, copyMask_);
                    else pixel_rows::blend(texel, row(to.x, to.y + y), to.w);
                }
            }
        };
        if (p.plan) {
            for (const CellPlan::Part& part : p.plan->parts) {
                SDL_Rect src;
                if (SDL_IntersectRect(&part.r, &p.src, &src)) draw(src, part.opaque);
            }
        } else {
            draw(p.src, t->opaque());
        }
        SDL_UnlockTexture(p.texels);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (own) texture->lastDirect_ = frame_;  // drawn from its own texels
    ++cpuPictures_;
    return true;
}

} // namespace engine
