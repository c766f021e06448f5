/*
 * Turns float PCM into complete WAV and MP3 files held in memory; nothing here touches the disk.
 * The WAV path writes a 44-byte header and then the samples through the small byte helpers. The
 * MP3 path drives one LAME handle in a fixed order: settings, encoding in blocks, flush, tag
 * frame, close.
 */
#include "framework/audio_io.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace assetgen {
namespace {

// Shifts instead of copying memory, so the low byte comes first on any host: 0x1234 becomes 34 12.
// Bits above the lowest 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> encodeWav(const Pcm& pcm) {
  if (pcm.channels < 1 || pcm.rate < 1) throw std::invalid_argument("WAV needs channels and a rate");
  uint32_t dataBytes = static_cast<uint32_t>(pcm.data.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // Counts what follows this field: 36 more header bytes plus the samples. With 1000 samples
  // dataBytes is 2000, the field 2036 and the file 2044 bytes.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, static_cast<uint32_t>(pcm.channels));
  put32(out, static_cast<uint32_t>(pcm.rate));
  put32(out, static_cast<uint32_t>(pcm.rate * pcm.channels * 2));
  put16(out, static_cast<uint32_t>(pcm.channels * 2));
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (float v : pcm.data) {
    // Scaling by 32767 keeps +1.0 inside int16_t; 0.5 gives 16383.5, which rounds to 16384.
    long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(s))));
  }
  return out;
}

std::vector<uint8_t> encodeMp3(const Pcm& pcm, int kbps) {
  if (pcm.channels < 1 || pcm.channels > 2) throw std::invalid_argument("MP3 needs one or two channels");
  lame_t gf = lame_init();
  if (!gf) throw std::runtime_error("lame_init failed");
  lame_set_in_samplerate(gf, pcm.rate);
  lame_set_out_samplerate(gf, pcm.rate);
  lame_set_num_channels(gf, pcm.channels);
  lame_set_mode(gf, pcm.channels == 1 ? MONO : JOINT_STEREO);
  lame_set_VBR(gf, vbr_off);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 5);  // 2 is best, 7 fast; 5 costs about 0.6 s for a 32 s loop
  lame_set_bWriteVbrTag(gf, 1);
  // An automatic ID3v2 tag would come before the first frame, and the final memcpy to offset 0
  // would then overwrite it.
  lame_set_write_id3tag_automatic(gf, 0);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    throw std::runtime_error("lame_init_params failed");
  }
  std::vector<uint8_t> out;
  const size_t block = 8192;
  // LAME's worst case for a block, 1.25 * samples + 7200: here 17440 bytes.
  std::vector<unsigned char> buf(block * 5 / 4 + 7200);
  std::vector<float> left(block), right(block);
  size_t frames = pcm.frames();
  for (size_t start = 0; start < frames; start += block) {
    size_t n = std::min(block, frames - start);
    for (size_t i = 0; i < n; ++i) {
      left[i] = std::clamp(pcm.at(start + i, 0), -1.0f, 1.0f);
      right[i] = pcm.channels == 2 ? std::clamp(pcm.at(start + i, 1), -1.0f, 1.0f) : left[i];
    }
    int got = lame_encode_buffer_ieee_float(gf, left.data(), right.data(), static_cast<int>(n), buf.data(), static_cast<int>(buf.size()));
    if (got < 0) {
      lame_close(gf);
      throw std::runtime_error("lame_encode_buffer_ieee_float failed");
    }
    out.insert(out.end(), buf.begin(), buf.begin() + got);
  }
  // Drains the samples LAME still holds. It must come before the tag is fetched, since the tag
  // describes the finished stream.
  int got = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
  if (got > 0) out.insert(out.end(), buf.begin(), buf.begin() + got);
  // The stream began with a placeholder frame of the same size as the tag frame.
  unsigned char tag[2880];
  size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof(tag));
  lame_close(gf);
  if (tagSize == 0 || tagSize > out.size()) throw std::runtime_error("no LAME tag frame");
  std::memcpy(out.data(), tag, tagSize);
  return out;
}

}  // namespace assetgen
