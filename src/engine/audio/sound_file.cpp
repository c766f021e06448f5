// Finds a sound file, and reads how long it plays without decoding it: the WAV header's
// data size over its byte rate, or the MPEG audio frames of an MP3 counted one by one.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/sound_file.h"

namespace engine {

namespace {

std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

double wavSeconds(const std::vector<unsigned char>& f) {
    if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0) return -1;
    std::uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= f.size();) {
        const std::uint32_t size = le32(&f[at + 4]);
        if (std::memcmp(&f[at], "fmt ", 4) == 0 && size >= 12 && at + 20 <= f.size()) byteRate = le32(&f[at + 16]);
        if (std::memcmp(&f[at], "data", 4) == 0) {
            if (byteRate == 0) return -1;
            // A header written before the data was complete may claim more than there is.
            const std::uint64_t have = std::min<std::uint64_t>(size, f.size() - (at + 8));
            return static_cast<double>(have) / byteRate;
        }
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return -1;
}

// MPEG-1/2/2.5 layer III, the only layer our sounds use.
double mp3Seconds(const std::vector<unsigned char>& f) {
    static const int kRate1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRate2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int kHz[] = {44100, 48000, 32000, 0};
    size_t at = 0;
    if (f.size() >= 10 && std::memcmp(f.data(), "ID3", 3) == 0) {
        const size_t tag = (f[6] & 0x7f) << 21 | (f[7] & 0x7f) << 14 | (f[8] & 0x7f) << 7 | (f[9] & 0x7f);
        at = 10 + tag + ((f[5] & 0x10) ? 10 : 0);
    }
    const size_t start = at;
    double seconds = 0;
    long frames = 0;
    while (at + 4 <= f.size()) {
        const unsigned char* h = &f[at];
        if (std::memcmp(h, "TAG", 3) == 0) break;  // ID3v1 at the end
        const int version = (h[1] >> 3) & 3;       // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int layer = (h[1] >> 1) & 3;         // 1: layer III
        const int rateIndex = h[2] >> 4, hzIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer != 1 || kHz[hzIndex] == 0 ||
            (version == 3 ? kRate1 : kRate2)[rateIndex] == 0) {
            if (frames > 0 || at > start + 65536) break;  // trailing garbage, or no frames at all
            ++at;                                         // look for the first frame
            continue;
        }
        const int hz = kHz[hzIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        const int kbps = (version == 3 ? kRate1 : kRate2)[rateIndex];
        const int samples = version == 3 ? 1152 : 576;
        const size_t length = static_cast<size_t>(samples / 8 * kbps * 1000 / hz + padding);
        // The encoder's info frame ("Xing"/"Info") carries no sound.
        const size_t probe = std::min(f.size(), at + 48);
        bool info = false;
        for (size_t i = at + 4; frames == 0 && i + 4 <= probe; ++i)
            if (std::memcmp(&f[i], "Xing", 4) == 0 || std::memcmp(&f[i], "Info", 4) == 0) info = true;
        if (!info) seconds += static_cast<double>(samples) / hz;
        ++frames;
        at += std::max<size_t>(length, 4);
    }
    return frames > 0 ? seconds : -1;
}

} // namespace

std::string soundFilePath(const std::string& resourceDir, const std::string& path, std::set<std::string>& reported) {
    if (path.empty()) return {};
    std::string full = path.front() == '/' ? path : resourceDir + "/" + path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        if (reported.insert(path).second) std::fprintf(stderr, "tarvik: missing sound %s\n", path.c_str());
        return {};
    }
    return full;
}

double soundFileSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    // One read of the whole file: a race loads a dozen sounds and its music, and reading
    // them a character at a time cost more than the rest of the scene's sounds.
    const std::streamoff size = in.tellg();
    if (size < 0) return -1;
    std::vector<unsigned char> f(static_cast<size_t>(size));
    in.seekg(0);
    if (!f.empty() && !in.read(reinterpret_cast<char*>(f.data()), size)) return -1;
    if (f.size() >= 12 && std::memcmp(f.data(), "RIFF", 4) == 0) return wavSeconds(f);
    std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".mp3" ? mp3Seconds(f) : -1;
}

} // namespace engine
