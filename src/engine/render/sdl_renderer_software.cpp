// Fast paths of the SDL drawing backend that only the software renderer takes (the
// headless twin, and desktops without a GPU). Each one draws the same picture, give or
// take the rounding of a blend, with much less work; accelerated renderers never use them.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/render/sdl_renderer.h"
#include "engine/render/turned_blit.h"

namespace engine {

// A picture wholly outside the target draws nothing, yet SDL's software renderer still
// scales the whole of it into a scratch surface first when it is drawn scaled.
bool SdlRenderer::outsideTarget(const Point quad[4]) const {
    const auto [x0, y0, x1, y1] = boxAround(quad);
    return x1 <= 0 || y1 <= 0 || x0 >= targetW_ || y0 >= targetH_;
}

// SDL's software renderer blends a scaled copy pixel by pixel through its slowest blitter,
// and when the picture reaches past the target it first scales the whole picture into a
// fresh scratch surface (the race's 1600 x 480 ground pieces at the camera's zoom of 1.5
// each cost a few milliseconds a frame so). A copy scaled once and then blended unscaled
// draws the same pixels for a fraction of the cost.
// A copy is made only for a size asked for in an earlier frame as well, so a picture
// whose size changes every frame (a zoom in progress) keeps the direct path instead of
// churning copies. The copies held are bounded by kScaledCopyBudget, the least recently
// drawn going first; those drawn in this frame are never dropped for another one.
// A copy holds only the part of the scaled picture where visible texels land (a tree
// of 256 x 213 texels on a 1600 x 480 picture scaled to 2400 x 720 keeps 384 x 320).
namespace {

// SDL's nearest stretch in 16.16 fixed point, starting half a step in: drawn column x
// shows source column first + ((inc / 2 + x * inc) >> 16). The same sampling here gives
// the very pixels SDL's own scaled copy would.
std::vector<int> samples(int first, int count, int drawn) {
    std::vector<int> at(static_cast<size_t>(drawn));
    const Uint32 inc = (static_cast<Uint32>(count) << 16) / static_cast<Uint32>(drawn);
    Uint32 pos = inc / 2;
    for (int i = 0; i < drawn; ++i, pos += inc) at[static_cast<size_t>(i)] = first + static_cast<int>(pos >> 16);
    return at;
}

// The drawn samples [first, end) that fall inside [lo, hi) (the box of a trimmed picture).
void inside(const std::vector<int>& at, int lo, int hi, int& first, int& end) {
    first = static_cast<int>(std::lower_bound(at.begin(), at.end(), lo) - at.begin());
    end = static_cast<int>(std::lower_bound(at.begin(), at.end(), hi) - at.begin());
}

// Samples texels into a new streaming texture of w x h: drawn pixel (x, y) shows texel
// (cols[x], rows[y]) of the view; `plan` gets the copy's cell plan.
SDL_Texture* sampled(SDL_Renderer* sdl, const Uint32* pixels, int pitch, int viewX, int viewY, const int* cols, const int* rows, int w,
                     int h, CellPlan& plan) {
    SDL_Texture* copy = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* out = nullptr;
    int outPitch = 0;
    if (!copy || SDL_LockTexture(copy, nullptr, &out, &outPitch) != 0) {
        if (copy) SDL_DestroyTexture(copy);
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        const Uint32* in = pixels + static_cast<ptrdiff_t>(rows[y] - viewY) * pitch;
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<ptrdiff_t>(y) * outPitch);
        for (int x = 0; x < w; ++x) row[x] = in[cols[x] - viewX];
    }
    planCells(static_cast<const Uint32*>(out), outPitch / 4, w, h, plan);
    SDL_UnlockTexture(copy);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return copy;
}

} // namespace

