#pragma once
// The vehicle's engine as the player hears it: three loops of its family (idle, middle,
// high revs) play together, cross-faded by how fast the driven wheel turns against the
// vehicle's top speed, and louder while the gas is held. Also the thump of a hard
// landing and the crunch of a roof meeting the ground. Silent when the sound is off.
#include <array>
#include <string>

#include "engine/audio/audio.h"
#include "engine/non_copyable.h"

namespace tarvik {

/// The engine family of vehicle `car`: "small", "jeep", "bike" or "big".
std::string engineFamily(int car);

class EngineSound : engine::NonCopyable {
public:
    /// Loads the loops of vehicle `car`'s family and the body sounds.
    EngineSound(engine::Audio& audio, int car, bool soundOn);
    ~EngineSound();

    /// Starts the loops (the engine has started).
    void start();
    /// Stops every loop for good (the race has ended).
    void stop();
    /// One running frame: the driven wheel's turn rate against the top speed (both in
    /// degrees per second) and whether the gas is held.
    void update(double wheelSpeed, double topSpeed, bool gas);
    /// The body's vertical speed in pixels per second changed by `impact` in one frame.
    void landed(double impact);
    /// The roof has met the ground.
    void roof();

    /// The volume of each loop now (tests), 0..1.
    const std::array<double, 3>& layerVolumes() const { return volume_; }
    /// How loud the engine is now (0..1) and how high it revs (0..1).
    double loudness() const { return loudness_; }
    double revs() const { return revs_; }
    static constexpr double kHardLanding = 450;  ///< pixels per second of sudden stop

private:
    engine::Audio& audio_;
    bool soundOn_;
    std::array<engine::SoundPtr, 3> loops_;
    std::array<int, 3> channels_{};
    std::array<double, 3> volume_{};
    engine::SoundPtr thump_, crunch_;
    double revs_ = 0, loudness_ = 0;
    bool running_ = false;
    int quietFrames_ = 0;  ///< frames since the last landing sound
};

} // namespace tarvik
