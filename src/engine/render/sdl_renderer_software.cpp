// Fast paths of the SDL drawing backend that only the software renderer takes (the
// headless twin, and desktops without a GPU). Each one draws the same picture, give or
// take the rounding of a blend, with much less work; accelerated renderers never use them.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/sdl_renderer.h"

namespace engine {

// A picture wholly outside the target draws nothing, yet SDL's software renderer still
// scales the whole of it into a scratch surface first when it is drawn scaled.
bool SdlRenderer::outsideTarget(const Point quad[4]) const {
    double x0 = quad[0].x, y0 = quad[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, quad[i].x); y0 = std::min(y0, quad[i].y);
        x1 = std::max(x1, quad[i].x); y1 = std::max(y1, quad[i].y);
    }
    return x1 <= 0 || y1 <= 0 || x0 >= targetW_ || y0 >= targetH_;
}

// SDL's software renderer blends a scaled copy pixel by pixel through its slowest blitter,
// and when the picture reaches past the target it first scales the whole picture into a
// fresh scratch surface (the race's 1600 x 480 ground pieces at the camera's zoom of 1.5
// each cost a few milliseconds a frame so). A copy scaled once with SDL's own stretch
// and then blended unscaled draws the same pixels for a fraction of the cost.
// A copy is made only for a size asked for in an earlier frame as well, so a picture
// whose size changes every frame (a zoom in progress) keeps the direct path instead of
// churning copies. The copies held are bounded by kScaledCopyBudget, the least recently
// drawn going first; those drawn in this frame are never dropped for another one.
SDL_Texture* SdlRenderer::scaledCopy(SdlTexture& t, const SDL_Rect& from, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    // Drawn at a window larger than the content, every picture is drawn larger: the budget
    // grows with the pixels drawn, or the copies of a race would push each other out.
    const double area = static_cast<double>(targetW_) * targetH_ / (static_cast<double>(width_) * height_);
    const size_t budget = static_cast<size_t>(static_cast<double>(kScaledCopyBudget) * std::max(1.0, area));
    if (bytes > budget) return nullptr;
    const auto [it, fresh] = scaled_.try_emplace({t.serial_, from.x, from.y, from.w, from.h, w, h});
    ScaledCopy& entry = it->second;
    const Uint64 lastUse = entry.lastUse;
    entry.lastUse = frame_;
    t.hasScaledCopies_ = true;
    if (entry.copy) return entry.copy;
    if (fresh || lastUse == frame_) return nullptr;

    while (scaledBytes_ + bytes > budget) {
        auto oldest = scaled_.end();
        for (auto i = scaled_.begin(); i != scaled_.end(); ++i)
            if (i->second.copy && i->second.lastUse < frame_ &&
                (oldest == scaled_.end() || i->second.lastUse < oldest->second.lastUse))
                oldest = i;
        if (oldest == scaled_.end()) return nullptr;
        SDL_DestroyTexture(oldest->second.copy);
        scaledBytes_ -= static_cast<size_t>(oldest->first.toW) * static_cast<size_t>(oldest->first.toH) * 4;
        scaled_.erase(oldest);
    }
    SDL_Texture* copy = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    // A trimmed picture is scaled from the source rectangle padded back to its whole size,
    // which samples exactly the texels the whole picture would give.
    SDL_Texture* source = t.sdl();
    SDL_Rect sourceFrom = from;
    SDL_Texture* padded = nullptr;
    if (t.trimmed()) {
        padded = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, from.w, from.h);
        if (!padded) {
            SDL_DestroyTexture(copy);
            return nullptr;
        }
        setTarget(padded);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        const SDL_Rect box{t.boxX(), t.boxY(), t.boxW(), t.boxH()};
        SDL_Rect part;
        if (t.sdl() && SDL_IntersectRect(&from, &box, &part)) {
            const SDL_Rect partFrom{part.x - box.x, part.y - box.y, part.w, part.h};
            const SDL_Rect partTo{part.x - from.x, part.y - from.y, part.w, part.h};
            SDL_SetTextureBlendMode(t.sdl(), SDL_BLENDMODE_NONE);
            SDL_RenderCopy(sdl_, t.sdl(), &partFrom, &partTo);
            SDL_SetTextureBlendMode(t.sdl(), SDL_BLENDMODE_BLEND);
        }
        source = padded;
        sourceFrom = {0, 0, from.w, from.h};
    }
    setTarget(copy);
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, source, &sourceFrom, nullptr);
    SDL_SetTextureBlendMode(source, blend);
    setTarget(previous);
    if (padded) SDL_DestroyTexture(padded);
    if (t.whole_ && !t.drawnTurned_) {
        // The padded whole served the first frames at this size; the copy serves from now on.
        SDL_DestroyTexture(t.whole_);
        t.whole_ = nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    entry.copy = copy;
    scaledBytes_ += bytes;
    return copy;
}