// SDL's software renderer blends a scaled copy pixel by pixel through its slowest blitter,
// and when the picture reaches past the target it first scales the whole picture into a
// fresh scratch surface (the race's 1600 x 480 ground pieces at the camera's zoom of 1.5
// each cost a few milliseconds a frame so). A copy scaled once and then blended unscaled
// draws the same pixels for a fraction of the cost.
// A copy is made only for a size asked for in an earlier frame as well, so a picture
// whose size changes every frame (a zoom in progress) keeps the direct path instead of
// churning copies. The copies held are bounded by kScaledCopyBudget, the least recently
// drawn going first; those drawn in this frame are never dropped for another one.
// A copy holds only the part of the scaled picture where visible texels land (a tree
// of 256 x 213 texels on a 1600 x 480 picture scaled to 2400 x 720 keeps 384 x 320), and
// a wide one only the strips of it that show.
const SdlRenderer::ScaledCopy* SdlRenderer::scaledCopy(SdlTexture& t, const SDL_Rect& from, int w, int h, bool pastTarget, int atX) {
    if (w <= 0 || h <= 0) return nullptr;
    const ScaledKey key{t.serial_, from.x, from.y, from.w, from.h, w, h};
    const auto [it, fresh] = scaled_.try_emplace(key);
    ScaledCopy& entry = it->second;
    const Uint64 lastUse = entry.lastUse;
    entry.lastUse = frame_;
    t.hasScaledCopies_ = true;
    // The strips whose columns reach the target's drawn area.
    auto showing = [&](int& first, int& last) {
        const int left = baseClip_.w > 0 ? baseClip_.x : 0, right = baseClip_.w > 0 ? baseClip_.x + baseClip_.w : targetW_;
        const int start = atX + entry.part.x;  // where strip 0 lands
        auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
        first = std::max(0, floorDiv(left - start, kStripWidth));
        last = std::min(static_cast<int>(entry.strips.size()) - 1, floorDiv(right - 1 - start, kStripWidth));
    };
    if (entry.made) {
        if (entry.strips.empty()) return &entry;
        int first, last;
        showing(first, last);
        return makeStrips(t, key, entry, first, last) ? &entry : nullptr;
    }
    // Drawn past the target's edge, SDL itself would scale the whole picture into a
    // scratch surface and blend that unscaled: a copy made now draws the very same pixels
    // (without the scratch surface, or a trimmed picture's padded whole, for a frame).
    if (!pastTarget && (fresh || lastUse == frame_)) return nullptr;

    const std::vector<int> cols = samples(from.x, from.w, w), rows = samples(from.y, from.h, h);
    // The drawn part whose samples fall inside the texels held (the box of a trimmed
    // picture); everything outside it is fully transparent and draws nothing.
    int x0, x1, y0, y1;
    inside(cols, t.boxX(), t.boxX() + t.boxW(), x0, x1);
    inside(rows, t.boxY(), t.boxY() + t.boxH(), y0, y1);
    const int cw = std::max(0, x1 - x0), ch = std::max(0, y1 - y0);
    entry.part = {x0, y0, cw, ch};
    if (cw > 2 * kStripWidth && ch > 0) {
        entry.strips.resize(static_cast<size_t>((cw + kStripWidth - 1) / kStripWidth));
        int first, last;
        showing(first, last);
        if (!makeStrips(t, key, entry, first, last)) {
            // Not made after all: the strips that were go again.
            for (Strip& strip : entry.strips)
                if (strip.copy) SDL_DestroyTexture(strip.copy);
            entry.strips.clear();
            scaledBytes_ -= entry.bytes;
            entry.bytes = 0;
            return nullptr;
        }
        entry.made = true;
        entry.owner = &t;
        ++t.copies_;
        return &entry;
    }
    const size_t bytes = static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4;
    if (!makeRoom(bytes)) return nullptr;
    SDL_Texture* copy = nullptr;
    if (cw > 0 && ch > 0) {
        TexelView texels = viewTexels(t);
        if (!texels.pixels) return nullptr;
        copy = sampled(sdl_, texels.pixels, texels.pitch, texels.x, texels.y, cols.data() + x0, rows.data() + y0, cw, ch, entry.plan);
        releaseTexels(t, texels);
        if (!copy) return nullptr;
    }
    if (t.whole_ && !t.drawnTurned_) {
        // The padded whole served the first frames at this size; the copy serves from now on.
        SDL_DestroyTexture(t.whole_);
        t.whole_ = nullptr;
    }
    entry.copy = copy;
    entry.made = true;
    entry.owner = &t;
    if (copy) ++t.copies_;
    entry.bytes = bytes;
    scaledBytes_ += bytes;
    return &entry;
}

// A picture far wider than the target, drawn unscaled while its texels still lie in its twin
// (the main menu's sky band: 2721 columns, some 960 on the screen; a race's far background),
// is drawn from strips of a copy at its own size, made from the twin as they come on the
// target, so that its whole texels (7 MB for the sky) are never held. The strips hold the
// very texels and land on the whole pixels where SDL puts the picture (it truncates the
// place), so the frame is the same.
bool SdlRenderer::stripsAtOwnSize(const SdlTexture& t, const SDL_Rect& from, int w, int h) const {
    return software_ && t.released_ && !t.readyFile_.empty() && !t.trimmed() && w == from.w && h == from.h && from.w > 2 * kStripWidth &&
           from.w > targetW_;
}

