#pragma once
// Audio service: channels numbered from 1; channels 1 and 2 are reserved (a sound played
// without a channel never lands on them). Channel 1 carries streamed music.
// Volumes are 0..1. Backends: SDL_mixer (live) and a recording backend (headless, tests).
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A loaded sound or music stream. Opaque to the game; backends subclass it.
class Sound {
public:
    virtual ~Sound() = default;
    const std::string& path() const { return path_; }
    bool isStream() const { return stream_; }

protected:
    Sound(std::string path, bool stream) : path_(std::move(path)), stream_(stream) {}

private:
    std::string path_;
    bool stream_;
};
using SoundPtr = std::shared_ptr<Sound>;

struct PlayOptions {
    int channel = 0;   ///< 0: any free channel above the reserved ones
    int loops = 0;     ///< 0: once, -1: endless, n: n extra repeats
};

class Audio {
public:
    virtual ~Audio() = default;
    /// Loads a sound whole (effects). Returns nullptr when the file cannot be read.
    virtual SoundPtr loadSound(const std::string& path) = 0;
    /// Opens a sound for streaming (music). Returns nullptr when the file cannot be read.
    virtual SoundPtr loadStream(const std::string& path) = 0;
    /// Plays on the chosen channel or any free one above the reserved; returns the channel, 0 if none.
    virtual int play(const SoundPtr& sound, PlayOptions options = {}) = 0;
    virtual void stop(int channel) = 0;          ///< 0 stops every channel
    virtual bool isChannelPlaying(int channel) const = 0;
    virtual void reserveChannels(int count) = 0; ///< channels 1..count are never picked as free
    /// The volume of every sound (effects); streams (music) play at their channel's
    /// volume alone, so music stays audible with the effects silenced.
    virtual void setMasterVolume(double volume) = 0;
    virtual double masterVolume() const = 0;
    virtual void setVolume(double volume, int channel) = 0;
    virtual double volume(int channel) const = 0;
    /// Holds every playing sound and the music where they are (true) or lets them go on
    /// (false). Sounds started while paused play.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;
    /// Called once per frame so that finished sounds free their channel.
    virtual void update() {}
};

/// Sound paths are relative to `resourceDir` (like image paths).
std::unique_ptr<Audio> makeSdlAudio(const std::string& resourceDir = ".");        ///< nullptr when no audio device opens
std::unique_ptr<Audio> makeRecordingAudio(const std::string& resourceDir = ".");  ///< never fails; see recording_audio.h

} // namespace engine
