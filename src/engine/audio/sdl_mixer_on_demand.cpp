// The SDL_mixer functions the game calls, opening the library on the first call (see
// engine/system/on_demand_library.h): a headless run, which never opens a sound device,
// never loads it. Without the library each answers as SDL_mixer does when it fails.
#include <SDL2/SDL_mixer.h>

#include "engine/system/on_demand_library.h"

namespace {

constexpr const char* kMixer = engine::kSdlMixerLibrary;

// Leaves the reason in SDL's error text, where Mix_GetError() finds it for the messages of the SDL
// backend.
void sayMissing() { SDL_SetError("SDL_mixer (%s) could not be opened", kMixer); }

// The real function's answer, or `failed` without SDL_mixer.
template <auto Function, typename... Args>
auto mixer(const char* name, std::invoke_result_t<decltype(Function), Args...> failed, Args... args) {
    // The template argument gives the signature and `name` goes along as text; the compiler does
    // not compare them, so each wrapper must spell its own name correctly.
    return engine::forwardOr<Function>(kMixer, name, sayMissing, failed, args...);
}

// For the functions that answer nothing.
template <auto Function, typename... Args>
void mixerDo(const char* name, Args... args) {
    // With no result to return, a missing library shows in the error text alone.
    if (auto real = engine::realFunction<Function>(kMixer, name)) real(args...);
    else sayMissing();
}

} // namespace

// 0 means that no decoder was initialised.
int Mix_Init(int flags) { return mixer<&Mix_Init>("Mix_Init", 0, flags); }
void Mix_Quit(void) { mixerDo<&Mix_Quit>("Mix_Quit"); }
// The -1 makes makeSdlAudio() give up and return nullptr. Its Mix_Quit() on that path then does
// nothing but set the error text again.
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    return mixer<&Mix_OpenAudio>("Mix_OpenAudio", -1, frequency, format, channels, chunksize);
}
void Mix_CloseAudio(void) { mixerDo<&Mix_CloseAudio>("Mix_CloseAudio"); }
int Mix_AllocateChannels(int numchans) { return mixer<&Mix_AllocateChannels>("Mix_AllocateChannels", 0, numchans); }
int Mix_ReserveChannels(int num) { return mixer<&Mix_ReserveChannels>("Mix_ReserveChannels", 0, num); }
// A null chunk or music makes the backend's load() report the sound as unreadable and return
// nullptr.
Mix_Chunk* Mix_LoadWAV(const char* file) { return mixer<&Mix_LoadWAV>("Mix_LoadWAV", nullptr, file); }
Mix_Music* Mix_LoadMUS(const char* file) { return mixer<&Mix_LoadMUS>("Mix_LoadMUS", nullptr, file); }
void Mix_FreeChunk(Mix_Chunk* chunk) { mixerDo<&Mix_FreeChunk>("Mix_FreeChunk", chunk); }
void Mix_FreeMusic(Mix_Music* music) { mixerDo<&Mix_FreeMusic>("Mix_FreeMusic", music); }
// SdlAudio::play() turns the -1 into its own 0, no channel.
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    return mixer<&Mix_PlayChannel>("Mix_PlayChannel", -1, channel, chunk, loops);
}
int Mix_PlayMusic(Mix_Music* music, int loops) { return mixer<&Mix_PlayMusic>("Mix_PlayMusic", -1, music, loops); }
// The mixer answers with a volume; the SDL backend ignores it, so 0 serves as a neutral value.
int Mix_Volume(int channel, int volume) { return mixer<&Mix_Volume>("Mix_Volume", 0, channel, volume); }
int Mix_VolumeMusic(int volume) { return mixer<&Mix_VolumeMusic>("Mix_VolumeMusic", 0, volume); }
int Mix_HaltChannel(int channel) { return mixer<&Mix_HaltChannel>("Mix_HaltChannel", 0, channel); }
int Mix_HaltMusic(void) { return mixer<&Mix_HaltMusic>("Mix_HaltMusic", 0); }
void Mix_Pause(int channel) { mixerDo<&Mix_Pause>("Mix_Pause", channel); }
void Mix_Resume(int channel) { mixerDo<&Mix_Resume>("Mix_Resume", channel); }
void Mix_PauseMusic(void) { mixerDo<&Mix_PauseMusic>("Mix_PauseMusic"); }
void Mix_ResumeMusic(void) { mixerDo<&Mix_ResumeMusic>("Mix_ResumeMusic"); }
// 0 reads as not playing, so without the library isChannelPlaying() finds every channel silent.
int Mix_Playing(int channel) { return mixer<&Mix_Playing>("Mix_Playing", 0, channel); }
int Mix_PlayingMusic(void) { return mixer<&Mix_PlayingMusic>("Mix_PlayingMusic", 0); }