// Makes the strips [first, last] of a wide copy that are not made yet, from one read of
// the source columns they need. False when they do not fit the budget or cannot be read.
bool SdlRenderer::makeStrips(SdlTexture& t, const ScaledKey& key, ScaledCopy& entry, int first, int last) {
    entry.stripsFirst = first;
    entry.stripsLast = last;
    int a = first, b = last;
    while (a <= b && entry.strips[static_cast<size_t>(a)].copy) ++a;
    while (b >= a && entry.strips[static_cast<size_t>(b)].copy) --b;
    if (a <= b) {
        const SDL_Rect& part = entry.part;
        auto width = [&](int j) { return std::min(kStripWidth, part.w - j * kStripWidth); };
        size_t bytes = 0;
        for (int j = a; j <= b; ++j)
            if (!entry.strips[static_cast<size_t>(j)].copy) bytes += static_cast<size_t>(width(j)) * static_cast<size_t>(part.h) * 4;
        if (!makeRoom(bytes)) return false;
        const std::vector<int> cols = samples(key.x, key.w, key.toW), rows = samples(key.y, key.h, key.toH);
        const int c0 = part.x + a * kStripWidth, c1 = part.x + b * kStripWidth + width(b);
        TexelView texels = viewTexels(t, cols[static_cast<size_t>(c0)], cols[static_cast<size_t>(c1 - 1)] + 1);
        if (!texels.pixels) return false;
        for (int j = a; j <= b; ++j) {
            Strip& s = entry.strips[static_cast<size_t>(j)];
            if (s.copy) continue;
            s.copy = sampled(sdl_, texels.pixels, texels.pitch, texels.x, texels.y, cols.data() + part.x + j * kStripWidth,
                             rows.data() + part.y, width(j), part.h, s.plan);
            if (!s.copy) {
                releaseTexels(t, texels);
                return false;
            }
            const size_t made = static_cast<size_t>(width(j)) * static_cast<size_t>(part.h) * 4;
            entry.bytes += made;
            scaledBytes_ += made;
        }
        releaseTexels(t, texels);
    }
    for (int j = first; j <= last; ++j) entry.strips[static_cast<size_t>(j)].lastUse = frame_;
    return true;
}

// Drops the least recently drawn copies (never one drawn in this frame) until `bytes`
// more fit the budget. False when they cannot.
bool SdlRenderer::makeRoom(size_t bytes) {
    // Drawn at a window larger than the content, every picture is drawn larger: the budget
    // grows with the pixels drawn, or the copies of a race would push each other out.
    const double area = static_cast<double>(targetW_) * targetH_ / (static_cast<double>(width_) * height_);
    const size_t budget = static_cast<size_t>(static_cast<double>(kScaledCopyBudget) * std::max(1.0, area));
    if (bytes > budget) return false;
    while (scaledBytes_ + bytes > budget) {
        auto oldest = scaled_.end();
        for (auto i = scaled_.begin(); i != scaled_.end(); ++i)
            if (i->second.made && i->second.bytes > 0 && i->second.lastUse < frame_ &&
                (oldest == scaled_.end() || i->second.lastUse < oldest->second.lastUse))
                oldest = i;
        if (oldest == scaled_.end()) return false;
        dropScaledCopy(oldest);
    }
    return true;
}

// The texels a texture holds (its box when trimmed): in place for the software
// renderer's streaming textures, else read back through a target into `texels.copy`.
// A picture that let its texels go (or never read them) has them read from its twin
// for the moment, without holding them again.
SdlRenderer::TexelView SdlRenderer::viewTexels(const SdlTexture& t, int x0, int x1) {
    TexelView v;
    if (software_ && t.released_ && !t.readyFile_.empty()) {
        readTwinColumns(t, x0, x1, v);
        return v;
    }
    if (!t.sdl()) return v;
    Uint32 format = 0;
    int access = 0;
    if (software_ && SDL_QueryTexture(t.sdl(), &format, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
        format == SDL_PIXELFORMAT_ARGB8888) {
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t.sdl(), nullptr, &px, &pitch) == 0) {
            v.pixels = static_cast<const Uint32*>(px);
            v.pitch = pitch / 4;
            v.x = t.boxX(), v.y = t.boxY(), v.w = t.boxW(), v.h = t.boxH();
            v.locked = true;
            return v;
        }
    }
    if (!readPixels(t, v.copy)) return v;
    v.pixels = v.copy.data();
    v.pitch = t.width();
    v.x = 0, v.y = 0, v.w = t.width(), v.h = t.height();
    return v;
}