void SdlRenderer::forgetScaledCopies(const SdlTexture& t) {
    const Uint64 id = t.serial_;
    auto it = scaled_.lower_bound({id, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    while (it != scaled_.end() && it->first.texture == id) {
        if (it->second.copy) {
            SDL_DestroyTexture(it->second.copy);
            scaledBytes_ -= static_cast<size_t>(it->first.toW) * static_cast<size_t>(it->first.toH) * 4;
        }
        it = scaled_.erase(it);
    }
}

// Sizes asked for once and not again in the next frame are forgotten.
void SdlRenderer::pruneScaledCopies() {
    for (auto it = scaled_.begin(); it != scaled_.end();)
        it = !it->second.copy && it->second.lastUse + 1 < frame_ ? scaled_.erase(it) : std::next(it);
}

// True when any texel of t within [u0, u1] x [v0, v1] (texel units, a texel of margin
// added for the rasteriser's rounding) is not fully transparent.
bool SdlRenderer::anyOpaque(SdlTexture& t, double u0, double v0, double u1, double v1) {
    if (t.opaque()) return true;
    if (!t.opaqueBlocksMade_) {
        t.opaqueBlocksMade_ = true;
        std::vector<Uint32> px;
        if (!readPixels(t, px)) return true;
        const int w = t.width(), h = t.height();
        t.blocksAcross_ = (w + kOpaqueBlock - 1) / kOpaqueBlock;
        t.blocksDown_ = (h + kOpaqueBlock - 1) / kOpaqueBlock;
        t.opaqueBlocks_.assign(static_cast<size_t>(t.blocksAcross_) * t.blocksDown_, 0);
        for (int y = 0; y < h; ++y) {
            const Uint32* row = px.data() + static_cast<size_t>(y) * w;
            Uint8* blocks = t.opaqueBlocks_.data() + static_cast<size_t>(y / kOpaqueBlock) * t.blocksAcross_;
            for (int x = 0; x < w; ++x)
                if (row[x] >> 24) blocks[x / kOpaqueBlock] |= 1;
        }
        // Bit 1: every texel of the block is opaque (partial redraws skip what it hides).
        for (int by = 0; by < t.blocksDown_; ++by)
            for (int bx = 0; bx < t.blocksAcross_; ++bx) {
                bool all = true;
                for (int y = by * kOpaqueBlock; y < std::min(h, (by + 1) * kOpaqueBlock) && all; ++y)
                    for (int x = bx * kOpaqueBlock; x < std::min(w, (bx + 1) * kOpaqueBlock) && all; ++x)
                        all = (px[static_cast<size_t>(y) * w + x] >> 24) == 255;
                if (all) t.opaqueBlocks_[static_cast<size_t>(by) * t.blocksAcross_ + bx] |= 2;
            }
    }
    if (t.opaqueBlocks_.empty()) return true;
    auto block = [](double texel, int count) {
        return std::clamp(static_cast<int>(std::floor(texel / kOpaqueBlock)), 0, count - 1);
    };
    const int bx0 = block(std::min(u0, u1) - 1, t.blocksAcross_), bx1 = block(std::max(u0, u1) + 1, t.blocksAcross_);
    const int by0 = block(std::min(v0, v1) - 1, t.blocksDown_), by1 = block(std::max(v0, v1) + 1, t.blocksDown_);
    for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx)
            if (t.opaqueBlocks_[static_cast<size_t>(by) * t.blocksAcross_ + bx] & 1) return true;
    return false;
}

// True when every texel of t within [u0, u1] x [v0, v1] (texel units) is opaque.
bool SdlRenderer::opaqueOver(SdlTexture& t, double u0, double v0, double u1, double v1) {
    if (u0 < 0 || v0 < 0 || u1 > t.width() || v1 > t.height() || u1 <= u0 || v1 <= v0) return false;
    if (t.opaque()) return true;
    anyOpaque(t, u0, v0, u0, v0);  // makes the grid
    if (t.opaqueBlocks_.empty()) return false;
    const int bx0 = static_cast<int>(std::floor(u0 / kOpaqueBlock)), bx1 = static_cast<int>(std::floor((u1 - 1e-9) / kOpaqueBlock));
    const int by0 = static_cast<int>(std::floor(v0 / kOpaqueBlock)), by1 = static_cast<int>(std::floor((v1 - 1e-9) / kOpaqueBlock));
    for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx)
            if (!(t.opaqueBlocks_[static_cast<size_t>(by) * t.blocksAcross_ + bx] & 2)) return false;
    return true;
}

} // namespace engine
