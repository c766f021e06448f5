#include "race/engine_sound.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {
constexpr double kIdleLoudness = 0.35;   ///< with the gas released
constexpr double kRevFollow = 0.12;      ///< share of the way to the new revs per frame
constexpr double kLoudFollow = 0.15;
constexpr double kEngineShare = 0.55;    ///< the engine sits under the effects
constexpr int kLandingGapFrames = 20;
} // namespace

std::string engineFamily(int car) {
    switch (car) {
    case 1: return "small";
    case 2:
    case 3: return "jeep";
    case 4: return "bike";
    default: return "big";
    }
}

EngineSound::EngineSound(engine::Audio& audio, int car, bool soundOn) : audio_(audio), soundOn_(soundOn) {
    if (!soundOn_) return;
    const std::string dir = "media/sounds/engine/" + engineFamily(car);
    for (int i = 0; i < 3; ++i) loops_[static_cast<size_t>(i)] = audio_.loadSound(dir + std::to_string(i + 1) + ".wav");
    thump_ = audio_.loadSound("media/sounds/race/thump.wav");
    crunch_ = audio_.loadSound("media/sounds/race/crunch.wav");
}

EngineSound::~EngineSound() { stop(); }

void EngineSound::start() {
    if (!soundOn_ || running_) return;
    running_ = true;
    for (size_t i = 0; i < 3; ++i) {
        if (!loops_[i]) continue;
        channels_[i] = audio_.play(loops_[i], {0, -1});
        if (channels_[i] > 0) audio_.setVolume(0, channels_[i]);
    }
}

void EngineSound::stop() {
    if (!running_) return;
    running_ = false;
    for (size_t i = 0; i < 3; ++i) {
        if (channels_[i] > 0) {
            audio_.stop(channels_[i]);
            audio_.setVolume(1, channels_[i]);  // the channel goes back to the other sounds at full
        }
        channels_[i] = 0;
        volume_[i] = 0;
    }
}

void EngineSound::update(double wheelSpeed, double topSpeed, bool gas) {
    const double target = topSpeed > 0 ? std::clamp(std::abs(wheelSpeed) / topSpeed, 0.0, 1.0) : 0.0;
    revs_ += (target - revs_) * kRevFollow;
    const double loud = gas ? 1.0 : kIdleLoudness + (1 - kIdleLoudness) * 0.4 * revs_;
    loudness_ += (loud - loudness_) * kLoudFollow;
    // Revs 0..1 spread over the three loops: each is loudest at its own place and fades
    // into its neighbours, so the sum of the weights is always 1.
    const double x = revs_ * 2;
    for (size_t i = 0; i < 3; ++i) {
        const double weight = std::max(0.0, 1 - std::abs(x - static_cast<double>(i)));
        volume_[i] = weight * loudness_ * kEngineShare;
        if (running_ && channels_[i] > 0) audio_.setVolume(volume_[i], channels_[i]);
    }
    if (quietFrames_ < kLandingGapFrames) ++quietFrames_;
}

void EngineSound::landed(double impact) {
    if (!soundOn_ || !thump_ || impact < kHardLanding || quietFrames_ < kLandingGapFrames) return;
    quietFrames_ = 0;
    audio_.play(thump_, {0, 0});
}

void EngineSound::roof() {
    if (soundOn_ && crunch_) audio_.play(crunch_, {0, 0});
}

} // namespace tarvik
