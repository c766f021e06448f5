/*
 * Finds a picture's width and height in its leading bytes without decoding it. The signature picks
 * one of three readers, and each checks that enough bytes are there before it reads at an offset.
 * All of them pass their two numbers through one range check, so a result has both sides between 1
 * and the largest int.
 */
#include "engine/web/picture_header.h"

#include <cstdint>

namespace engine {
namespace {

// Most significant byte first: 01 2C gives 300. The caller must have checked that `at + n` lies
// within `b`.
std::uint32_t bigEndian(std::string_view b, size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

std::optional<PictureSize> checked(std::uint32_t w, std::uint32_t h) {
    // Above 0x7fffffff the cast to int below would turn the size negative.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PictureSize> png(std::string_view b) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return checked(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
}

std::optional<PictureSize> gif(std::string_view b) {
    if (b.size() < 10) return std::nullopt;
    auto little = [&](size_t at) {
        // GIF stores the low byte first: 2C 01 gives 300.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
    };
    return checked(little(6), little(8));
}

std::optional<PictureSize> jpeg(std::string_view b) {
    // Walk the markers to the first start-of-frame, which carries the size.
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[i + 1]);
        if (marker == 0xFF) {
            ++i;
            continue;
        }  // fill byte
        // These markers stand alone with no length field, so only their own two bytes are skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        const size_t length = bigEndian(b, i + 2, 2);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the frame range but are not frame headers.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > b.size()) return std::nullopt;
            // Height comes before width here, after the marker, the length and one precision byte.
            return checked(bigEndian(b, i + 7, 2), bigEndian(b, i + 5, 2));
        }
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        i += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<PictureSize> readPictureSize(std::string_view bytes) {
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return png(bytes);
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a") return gif(bytes);
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
        return jpeg(bytes);
    return std::nullopt;
}

} // namespace engine
