#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <vector>

namespace engine {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

Uint8 to8(double v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

SDL_Vertex vertex(Point p, SDL_Color c, float u = 0, float v = 0) {
    return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
}

// Clips a convex polygon to 0 <= x <= w, 0 <= y <= h, one edge after another,
// interpolating the texture coordinates of the new corners.
void clipToRect(std::vector<SDL_Vertex>& poly, float w, float h) {
    auto clipEdge = [&poly](auto inside, auto cross) {
        std::vector<SDL_Vertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& a = poly[i];
            const SDL_Vertex& b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) {
                const float t = cross(a, b);
                SDL_Vertex p = a;
                p.position.x += (b.position.x - a.position.x) * t;
                p.position.y += (b.position.y - a.position.y) * t;
                p.tex_coord.x += (b.tex_coord.x - a.tex_coord.x) * t;
                p.tex_coord.y += (b.tex_coord.y - a.tex_coord.y) * t;
                out.push_back(p);
            }
        }
        poly.swap(out);
    };
    auto onX = [&](float bound, bool below) {
        clipEdge([=](const SDL_Vertex& p) { return below ? p.position.x <= bound : p.position.x >= bound; },
                 [=](const SDL_Vertex& a, const SDL_Vertex& b) { return (bound - a.position.x) / (b.position.x - a.position.x); });
    };
    auto onY = [&](float bound, bool below) {
        clipEdge([=](const SDL_Vertex& p) { return below ? p.position.y <= bound : p.position.y >= bound; },
                 [=](const SDL_Vertex& a, const SDL_Vertex& b) { return (bound - a.position.y) / (b.position.y - a.position.y); });
    };
    onX(0, false);
    onX(w, true);
    onY(0, false);
    onY(h, true);
}

} // namespace

SdlTexture::~SdlTexture() {
    if (!life_->alive) return;
    if (hasScaledCopies_ && life_->renderer) life_->renderer->forgetScaledCopies(*this);
    if (texture_) SDL_DestroyTexture(texture_);
    if (whole_) SDL_DestroyTexture(whole_);
    if (coverage_) SDL_DestroyTexture(coverage_);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Texture* baseTarget, int contentWidth, int contentHeight, std::string resourceDir,
                         std::string fontPath)
    : sdl_(renderer),
      base_(baseTarget),
      width_(contentWidth),
      height_(contentHeight),
      targetW_(contentWidth),
      targetH_(contentHeight),
      resourceDir_(std::move(resourceDir)),
      fontPath_(std::move(fontPath)) {
    life_->renderer = this;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software renderer's pictures and copies are big buffers that come and go with
    // the scenery. glibc raises its mmap threshold to the size of each big block freed, and
    // from then on serves such blocks from the heap, where freed pixels stay resident. A
    // fixed threshold keeps every block of 256 KiB or more in a mapping of its own, handed
    // back to the system when freed.
    if (software_) mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    // dst = dst * srcAlpha (colour and alpha): multiplies a layer by the mask's coverage.
    multiplyByAlpha_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                                  SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    premultipliedOver_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_Texture* probe = SDL_CreateTexture(sdl_, kFormat, SDL_TEXTUREACCESS_TARGET, 1, 1)) {
        gpuMasks_ = SDL_SetTextureBlendMode(probe, multiplyByAlpha_) == 0 && SDL_SetTextureBlendMode(probe, premultipliedOver_) == 0;
        SDL_DestroyTexture(probe);
    }
    ttfStarted_ = TTF_Init() == 0;
}

SdlRenderer::~SdlRenderer() {
    life_->alive = false;
    for (auto& f : fonts_)
        if (f.second) TTF_CloseFont(f.second);
    if (ttfStarted_) TTF_Quit();
    for (SDL_Texture* t : layers_)
        if (t) SDL_DestroyTexture(t);
    if (scratch_) SDL_DestroyTexture(scratch_);
    if (upload_) SDL_DestroyTexture(upload_);
    for (auto& [key, entry] : scaled_)
        if (entry.copy) SDL_DestroyTexture(entry.copy);
}

