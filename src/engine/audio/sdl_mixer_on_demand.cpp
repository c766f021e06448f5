// The SDL_mixer functions the game calls, opening the library on the first call (see
// engine/system/on_demand_library.h): a headless run, which never opens a sound device,
// never loads it. Without the library each answers as SDL_mixer does when it fails.
#include <SDL2/SDL_mixer.h>

#include "engine/system/on_demand_library.h"

namespace {

constexpr const char* kMixer = engine::kSdlMixerLibrary;

template <auto Function>
auto mixer(const char* name) {
    auto real = engine::realFunction<Function>(kMixer, name);
    if (!real) SDL_SetError("SDL_mixer (%s) could not be opened", kMixer);
    return real;
}

} // namespace

int Mix_Init(int flags) {
    auto real = mixer<&Mix_Init>("Mix_Init");
    return real ? real(flags) : 0;
}
void Mix_Quit(void) {
    if (auto real = mixer<&Mix_Quit>("Mix_Quit")) real();
}
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    auto real = mixer<&Mix_OpenAudio>("Mix_OpenAudio");
    return real ? real(frequency, format, channels, chunksize) : -1;
}
void Mix_CloseAudio(void) {
    if (auto real = mixer<&Mix_CloseAudio>("Mix_CloseAudio")) real();
}
int Mix_AllocateChannels(int numchans) {
    auto real = mixer<&Mix_AllocateChannels>("Mix_AllocateChannels");
    return real ? real(numchans) : 0;
}
int Mix_ReserveChannels(int num) {
    auto real = mixer<&Mix_ReserveChannels>("Mix_ReserveChannels");
    return real ? real(num) : 0;
}
Mix_Chunk* Mix_LoadWAV(const char* file) {
    auto real = mixer<&Mix_LoadWAV>("Mix_LoadWAV");
    return real ? real(file) : nullptr;
}
Mix_Music* Mix_LoadMUS(const char* file) {
    auto real = mixer<&Mix_LoadMUS>("Mix_LoadMUS");
    return real ? real(file) : nullptr;
}
void Mix_FreeChunk(Mix_Chunk* chunk) {
    if (auto real = mixer<&Mix_FreeChunk>("Mix_FreeChunk")) real(chunk);
}
void Mix_FreeMusic(Mix_Music* music) {
    if (auto real = mixer<&Mix_FreeMusic>("Mix_FreeMusic")) real(music);
}
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    auto real = mixer<&Mix_PlayChannel>("Mix_PlayChannel");
    return real ? real(channel, chunk, loops) : -1;
}
int Mix_PlayMusic(Mix_Music* music, int loops) {
    auto real = mixer<&Mix_PlayMusic>("Mix_PlayMusic");
    return real ? real(music, loops) : -1;
}
int Mix_Volume(int channel, int volume) {
    auto real = mixer<&Mix_Volume>("Mix_Volume");
    return real ? real(channel, volume) : 0;
}
int Mix_VolumeMusic(int volume) {
    auto real = mixer<&Mix_VolumeMusic>("Mix_VolumeMusic");
    return real ? real(volume) : 0;
}
int Mix_HaltChannel(int channel) {
    auto real = mixer<&Mix_HaltChannel>("Mix_HaltChannel");
    return real ? real(channel) : 0;
}
int Mix_HaltMusic(void) {
    auto real = mixer<&Mix_HaltMusic>("Mix_HaltMusic");
    return real ? real() : 0;
}
void Mix_Pause(int channel) {
    if (auto real = mixer<&Mix_Pause>("Mix_Pause")) real(channel);
}
void Mix_Resume(int channel) {
    if (auto real = mixer<&Mix_Resume>("Mix_Resume")) real(channel);
}
void Mix_PauseMusic(void) {
    if (auto real = mixer<&Mix_PauseMusic>("Mix_PauseMusic")) real();
}
void Mix_ResumeMusic(void) {
    if (auto real = mixer<&Mix_ResumeMusic>("Mix_ResumeMusic")) real();
}
int Mix_Playing(int channel) {
    auto real = mixer<&Mix_Playing>("Mix_Playing");
    return real ? real(channel) : 0;
}
int Mix_PlayingMusic(void) {
    auto real = mixer<&Mix_PlayingMusic>("Mix_PlayingMusic");
    return real ? real() : 0;
}
