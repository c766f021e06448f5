// SDL_mixer backend. Our channel n is mixer channel n - 1, so reserving our channels
// 1..k reserves mixer channels 0..k-1. Streams go to the mixer's one music player and
// count as playing on the channel they were played on (channel 1 unless another is
// named). Master × channel volume is applied to every channel by hand; the music plays
// at its channel's volume alone (the master volume is the effects' volume).
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/audio/audio.h"
#include "engine/audio/sound_file.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

/// The open device. Sounds hold it too, so the device closes after the last of them.
struct MixerSession {
    // Undoes makeSdlAudio() in reverse: playback stops before the device closes, and the audio
    // subsystem goes last.
    ~MixerSession() {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

// load() sets exactly one of the two pointers, and the base class takes the sound for a stream
// when it is the music one.
class SdlSound : public Sound {
public:
    SdlSound(std::shared_ptr<MixerSession> session, std::string path, Mix_Chunk* loadedChunk, Mix_Music* loadedMusic)
        : Sound(std::move(path), loadedMusic != nullptr), chunk(loadedChunk), music(loadedMusic), session_(std::move(session)) {}
    // The body runs before session_ is released, so the mixer is still open while the data is
    // freed, even when this sound is the last holder.
    ~SdlSound() override {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
    Mix_Chunk* const chunk;  ///< a sound loaded whole, or
    Mix_Music* const music;  ///< a stream

private:
    std::shared_ptr<MixerSession> session_;
};

// Scales 0..1 to the mixer's whole steps up to MIX_MAX_VOLUME (128): 0.4 gives 51.2, so 51.
int toMix(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

// The live backend. Volumes are kept here as the game set them and pushed to the mixer after each
// change, so the getters return exact values and not the mixer's rounded steps.
class SdlAudio : public Audio {
public:
    SdlAudio(std::shared_ptr<MixerSession> session, std::string resourceDir)
        : session_(std::move(session)), resourceDir_(std::move(resourceDir)) {
        std::fill(std::begin(volume_), std::end(volume_), 1.0);
        applyVolumes();
    }
    // Sounds still held elsewhere keep the session open, so playback is silenced here and not left
    // to the session's end.
    ~SdlAudio() override {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }

    SoundPtr loadSound(const std::string& path) override { return load(path, false); }
    SoundPtr loadStream(const std::string& path) override { return load(path, true); }

    int play(const SoundPtr& sound, PlayOptions options) override {
        const auto* s = dynamic_cast<const SdlSound*>(sound.get());
        // Null and sounds of another backend fail the cast; 0 tells the caller that nothing plays.
        if (!s || options.channel < 0 || options.channel > kChannels) return 0;
        if (s->music) {
            // Set before the volumes are applied, so the stream starts at the volume of its new
            // channel.
            musicChannel_ = options.channel > 0 ? options.channel : 1;
            applyVolumes();
            // Mix_PlayMusic counts plays (0 and 1 both mean once); we count extra repeats.
            const int plays = options.loops < 0 ? -1 : options.loops + 1;
            return Mix_PlayMusic(s->music, plays) == 0 ? musicChannel_ : 0;
        }
        // Channel 0 becomes -1, which asks the mixer for a free unreserved channel. Its loop count
        // means extra repeats, as ours does, so it passes unchanged.
        const int mixed = Mix_PlayChannel(options.channel - 1, s->chunk, options.loops);
        return mixed < 0 ? 0 : mixed + 1;
    }

    void stop(int channel) override {
        if (channel == 0) {
            // The music player is not one of the mixer's channels, so halting channel -1 would
            // leave it running.
            Mix_HaltMusic();
            Mix_HaltChannel(-1);
            return;
        }
        if (channel < 0 || channel > kChannels) return;
        // A stream and a whole sound can share one of our channel numbers, so both are halted.
        if (channel == musicChannel_) Mix_HaltMusic();
        Mix_HaltChannel(channel - 1);
    }

    bool isChannelPlaying(int channel) const override {
        if (channel < 1 || channel > kChannels) return false;
        if (channel == musicChannel_ && Mix_PlayingMusic()) return true;
        return Mix_Playing(channel - 1) != 0;
    }

    void setPaused(bool paused) override {
        // Without this a second setPaused(true) would also hold the sounds started since the
        // first.
        if (paused == paused_) return;
        paused_ = paused;
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }
    bool paused() const override { return paused_; }

    void reserveChannels(int count) override { Mix_ReserveChannels(std::clamp(count, 0, kChannels)); }

    void setMasterVolume(double volume) override {
        master_ = clamp01(volume);
        applyVolumes();
    }
    double masterVolume() const override { return master_; }

    void setVolume(double volume, int channel) override {
        if (channel == 0) return setMasterVolume(volume);
        if (channel < 1 || channel > kChannels) return;
        volume_[channel] = clamp01(volume);
        applyVolumes();
    }
    double volume(int channel) const override {
        if (channel == 0) return master_;
        return channel >= 1 && channel <= kChannels ? volume_[channel] : 0;
    }

private:
    SoundPtr load(const std::string& path, bool stream) {
        // Comes back empty for a missing file, which is reported once per path.
        const std::string full = soundFilePath(resourceDir_, path, reported_);
        if (full.empty()) return nullptr;
        Mix_Chunk* chunk = stream ? nullptr : Mix_LoadWAV(full.c_str());
        Mix_Music* music = stream ? Mix_LoadMUS(full.c_str()) : nullptr;
        if (!chunk && !music) {
            std::fprintf(stderr, "tarvik: unreadable sound %s (%s)\n", path.c_str(), Mix_GetError());
            return nullptr;
        }
        return std::make_shared<SdlSound>(session_, path, chunk, music);
    }

    // Run after a change of the master volume, a channel volume or the music's channel. With
    // master 0.5 and channel 0.5 a sound gets 0.25 of 128, so 32, while a stream on that channel
    // gets 64.
    void applyVolumes() {
        for (int c = 1; c <= kChannels; ++c) Mix_Volume(c - 1, toMix(master_ * volume_[c]));
        Mix_VolumeMusic(toMix(volume_[musicChannel_]));
    }

    bool paused_ = false;
    std::shared_ptr<MixerSession> session_;
    std::string resourceDir_;
    std::set<std::string> reported_;  // missing files already said once
    double volume_[kChannels + 1];
    double master_ = 1;
    // Stays at the last stream's channel after that stream has ended.
    int musicChannel_ = 1;
};

} // namespace

std::unique_ptr<Audio> makeSdlAudio(const std::string& resourceDir) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "tarvik: no audio (%s)\n", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        std::fprintf(stderr, "tarvik: no audio device (%s)\n", Mix_GetError());
        // No MixerSession exists yet to clean up, so what has been started is undone by hand.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_AllocateChannels(kChannels) != kChannels) {
        std::fprintf(stderr, "tarvik: the mixer gave fewer than %d channels\n", kChannels);
    }
    // The session is made once the device is open, so its destructor never closes one that failed
    // to open.
    return std::make_unique<SdlAudio>(std::make_shared<MixerSession>(), resourceDir);
}

} // namespace engine