void SdlRenderer::setTarget(SDL_Texture* target) { SDL_SetRenderTarget(sdl_, target); }

SDL_Texture* SdlRenderer::currentTarget() const {
    for (size_t i = depth_; i > 0; --i)
        if (layers_[i - 1]) return layers_[i - 1];
    return base_;
}

SDL_Texture* SdlRenderer::makeTarget() {
    SDL_Texture* t = SDL_CreateTexture(sdl_, kFormat, SDL_TEXTUREACCESS_TARGET, targetW_, targetH_);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}

void SdlRenderer::setTargetMapping(int targetWidth, int targetHeight, double scaleX, double scaleY, double offsetX, double offsetY,
                                   SDL_Color bars) {
    if (targetWidth != targetW_ || targetHeight != targetH_ || scaleX != scaleX_ || scaleY != scaleY_ || offsetX != offsetX_ ||
        offsetY != offsetY_ || bars.r != bars_.r || bars.g != bars_.g || bars.b != bars_.b)
        last_.clear();  // the last frame says nothing about this mapping: draw whole
    bars_ = bars;
    if (targetWidth <= 0 || targetHeight <= 0 || !(scaleX > 0) || !(scaleY > 0)) return;
    if (targetWidth != targetW_ || targetHeight != targetH_) {
        // Layers and scratch targets have the target's size: make them afresh when used.
        for (SDL_Texture* t : layers_)
            if (t) SDL_DestroyTexture(t);
        layers_.clear();
        depth_ = 0;
        if (scratch_) SDL_DestroyTexture(scratch_);
        if (upload_) SDL_DestroyTexture(upload_);
        scratch_ = upload_ = nullptr;
    }
    targetW_ = targetWidth;
    targetH_ = targetHeight;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

void SdlRenderer::beginFrame() {
    ++frame_;
    cpuTurned_ = 0;
    pruneScaledCopies();
    releaseCopiedPictures();
    depth_ = 0;
    frameCommands_.clear();
    pending_ = partial_;
    setTarget(base_);
    SDL_RenderSetClipRect(sdl_, nullptr);
    // The content area on the target, in whole pixels; the rest are bars.
    const int x0 = std::max(0, static_cast<int>(std::lround(offsetX_)));
    const int y0 = std::max(0, static_cast<int>(std::lround(offsetY_)));
    const int x1 = std::min(targetW_, static_cast<int>(std::lround(offsetX_ + width_ * scaleX_)));
    const int y1 = std::min(targetH_, static_cast<int>(std::lround(offsetY_ + height_ * scaleY_)));
    const bool bars = x0 > 0 || y0 > 0 || x1 < targetW_ || y1 < targetH_;
    baseClip_ = bars ? SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)} : SDL_Rect{};
    // A partial frame keeps the last frame's pixels; finishFrame clears what it redraws.
    if (pending_ && !last_.empty()) {
        if (bars) SDL_RenderSetClipRect(sdl_, &baseClip_);
        return;
    }
    if (bars) {
        SDL_SetRenderDrawColor(sdl_, bars_.r, bars_.g, bars_.b, 255);
        SDL_RenderClear(sdl_);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);  // SDL blends even an opaque fill
        SDL_RenderFillRect(sdl_, &baseClip_);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_RenderSetClipRect(sdl_, &baseClip_);
        return;
    }
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
}