// The columns [x0, x1) of t's box (clamped to it), every row, read from its twin into
// v.copy. A twin that cannot be read any more is said once; the picture then draws nothing.
bool SdlRenderer::readTwinColumns(const SdlTexture& t, int x0, int x1, TexelView& v) {
    x0 = std::max(x0, t.boxX());
    x1 = std::min(x1, t.boxX() + t.boxW());
    if (x1 <= x0) return false;
    const int w = x1 - x0, bw = t.boxW(), bh = t.boxH();
    std::FILE* f = std::fopen(t.readyFile_.c_str(), "rb");
    ReadyPictureHeader head;
    std::string why = "cannot open it";
    std::error_code ec;
    const auto size = std::filesystem::file_size(t.readyFile_, ec);
    bool ok = f && !ec && readReadyPictureHeader(f, static_cast<long>(size), head, why) && static_cast<int>(head.boxW) == bw &&
              static_cast<int>(head.boxH) == bh;
    if (ok) {
        v.copy.resize(static_cast<size_t>(w) * bh);
        const size_t rowBytes = static_cast<size_t>(bw) * 4;
        if (w == bw) {
            ok = std::fread(v.copy.data(), rowBytes * bh, 1, f) == 1;
        } else {
            // Whole rows a few at a time, keeping the columns asked for.
            constexpr int kRows = 32;
            std::vector<Uint32> rowsRead(static_cast<size_t>(bw) * kRows);
            for (int y = 0; y < bh && ok; y += kRows) {
                const int n = std::min(kRows, bh - y);
                ok = std::fread(rowsRead.data(), rowBytes * n, 1, f) == 1;
                for (int r = 0; r < n && ok; ++r)
                    std::copy_n(rowsRead.data() + static_cast<size_t>(r) * bw + (x0 - t.boxX()), w,
                                v.copy.data() + static_cast<size_t>(y + r) * w);
            }
        }
        if (!ok) why = "cut short";
    }
    if (f) std::fclose(f);
    if (!ok) {
        std::fprintf(stderr, "tarvik: unreadable image %s (%s)\n", t.readyFile_.c_str(), why.c_str());
        auto& lost = const_cast<SdlTexture&>(t);
        lost.readyFile_.clear();  // nothing to draw from now on, and no second try
        lost.released_ = false;
        v = TexelView{};
        return false;
    }
    v.pixels = v.copy.data();
    v.pitch = w;
    v.x = x0, v.y = t.boxY(), v.w = w, v.h = bh;
    return true;
}

void SdlRenderer::releaseTexels(const SdlTexture& t, TexelView& v) {
    if (v.locked) SDL_UnlockTexture(t.sdl());
    v = TexelView{};
}

