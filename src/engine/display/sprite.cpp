/*
 * Plays frame runs from a sheet by working out the frame from the time since the cycle began, so
 * late or uneven updates skip frames instead of slowing down. Selecting a sequence rewinds and
 * stops it, play arms it, and the next update fixes its start time. Drawing then cuts the current
 * frame from the sheet.
 */
#include "engine/display/sprite.h"

#include <cmath>

#include "engine/display/image.h"

namespace engine {

Sprite::Sprite(TexturePtr sheet, std::string path, int frameWidth, int frameHeight, int frameCount)
    : sheet_(std::move(sheet)), path_(std::move(path)), frameW_(frameWidth), frameH_(frameHeight), frameCount_(frameCount) {
    // An endless run over the whole sheet; it isn't stored in sequences_, and the first
    // addSequence replaces it.
    current_ = {"default", 1, frameCount, 1000, 0};
}

void Sprite::addSequence(SpriteSequence seq) {
    bool first = sequences_.empty();
    sequences_[seq.name] = seq;
    if (first) setSequence(seq.name);
}

void Sprite::setSequence(const std::string& sequence) {
    auto it = sequences_.find(sequence);
    if (it == sequences_.end()) return;
    current_ = it->second;
    frame_ = current_.start;
    started_ = false;
    playing_ = false;
}

void Sprite::play() {
    playing_ = true;
    started_ = false;  // the cycle starts at the next update
}

void Sprite::pause() { playing_ = false; }

void Sprite::setFrame(int frame) {
    if (frame >= 1 && frame <= frameCount_) frame_ = frame;
}

void Sprite::update(double nowMs) {
    if (!playing_ || isRemoved()) return;
    if (!started_) {
        // Dates the start back so that play goes on from the current frame: start 3, 100 ms a
        // frame and frame 5 give nowMs - 200.
        startMs_ = nowMs - (frame_ - current_.start) * (current_.timeMs / std::max(1, current_.count));
        started_ = true;
    }
    double perFrame = current_.timeMs / std::max(1, current_.count);
    // The small term keeps rounding error from holding an exact frame boundary one step back.
    long step = perFrame > 0 ? static_cast<long>(std::floor((nowMs - startMs_) / perFrame + 1e-9)) : 0;
    // Four frames with two loops end at step 8, on the fourth frame.
    if (current_.loopCount > 0 && step >= static_cast<long>(current_.count) * current_.loopCount) {
        frame_ = current_.start + current_.count - 1;
        // Cleared before onEnded, so the handler can select and play another sequence; `keep`
        // holds the sprite if the handler drops the last reference.
        playing_ = false;
        if (onEnded) {
            auto keep = shared_from_this();
            onEnded(*this);
        }
        return;
    }
    frame_ = current_.start + static_cast<int>(step % current_.count);
}

void Sprite::draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) {
    if (!sheet_ || !isVisible || alpha <= 0 || frameW_ <= 0) return;
    int perRow = std::max(1, sheet_->width() / frameW_);
    int idx = frame_ - 1;
    // On a sheet 400 wide with 100 by 80 frames, frame 6 has idx 5 and is cut at (100, 80).
    TexRect src{(idx % perRow) * frameW_, (idx / perRow) * frameH_, frameW_, frameH_};
    drawOverLocalRect(renderer, *sheet_, src, parentTransform, parentAlpha);
}

} // namespace engine