void SdlRenderer::execTexture(const Texture& tex, TexRect src, const Point contentQuad[4], double alpha) {
    const auto* t = dynamic_cast<const SdlTexture*>(&tex);
    if (!t || !t->holdsTexels() || t->width() <= 0 || t->height() <= 0) return;
    const Uint8 a = to8(alpha);
    if (a == 0) return;
    Point quad[4] = {toTarget(contentQuad[0]), toTarget(contentQuad[1]), toTarget(contentQuad[2]), toTarget(contentQuad[3])};
    if (software_ && outsideTarget(quad)) return;  // SDL would still scale the whole picture first
    const_cast<SdlTexture*>(t)->lastOnTarget_ = frame_;
    // Most pictures are neither rotated nor sheared: a plain (possibly mirrored) copy is
    // several times faster than triangles on the software renderer.
    // Within a thousandth of a pixel counts as upright: welded physics bodies sit a hair
    // off zero rotation, and the difference cannot show.
    auto same = [](double p, double q) { return std::abs(p - q) < 1e-3; };
    const bool upright =
        same(quad[0].y, quad[1].y) && same(quad[2].y, quad[3].y) && same(quad[0].x, quad[3].x) && same(quad[1].x, quad[2].x);
    if (upright) {
        const double x0 = std::min(quad[0].x, quad[1].x), x1 = std::max(quad[0].x, quad[1].x);
        const double y0 = std::min(quad[0].y, quad[3].y), y1 = std::max(quad[0].y, quad[3].y);
        const int flip = (quad[1].x < quad[0].x ? SDL_FLIP_HORIZONTAL : 0) | (quad[3].y < quad[0].y ? SDL_FLIP_VERTICAL : 0);
        const SDL_Rect from{src.x, src.y, src.w, src.h};
        const SDL_FRect to{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
        SDL_Texture* drawn = nullptr;  // the picture itself unless a copy is drawn
        const CellPlan* plan = nullptr;    // the copy's
        const ScaledCopy* wide = nullptr;  // a copy held as strips
        SDL_Rect drawnFrom = from;
        SDL_FRect drawnTo = to;
        // The software renderer truncates the size drawn to whole pixels; when that differs
        // from the source it blends scaled through a slow path (and scales the whole picture
        // first when part of it is off the target), so a pre-scaled copy is drawn unscaled.
        const int toW = static_cast<int>(to.w), toH = static_cast<int>(to.h);
        const bool scaled = toW != src.w || toH != src.h;
        auto* texture = const_cast<SdlTexture*>(t);
        if (t->trimmed() && !scaled) {
            // Only the box holds anything: draw it where it lies in the whole picture, at
            // the whole pixels where SDL would put the whole picture.
            const SDL_Rect box{t->boxX(), t->boxY(), t->boxW(), t->boxH()};
            SDL_Rect part;
            if (!SDL_IntersectRect(&from, &box, &part)) return;
            const int dx = (flip & SDL_FLIP_HORIZONTAL) ? from.x + from.w - (part.x + part.w) : part.x - from.x;
            const int dy = (flip & SDL_FLIP_VERTICAL) ? from.y + from.h - (part.y + part.h) : part.y - from.y;
            drawnFrom = {part.x - box.x, part.y - box.y, part.w, part.h};
            drawnTo = {static_cast<float>(static_cast<int>(to.x) + dx), static_cast<float>(static_cast<int>(to.y) + dy),
                       static_cast<float>(part.w), static_cast<float>(part.h)};
        } else if (software_ && flip == 0 && (scaled || stripsAtOwnSize(*t, from, toW, toH))) {
            // The whole pixels SDL draws on: it truncates the place and the size.
            const int atX = static_cast<int>(to.x), atY = static_cast<int>(to.y);
            const bool past = atX < 0 || atY < 0 || atX + toW > targetW_ || atY + toH > targetH_;
            if (const ScaledCopy* copy = scaledCopy(*texture, from, toW, toH, past, atX)) {
                if (!copy->copy && copy->strips.empty()) return;  // nothing visible at this size
                if (!copy->copy) wide = copy;
                drawn = copy->copy;
                plan = &copy->plan;
                drawnFrom = {0, 0, copy->part.w, copy->part.h};
                // At the whole pixels where SDL would put the whole scaled picture.
                drawnTo = {static_cast<float>(static_cast<int>(to.x) + copy->part.x),
                           static_cast<float>(static_cast<int>(to.y) + copy->part.y), static_cast<float>(copy->part.w),
                           static_cast<float>(copy->part.h)};
            }
        }
        const bool straight = !drawn && !wide && scaled;  // scaled by SDL itself
        if (!drawn && !wide) {
            texture->lastDirect_ = frame_;
            if (scaled) scaledStraight_ = true;  // SDL samples it differently under a clip
            if (scaled && software_ && flip == 0) copyToCome_ = true;  // drawn from a copy once one is made
            // Scaled straight from a trimmed picture: from the whole of it, so that every
            // texel lands where it would.
            drawn = t->trimmed() && scaled ? wholeOf(*texture) : t->sdl();
            if (!drawn) return;
        }
        const bool plainCopy = t->opaque() && a == 255;
        // `own`: pic is the picture's own texels, whose cell plan is made on first use.
        auto blit = [&](SDL_Texture* pic, const CellPlan* picPlan, bool own, const SDL_Rect& texFrom, const SDL_FRect& texTo) {
            // Software renderer: a big picture drawn unscaled goes as the parts of its cell
            // plan (its transparent cells left out, its opaque ones copied without blending).
            if (software_ && !straight && flip == 0 && !t->opaque() && texFrom.w * texFrom.h >= kPlannedArea) {
                if (!picPlan && own) picPlan = planOf(*texture);
                if (picPlan) {
                    drawPlanned(pic, *picPlan, texFrom, texTo, a, clipsHidden_ ? &hiddenClips_ : nullptr);
                    return;
                }
            }
            SDL_SetTextureAlphaMod(pic, a);
            if (plainCopy) SDL_SetTextureBlendMode(pic, SDL_BLENDMODE_NONE);
            // Where pictures above hide part of this one, it is drawn clipped to the rest:
            // an unscaled copy draws the same pixels under a clip (a scaled one would not).
            // Otherwise it is drawn whole, once.
            if (clipsHidden_ && !straight && flip == 0) {
                for (const SDL_Rect& part : hiddenClips_) {
                    if (part.w <= 0 || part.h <= 0) continue;
                    SDL_RenderSetClipRect(sdl_, &part);
                    SDL_RenderCopyF(sdl_, pic, &texFrom, &texTo);
                }
                SDL_RenderSetClipRect(sdl_, baseClip_.w > 0 ? &baseClip_ : nullptr);
            } else if (flip == 0) {
                SDL_RenderCopyF(sdl_, pic, &texFrom, &texTo);  // the software copy-ex path allocates per call
            } else {
                SDL_RenderCopyExF(sdl_, pic, &texFrom, &texTo, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            }
            SDL_SetTextureAlphaMod(pic, 255);
            if (plainCopy) SDL_SetTextureBlendMode(pic, SDL_BLENDMODE_BLEND);
        };
        if (!wide) {
            blit(drawn, plan, !plan && drawn == t->sdl(), drawnFrom, drawnTo);
            return;
        }
        // A copy held as strips: each strip that shows, where it lies in the scaled picture.
        const SDL_Rect& part = wide->part;
        for (int j = wide->stripsFirst; j <= wide->stripsLast; ++j)
            if (SDL_Texture* strip = wide->strips[static_cast<size_t>(j)].copy) {
                const int w = std::min(kStripWidth, part.w - j * kStripWidth);
                const Strip& made = wide->strips[static_cast<size_t>(j)];
                blit(strip, made.plan.usable ? &made.plan : nullptr, false, {0, 0, w, part.h},
                     {static_cast<float>(static_cast<int>(to.x) + part.x + j * kStripWidth),
                      static_cast<float>(static_cast<int>(to.y) + part.y), static_cast<float>(w), static_cast<float>(part.h)});
            }
        return;
    }
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    turnedTriangles(*const_cast<SdlTexture*>(t), src, quad, a, v, idx);
    if (idx.empty()) return;
    const_cast<SdlTexture*>(t)->lastDirect_ = frame_;
    if (t->trimmed()) const_cast<SdlTexture*>(t)->drawnTurned_ = true;
    if (software_ && drawTurnedOnCpu(*t, quad, v, idx, a)) return;
    SDL_Texture* whole = t->trimmed() ? wholeOf(*const_cast<SdlTexture*>(t)) : t->sdl();
    if (!whole) return;
    SDL_RenderGeometry(sdl_, whole, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// The triangles SDL_RenderGeometry is given for a turned picture, on the target.
void SdlRenderer::turnedTriangles(SdlTexture& t, TexRect src, const Point quad[4], Uint8 a, std::vector<SDL_Vertex>& v,
                                  std::vector<int>& idx) {
    const float iw = 1.0f / static_cast<float>(t.width()), ih = 1.0f / static_cast<float>(t.height());
    const float u0 = static_cast<float>(src.x) * iw, v0 = static_cast<float>(src.y) * ih;
    const float u1 = static_cast<float>(src.x + src.w) * iw, v1 = static_cast<float>(src.y + src.h) * ih;
    const SDL_Color c{255, 255, 255, a};
    // SDL 2.26's software renderer crashes, or samples the wrong texels, on big textured
    // triangles that reach past the target (a wide rotated picture, such as the garage's
    // swinging lamp). So a big quad is cut into cells of at most kCell pixels on screen,
    // and each cell is clipped to the target; the picture drawn is the same.
    constexpr double kCell = 256;
    auto lerp = [](Point p, Point q, double k) { return Point{p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k}; };
    const double across = std::hypot(quad[1].x - quad[0].x, quad[1].y - quad[0].y);
    const double down = std::hypot(quad[3].x - quad[0].x, quad[3].y - quad[0].y);
    const int nx = std::max(1, static_cast<int>(std::ceil(across / kCell)));
    const int ny = std::max(1, static_cast<int>(std::ceil(down / kCell)));
    v.clear();
    idx.clear();
    for (int gy = 0; gy < ny; ++gy) {
        for (int gx = 0; gx < nx; ++gx) {
            const double fx0 = double(gx) / nx, fx1 = double(gx + 1) / nx, fy0 = double(gy) / ny, fy1 = double(gy + 1) / ny;
            auto at = [&](double fx, double fy) {  // the quad is a parallelogram: interpolation is exact
                const Point p = lerp(lerp(quad[0], quad[1], fx), lerp(quad[3], quad[2], fx), fy);
                return vertex(p, c, static_cast<float>(u0 + (u1 - u0) * fx), static_cast<float>(v0 + (v1 - v0) * fy));
            };
            // Software renderer: a cell whose texels are all fully transparent draws nothing
            // but still costs its whole area (the garage's big, mostly empty lamp).
            if (software_ && !anyOpaque(t, src.x + src.w * fx0, src.y + src.h * fy0, src.x + src.w * fx1, src.y + src.h * fy1)) continue;
            std::vector<SDL_Vertex> cell = {at(fx0, fy0), at(fx1, fy0), at(fx1, fy1), at(fx0, fy1)};
            clipToRect(cell, static_cast<float>(targetW_), static_cast<float>(targetH_));
            if (cell.size() < 3) continue;
            const int base = static_cast<int>(v.size());
            for (int i = 1; i + 1 < static_cast<int>(cell.size()); ++i) idx.insert(idx.end(), {base, base + i, base + i + 1});
            v.insert(v.end(), cell.begin(), cell.end());
        }
    }
}

void SdlRenderer::execFill(const std::vector<Point>& points, Color color, double alpha) {
    if (points.size() < 3) return;
    const SDL_Color c{to8(color.r), to8(color.g), to8(color.b), to8(color.a * alpha)};
    if (c.a == 0) return;
    std::vector<SDL_Vertex> v;
    v.reserve(points.size());
    for (const Point& p : points) v.push_back(vertex(toTarget(p), c));
    std::vector<int> idx;
    idx.reserve(3 * (points.size() - 2));
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SdlRenderer::execStroke(const std::vector<Point>& points, double width, Color color, double alpha) {
    if (points.size() < 2 || width <= 0) return;
    const SDL_Color c{to8(color.r), to8(color.g), to8(color.b), to8(color.a * alpha)};
    if (c.a == 0) return;
    const double half = width * (scaleX_ + scaleY_) / 4;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point p = toTarget(points[i]), q = toTarget(points[(i + 1) % n]);
        const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        if (len <= 0) continue;
        // One quad per edge, lengthened by half the width at both ends to close the corners.
        const double ux = dx / len * half, uy = dy / len * half;
        const double nx = -uy, ny = ux;
        const int base = static_cast<int>(v.size());
        v.push_back(vertex({p.x - ux + nx, p.y - uy + ny}, c));
        v.push_back(vertex({q.x + ux + nx, q.y + uy + ny}, c));
        v.push_back(vertex({q.x + ux - nx, q.y + uy - ny}, c));
        v.push_back(vertex({p.x - ux - nx, p.y - uy - ny}, c));
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!idx.empty()) SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SdlRenderer::execBeginMask() {
    if (depth_ == layers_.size()) layers_.push_back(makeTarget());
    SDL_Texture* layer = layers_[depth_++];
    // A layer that could not be made lets its content through unmasked rather than lose it.
    if (!layer) return;
    setTarget(layer);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
}

SDL_Texture* SdlRenderer::wholeOf(SdlTexture& t) {
    if (!t.trimmed()) return t.sdl();
    if (t.whole_ || !t.sdl()) return t.whole_;
    SDL_Texture* whole = SDL_CreateTexture(sdl_, kFormat, SDL_TEXTUREACCESS_TARGET, t.width(), t.height());
    if (!whole) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    setTarget(whole);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    SDL_SetTextureBlendMode(t.sdl(), SDL_BLENDMODE_NONE);
    const SDL_Rect box{t.boxX(), t.boxY(), t.boxW(), t.boxH()};
    SDL_RenderCopy(sdl_, t.sdl(), nullptr, &box);
    SDL_SetTextureBlendMode(t.sdl(), SDL_BLENDMODE_BLEND);
    setTarget(previous);
    SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
    t.whole_ = whole;
    return whole;
}

bool SdlRenderer::readPixels(const SdlTexture& t, std::vector<Uint32>& px) {
    const int w = t.width(), h = t.height();
    if (!t.sdl() || w <= 0 || h <= 0) return false;
    // Textures cannot be read directly: draw it into a target of its own size and read that.
    SDL_Texture* tmp = SDL_CreateTexture(sdl_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tmp) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    setTarget(tmp);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(t.sdl(), &blend);
    SDL_SetTextureBlendMode(t.sdl(), SDL_BLENDMODE_NONE);
    const SDL_Rect box{t.boxX(), t.boxY(), t.boxW(), t.boxH()};  // a trimmed picture's box, else the whole
    SDL_RenderCopy(sdl_, t.sdl(), nullptr, &box);
    SDL_SetTextureBlendMode(t.sdl(), blend);
    px.resize(static_cast<size_t>(w) * h);
    const bool read = SDL_RenderReadPixels(sdl_, nullptr, kFormat, px.data(), w * 4) == 0;
    setTarget(previous);
    SDL_DestroyTexture(tmp);
    return read;
}

SDL_Texture* SdlRenderer::coverageOf(SdlTexture& mask) {
    if (mask.coverage_) return mask.coverage_;
    const int w = mask.width(), h = mask.height();
    std::vector<Uint32> px;
    if (!readPixels(mask, px)) return nullptr;
    for (Uint32& p : px) {
        const Uint32 a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        const Uint32 lum = (299 * r + 587 * g + 114 * b + 500) / 1000;
        p = (((lum * a + 127) / 255) << 24) | 0xFFFFFFu;
    }
    SDL_Texture* cov = SDL_CreateTexture(sdl_, kFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!cov) return nullptr;
    SDL_UpdateTexture(cov, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(cov, SDL_BLENDMODE_NONE);
    mask.coverage_ = cov;
    return cov;
}

void SdlRenderer::execEndMask(const Texture& mask, const Point contentQuad[4]) {
    const Point quad[4] = {toTarget(contentQuad[0]), toTarget(contentQuad[1]), toTarget(contentQuad[2]), toTarget(contentQuad[3])};
    if (depth_ == 0) return;
    SDL_Texture* layer = layers_[--depth_];
    SDL_Texture* parent = currentTarget();
    if (!layer) return;

    // Outside the mask quad nothing shows, so only its bounding box needs composing.
    const auto [x0, y0, x1, y1] = boxAround(quad);
    SDL_Rect box{std::max(0, static_cast<int>(std::floor(x0))), std::max(0, static_cast<int>(std::floor(y0))), 0, 0};
    box.w = std::min(targetW_, static_cast<int>(std::ceil(x1))) - box.x;
    box.h = std::min(targetH_, static_cast<int>(std::ceil(y1))) - box.y;
    auto* m = const_cast<SdlTexture*>(dynamic_cast<const SdlTexture*>(&mask));
    SDL_Texture* cov = m ? coverageOf(*m) : nullptr;
    if (!scratch_) scratch_ = makeTarget();
    setTarget(parent);
    if (box.w <= 0 || box.h <= 0 || !cov || !scratch_) return;

    // The mask's coverage in content space: transparent everywhere but the mask quad.
    setTarget(scratch_);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex v[4] = {vertex(quad[0], white, 0, 0), vertex(quad[1], white, 1, 0), vertex(quad[2], white, 1, 1),
                             vertex(quad[3], white, 0, 1)};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, cov, v, 4, kQuad, 6);

    if (gpuMasks_) {
        setTarget(layer);
        SDL_SetTextureBlendMode(scratch_, multiplyByAlpha_);
        SDL_RenderCopy(sdl_, scratch_, &box, &box);
        SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
        setTarget(parent);
        SDL_SetTextureBlendMode(layer, premultipliedOver_);
        SDL_RenderCopy(sdl_, layer, &box, &box);
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
    } else {
        composeOnCpu(layer, parent, box);
    }
}

void SdlRenderer::composeOnCpu(SDL_Texture* layer, SDL_Texture* parent, const SDL_Rect& box) {
    const size_t n = static_cast<size_t>(box.w) * box.h;
    coveragePixels_.resize(n);
    layerPixels_.resize(n);
    setTarget(scratch_);
    const bool covRead = SDL_RenderReadPixels(sdl_, &box, kFormat, coveragePixels_.data(), box.w * 4) == 0;
    setTarget(layer);
    const bool layerRead = SDL_RenderReadPixels(sdl_, &box, kFormat, layerPixels_.data(), box.w * 4) == 0;
    setTarget(parent);
    if (!covRead || !layerRead) return;
    for (size_t i = 0; i < n; ++i) {
        const Uint32 p = layerPixels_[i];
        const Uint32 a = p >> 24, m = coveragePixels_[i] >> 24;
        if (a == 0 || m == 0) {
            layerPixels_[i] = 0;
            continue;
        }
        if (a == 255) {
            layerPixels_[i] = (m << 24) | (p & 0xFFFFFFu);
            continue;
        }  // opaque: colour stays
        // The layer is premultiplied; hand it on with straight alpha for plain blending.
        auto straight = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
        const Uint32 na = (a * m + 127) / 255;
        layerPixels_[i] = (na << 24) | (straight((p >> 16) & 255) << 16) | (straight((p >> 8) & 255) << 8) | straight(p & 255);
    }
    if (!upload_) {
        upload_ = SDL_CreateTexture(sdl_, kFormat, SDL_TEXTUREACCESS_STREAMING, targetW_, targetH_);
        if (!upload_) return;
        SDL_SetTextureBlendMode(upload_, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(upload_, &box, layerPixels_.data(), box.w * 4);
    SDL_RenderCopy(sdl_, upload_, &box, &box);
}

SDL_Surface* SdlRenderer::readFrame() {
    finishFrame();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, targetW_, targetH_, 32, kFormat);
    if (!s) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    setTarget(base_);
    const bool ok = SDL_RenderReadPixels(sdl_, nullptr, kFormat, s->pixels, s->pitch) == 0;
    setTarget(previous);
    if (!ok) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (targetW_ != width_ || targetH_ != height_ || mapped()) {
        // Drawn at the window's size: hand back the content area at content size.
        SDL_Surface* content = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, kFormat);
        if (content) {
            SDL_FillRect(content, nullptr, 0);
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect from{static_cast<int>(std::lround(offsetX_)), static_cast<int>(std::lround(offsetY_)),
                          static_cast<int>(std::lround(width_ * scaleX_)), static_cast<int>(std::lround(height_ * scaleY_))};
            SDL_BlitScaled(s, &from, content, nullptr);
        }
        SDL_FreeSurface(s);
        if (!content) return nullptr;
        s = content;
    }
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;
    }
    return s;
}

} // namespace engine