void SdlRenderer::forgetScaledCopies(const SdlTexture& t) {
    const Uint64 id = t.serial_;
    auto it = scaled_.lower_bound({id, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    while (it != scaled_.end() && it->first.texture == id) {
        it = dropScaledCopy(it);
    }
}

std::map<SdlRenderer::ScaledKey, SdlRenderer::ScaledCopy>::iterator SdlRenderer::dropScaledCopy(
    std::map<ScaledKey, ScaledCopy>::iterator it) {
    if (it->second.copy || !it->second.strips.empty()) {
        if (it->second.copy) SDL_DestroyTexture(it->second.copy);
        for (Strip& strip : it->second.strips)
            if (strip.copy) SDL_DestroyTexture(strip.copy);
        if (it->second.owner) --it->second.owner->copies_;
    }
    scaledBytes_ -= it->second.bytes;
    return scaled_.erase(it);
}

// Sizes asked for once and not again in the next frame are forgotten. Copies whose
// picture has not been on the target for kUnusedFrames go too: the scenery a race has
// left behind. (A partial redraw leaves unchanged pictures undrawn, so being on the
// target counts, not being drawn.)
void SdlRenderer::pruneScaledCopies() {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        const ScaledCopy& c = it->second;
        if (!c.made && c.lastUse + 1 < frame_) it = scaled_.erase(it);
        else if (c.made && c.lastUse + kUnusedFrames < frame_ && c.owner && c.owner->lastOnTarget_ + kUnusedFrames < frame_)
            it = dropScaledCopy(it);
        else {
            // Strips of a wide copy that did not show when it was last drawn, and have
            // not for kUnusedFrames, go on their own (a partial redraw leaves the copy
            // undrawn where nothing changed, yet the strips that showed still show).
            ScaledCopy& wide = it->second;
            for (int j = 0; j < static_cast<int>(wide.strips.size()); ++j) {
                Strip& strip = wide.strips[static_cast<size_t>(j)];
                if (!strip.copy || strip.lastUse + kUnusedFrames >= frame_ || (j >= wide.stripsFirst && j <= wide.stripsLast)) continue;
                SDL_DestroyTexture(strip.copy);
                strip.copy = nullptr;
                const size_t bytes = static_cast<size_t>(std::min(kStripWidth, wide.part.w - j * kStripWidth)) * wide.part.h * 4;
                wide.bytes -= bytes;
                scaledBytes_ -= bytes;
            }
            ++it;
        }
    }
}

// A picture read from its ready twin, drawn for kUnusedFrames only through pre-scaled
// copies (a race's scenery at the camera's zoom), lets its own texels go: they are read
// again from the twin when it is drawn at its own size. One that needed them twice keeps them.
void SdlRenderer::releaseCopiedPictures() {
    if (!software_) return;
    for (auto it = images_.begin(); it != images_.end();) {
        auto alive = it->second.lock();
        if (!alive) {
            it = images_.erase(it);
            continue;
        }
        auto& t = static_cast<SdlTexture&>(*alive);
        if (!t.released_ && t.texture_ && !t.readyFile_.empty() && t.copies_ > 0 && t.reloads_ < 2 && !t.drawnTurned_ && !t.coverage_ &&
            t.lastDirect_ + kUnusedFrames < frame_) {
            SDL_DestroyTexture(t.texture_);
            t.texture_ = nullptr;
            if (t.whole_) SDL_DestroyTexture(t.whole_);
            t.whole_ = nullptr;
            t.released_ = true;
        }
        ++it;
    }
}

size_t SdlRenderer::pictureBytes() const {
    size_t bytes = 0;
    for (const auto& [path, weak] : images_)
        if (auto alive = weak.lock())
            if (static_cast<const SdlTexture&>(*alive).texture_)
                bytes += static_cast<size_t>(alive->width() > 0 ? static_cast<const SdlTexture&>(*alive).boxW() : 0) *
                         static_cast<size_t>(static_cast<const SdlTexture&>(*alive).boxH()) * 4;
    return bytes;
}

void SdlTexture::reload() const {
    released_ = false;
    ++reloads_;
    if (life_->alive && life_->renderer) life_->renderer->reloadTexels(const_cast<SdlTexture&>(*this));
}

void SdlRenderer::reloadTexels(SdlTexture& t) {
    std::FILE* f = std::fopen(t.readyFile_.c_str(), "rb");
    ReadyPictureHeader head;
    std::string why = "cannot open it";
    std::error_code ec;
    const auto size = std::filesystem::file_size(t.readyFile_, ec);
    if (f && !ec && readReadyPictureHeader(f, static_cast<long>(size), head, why) && static_cast<int>(head.boxW) == t.boxW() &&
        static_cast<int>(head.boxH) == t.boxH())
        t.texture_ = readReadyTexels(f, head, why);
    if (f) std::fclose(f);
    if (!t.texture_) {
        std::fprintf(stderr, "tarvik: unreadable image %s (%s)\n", t.readyFile_.c_str(), why.c_str());
        t.readyFile_.clear();  // nothing to draw from now on, and no second try
    }
}

// True when any texel of t within [u0, u1] x [v0, v1] (texel units, a texel of margin
// added for the rasteriser's rounding) is not fully transparent.
bool SdlRenderer::anyOpaque(SdlTexture& t, double u0, double v0, double u1, double v1) {
    if (t.opaque()) return true;
    if (!t.opaqueBlocksMade_) {
        t.opaqueBlocksMade_ = true;
        TexelView texels = viewTexels(t);
        if (!texels.pixels) return true;
        const int w = t.width(), h = t.height();
        t.blocksAcross_ = (w + kOpaqueBlock - 1) / kOpaqueBlock;
        t.blocksDown_ = (h + kOpaqueBlock - 1) / kOpaqueBlock;
        t.opaqueBlocks_.assign(static_cast<size_t>(t.blocksAcross_) * t.blocksDown_, 0);
        // Per block: whether any texel shows (bit 0), and how many are opaque. Texels
        // outside those held are fully transparent.
        std::vector<int> opaqueCount(t.opaqueBlocks_.size(), 0);
        for (int y = texels.y; y < texels.y + texels.h; ++y) {
            const Uint32* row = texels.pixels + static_cast<ptrdiff_t>(y - texels.y) * texels.pitch;
            const size_t blockRow = static_cast<size_t>(y / kOpaqueBlock) * t.blocksAcross_;
            for (int x = texels.x; x < texels.x + texels.w; ++x) {
                const Uint32 a = row[x - texels.x] >> 24;
                if (!a) continue;
                t.opaqueBlocks_[blockRow + x / kOpaqueBlock] |= 1;
                if (a == 255) ++opaqueCount[blockRow + x / kOpaqueBlock];
            }
        }
        releaseTexels(t, texels);
        // Bit 1: every texel of the block is opaque (partial redraws skip what it hides).
        for (int by = 0; by < t.blocksDown_; ++by)
            for (int bx = 0; bx < t.blocksAcross_; ++bx) {
                const int bw = std::min(w, (bx + 1) * kOpaqueBlock) - bx * kOpaqueBlock;
                const int bh = std::min(h, (by + 1) * kOpaqueBlock) - by * kOpaqueBlock;
                const size_t i = static_cast<size_t>(by) * t.blocksAcross_ + bx;
                if (opaqueCount[i] == bw * bh) t.opaqueBlocks_[i] |= 2;
            }
    }
    if (t.opaqueBlocks_.empty()) return true;
    auto block = [](double texel, int count) { return std::clamp(static_cast<int>(std::floor(texel / kOpaqueBlock)), 0, count - 1); };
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

// Cells of kPlanCell² texels, each empty (every texel fully transparent), opaque (every
// texel opaque) or mixed. Per row of cells the runs of one kind are joined; an empty run
// of one cell between shown ones and an opaque run of less than kShortOpaque cells beside
// a mixed one are blended with it (a copy call costs about as much as blending a few
// cells); then equal runs of consecutive rows become one rectangle.
void planCells(const Uint32* pixels, int pitch, int w, int h, CellPlan& plan) {
    constexpr int kPlanCell = 16, kShortOpaque = 4;
    enum : Uint8 { Empty, Mixed, Opaque };
    plan.made = true;
    plan.parts.clear();
    plan.usable = pixels && w > 0 && h > 0;
    if (!plan.usable) return;
    const int across = (w + kPlanCell - 1) / kPlanCell;
    std::vector<Uint8> shows(static_cast<size_t>(across)), solid(static_cast<size_t>(across));
    struct Run {
        int x0, x1;  // cells [x0, x1)
        Uint8 kind;
    };
    std::vector<Run> runs, open;  // open: the rectangles still growing, with their index in plan.parts
    std::vector<size_t> openAt;
    for (int cy = 0; cy * kPlanCell < h; ++cy) {
        const int y0 = cy * kPlanCell, y1 = std::min(h, y0 + kPlanCell);
        std::fill(shows.begin(), shows.end(), Uint8{0});
        std::fill(solid.begin(), solid.end(), Uint8{1});
        for (int y = y0; y < y1; ++y) {
            const Uint32* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
            for (int cx = 0; cx < across; ++cx) {
                const int x1 = std::min(w, (cx + 1) * kPlanCell);
                Uint32 any = 0, all = 0xFF000000u;
                for (int x = cx * kPlanCell; x < x1; ++x) {
                    any |= row[x];
                    all &= row[x];
                }
                shows[static_cast<size_t>(cx)] |= (any >> 24) != 0;
                solid[static_cast<size_t>(cx)] &= (all >> 24) == 255;
            }
        }
        runs.clear();
        for (int cx = 0; cx < across; ++cx) {
            const Uint8 kind = !shows[static_cast<size_t>(cx)] ? Empty : solid[static_cast<size_t>(cx)] ? Opaque : Mixed;
            if (!runs.empty() && runs.back().kind == kind) runs.back().x1 = cx + 1;
            else runs.push_back({cx, cx + 1, kind});
        }
        for (size_t i = 1; i + 1 < runs.size(); ++i)
            if (runs[i].kind == Empty && runs[i].x1 - runs[i].x0 == 1) runs[i].kind = Mixed;
        for (size_t i = 0; i < runs.size(); ++i)
            if (runs[i].kind == Opaque && runs[i].x1 - runs[i].x0 < kShortOpaque &&
                ((i > 0 && runs[i - 1].kind == Mixed) || (i + 1 < runs.size() && runs[i + 1].kind == Mixed)))
                runs[i].kind = Mixed;
        size_t joined = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (joined > 0 && runs[joined - 1].kind == runs[i].kind) runs[joined - 1].x1 = runs[i].x1;
            else runs[joined++] = runs[i];
        }
        runs.resize(joined);
        // Grow the rectangles of the row above that this row continues; start the others.
        std::vector<Run> nextOpen;
        std::vector<size_t> nextAt;
        for (const Run& r : runs) {
            if (r.kind == Empty) continue;
            size_t at = plan.parts.size();
            for (size_t k = 0; k < open.size(); ++k)
                if (open[k].x0 == r.x0 && open[k].x1 == r.x1 && open[k].kind == r.kind) at = openAt[k];
            if (at < plan.parts.size()) {
                plan.parts[at].r.h = y1 - plan.parts[at].r.y;
            } else {
                const int px0 = r.x0 * kPlanCell, px1 = std::min(w, r.x1 * kPlanCell);
                plan.parts.push_back({SDL_Rect{px0, y0, px1 - px0, y1 - y0}, r.kind == Opaque});
            }
            nextOpen.push_back(r);
            nextAt.push_back(at);
        }
        open.swap(nextOpen);
        openAt.swap(nextAt);
    }
}

// The plan of the texels a picture holds (its box when trimmed), made on its first
// planned draw; nullptr when they cannot be read.
// Only pictures whose texels can be read in place (those loaded from files) get one:
// reading a text's back through a target would cost more than it saves.
const CellPlan* SdlRenderer::planOf(SdlTexture& t) {
    if (!t.plan_.made) {
        t.plan_.made = true;
        Uint32 format = 0;
        int access = 0;
        if (!t.sdl() || SDL_QueryTexture(t.sdl(), &format, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
            return nullptr;
        TexelView texels = viewTexels(t);
        if (!texels.pixels) return nullptr;
        // The view is of the box when locked in place, else of the whole picture.
        const Uint32* at = texels.pixels + static_cast<ptrdiff_t>(t.boxY() - texels.y) * texels.pitch + (t.boxX() - texels.x);
        planCells(at, texels.pitch, t.boxW(), t.boxH(), t.plan_);
        releaseTexels(t, texels);
    }
    return t.plan_.usable ? &t.plan_ : nullptr;
}

// An unscaled copy puts texel (x, y) of `from` at whole pixel (int(to.x) + x - from.x, ...)
// as SDL does, so drawing it in disjoint parts puts every texel where the whole would,
// and an opaque texel copied is the same pixel as one blended at full alpha.
void SdlRenderer::drawPlanned(SDL_Texture* drawn, const CellPlan& plan, const SDL_Rect& from, const SDL_FRect& to, Uint8 alpha,
                              const std::vector<SDL_Rect>* clips) {
    const int dx = static_cast<int>(to.x) - from.x, dy = static_cast<int>(to.y) - from.y;
    plannedOpaque_.clear();
    plannedMixed_.clear();
    for (const CellPlan::Part& p : plan.parts) {
        SDL_Rect part;
        if (!SDL_IntersectRect(&p.r, &from, &part)) continue;
        SDL_Rect onTarget{part.x + dx, part.y + dy, part.w, part.h};
        auto& list = p.opaque && alpha == 255 ? plannedOpaque_ : plannedMixed_;
        if (!clips) {
            list.push_back(part);
            continue;
        }
        for (const SDL_Rect& c : *clips) {
            SDL_Rect shown;
            if (SDL_IntersectRect(&onTarget, &c, &shown)) list.push_back({shown.x - dx, shown.y - dy, shown.w, shown.h});
        }
    }
    auto copy = [&](const std::vector<SDL_Rect>& parts) {
        for (const SDL_Rect& src : parts) {
            const SDL_Rect dst{src.x + dx, src.y + dy, src.w, src.h};
            SDL_RenderCopy(sdl_, drawn, &src, &dst);
        }
    };
    if (!plannedOpaque_.empty()) {
        SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_NONE);
        copy(plannedOpaque_);
        SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    }
    if (!plannedMixed_.empty()) {
        SDL_SetTextureAlphaMod(drawn, alpha);
        copy(plannedMixed_);
        SDL_SetTextureAlphaMod(drawn, 255);
    }
}

SDL_Surface* SdlRenderer::cpuSurface() const {
    // A layer is open, or SDL draws into a texture for the moment.
    if (!software_ || base_ || currentTarget() != base_ || SDL_GetRenderTarget(sdl_)) return nullptr;
    SDL_Surface* surface = drawnSurface_;
    if (!surface) {
        SDL_Window* window = SDL_RenderGetWindow(sdl_);
        surface = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (!surface || surface->w != targetW_ || surface->h != targetH_) return nullptr;
    const Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? surface : nullptr;
}

// SDL's software renderer blends every pixel of a textured triangle through its generic
// loop (some 20 ns a pixel: the car's body and wheels, a crate's flying pieces); the same
// triangles drawn by turned_blit give the very same pixels (checked against SDL on random
// quads, clipped and not) several times faster. SDL keeps what it draws another way: a
// quad with an edge along an axis in float (turned by a right angle), which SDL draws as
// a rotated copy, and pictures whose texels cannot be read in place (text).
bool SdlRenderer::turnableOnCpu(const SdlTexture& t, const Point quad[4]) const {
    if (!turnedOnCpu_) return false;
    for (int i = 0; i < 4; ++i) {
        const Point p = quad[i], q = quad[(i + 1) % 4];
        if (static_cast<float>(p.x) == static_cast<float>(q.x) || static_cast<float>(p.y) == static_cast<float>(q.y)) return false;
    }
    SDL_Texture* held = t.holdsTexels() ? t.sdl() : nullptr;
    Uint32 format = 0;
    int access = 0;
    return held && SDL_QueryTexture(held, &format, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
           format == SDL_PIXELFORMAT_ARGB8888;
}

void SdlRenderer::blitTurned(const SdlTexture& t, SDL_Surface* surface, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx,
                             Uint8 alpha, const SDL_Rect* clips, size_t clipCount) {
    SDL_Texture* held = t.sdl();
    void* texels = nullptr;
    int texelPitch = 0;
    if (!held || SDL_LockTexture(held, nullptr, &texels, &texelPitch) != 0) return;  // a streaming texture of ours: not seen to fail
    const turned_blit::Texels from{
        static_cast<const Uint32*>(texels), texelPitch / 4, t.boxX(), t.boxY(), t.boxW(), t.boxH(), t.width(), t.height()};
    turned_blit::Target to{
        static_cast<Uint32*>(surface->pixels), surface->pitch / 4, {}, surface->format->format == SDL_PIXELFORMAT_ARGB8888};
    const SDL_Rect all{0, 0, surface->w, surface->h};
    for (size_t i = 0; i < clipCount; ++i)
        if (SDL_IntersectRect(&clips[i], &all, &to.clip))
            turned_blit::drawTriangles(from, v.data(), idx.data(), static_cast<int>(idx.size() / 3), alpha, to);
    SDL_UnlockTexture(held);
    ++cpuTurned_;
}

// SDL's software renderer blends every pixel of a textured triangle through its generic
// loop (some 20 ns a pixel: the car's body and wheels, a crate's flying pieces); the same
// triangles drawn by turned_blit give the very same pixels (checked against SDL on random
// quads, clipped and not) several times faster. SDL keeps what it draws another way: a
// quad with an edge along an axis in float (turned by a right angle), which SDL draws as
// a rotated copy, and pictures whose texels cannot be read in place (text).
bool SdlRenderer::drawTurnedOnCpu(const SdlTexture& t, const Point quad[4], const std::vector<SDL_Vertex>& v, const std::vector<int>& idx,
                                  Uint8 alpha) {
    SDL_Surface* surface = cpuSurface();
    if (!surface || !turnableOnCpu(t, quad)) return false;
    SDL_RenderFlush(sdl_);  // what SDL has queued lands first
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    SDL_Rect clip{0, 0, surface->w, surface->h};
    if (SDL_RenderIsClipEnabled(sdl_)) SDL_RenderGetClipRect(sdl_, &clip);
    if (clipsHidden_) {
        // Drawn whole with opaque pictures above: only the parts they leave bare (the
        // mapping of texels to pixels does not depend on the clip, so the parts meet exactly).
        std::vector<SDL_Rect>& parts = turnedClips_;
        parts.clear();
        for (const SDL_Rect& part : hiddenClips_) {
            SDL_Rect shown;
            if (SDL_IntersectRect(&part, &clip, &shown)) parts.push_back(shown);
        }
        blitTurned(t, surface, v, idx, alpha, parts.data(), parts.size());
    } else {
        blitTurned(t, surface, v, idx, alpha, &clip, 1);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

} // namespace engine
