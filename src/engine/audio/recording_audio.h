#pragma once
// The audio backend of the headless twin and of tests: plays nothing, remembers
// everything. Channels behave as on the device: 32 of them, numbered from 1; a sound
// played without a channel goes to the lowest free one above the reserved; a sound on a
// busy channel replaces what played there. A sound counts as playing until it is
// stopped or, when it does not loop endlessly, until its length (read from the WAV or
// MP3 file; one frame when unknown) times its plays has passed, counted in update()
// calls at 60 per second. Files are only checked to exist, never decoded.
// Volume of channel 0 is the master volume, as with the device.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sound_file.h"

namespace engine {

class RecordingAudio : public Audio {
public:
    static constexpr int kChannels = 32;

    /// One call of play(), in the order made.
    struct Play {
        std::string path;
        bool stream = false;
        int channel = 0;                       ///< where it landed
        int loops = 0;                         ///< as asked: 0 once, -1 endless, n extra repeats
        std::uint64_t startFrame = 0;          ///< update() calls before it started
        long lengthFrames = -1;                ///< -1: plays until stopped
        std::optional<std::uint64_t> stopFrame;///< update() calls before stop() (or a replacing play)
    };

    explicit RecordingAudio(std::string resourceDir = ".") : resourceDir_(std::move(resourceDir)) {}

    SoundPtr loadSound(const std::string& path) override { return load(path, false); }
    SoundPtr loadStream(const std::string& path) override { return load(path, true); }
    int play(const SoundPtr& sound, PlayOptions options = {}) override;
    void stop(int channel) override;
    bool isChannelPlaying(int channel) const override;
    void reserveChannels(int count) override;
    void setMasterVolume(double volume) override;
    double masterVolume() const override { return master_; }
    void setVolume(double volume, int channel) override;
    double volume(int channel) const override;
    void setPaused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }
    void update() override { ++frames_; }
    /// How loud `channel` is heard now, as on the device: a stream at its channel's
    /// volume, a sound at master x channel volume; 0 when the channel is silent.
    double audibleVolume(int channel) const;

    /// Every play so far.
    const std::vector<Play>& log() const { return log_; }
    /// The play that holds `channel` now, nullptr when the channel is silent.
    const Play* playing(int channel) const;
    /// Channels that are playing now, ascending.
    std::vector<int> playingChannels() const;
    int reservedChannels() const { return reserved_; }
    std::uint64_t frames() const { return frames_; }

private:
    SoundPtr load(const std::string& path, bool stream);
    bool live(const Play& p) const;

    std::string resourceDir_;
    std::set<std::string> reported_;  // missing files already said once
    std::vector<Play> log_;
    std::vector<int> current_ = std::vector<int>(kChannels + 1, -1);      // index into log_, -1 silent
    std::vector<double> volume_ = std::vector<double>(kChannels + 1, 1.0);  // [0] unused
    double master_ = 1;
    int reserved_ = 0;
    bool paused_ = false;
    std::uint64_t frames_ = 0;
};

} // namespace engine
