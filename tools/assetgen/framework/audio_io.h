// Sound files: 16-bit PCM WAV for effects, MP3 (libmp3lame) for music streams.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/sound.h"

namespace assetgen {

/// A RIFF/WAVE file of 16-bit little-endian PCM; samples are clipped to [-1, 1].
std::vector<uint8_t> encodeWav(const Pcm& pcm);

/// A constant-bitrate MP3. The LAME tag frame (encoder delay and padding) is
/// written back over the first frame, so decoders know the true length: without
/// it SDL_mixer decodes a loop as a few milliseconds of sound.
std::vector<uint8_t> encodeMp3(const Pcm& pcm, int kbps = 128);

}  // namespace assetgen
