/*
 * Packs a picture into one buffer, a header followed by the smallest box of visible texels, and
 * checks such a header on reading. The encoder scans every texel for the box and opacity, then
 * copies the box's rows without the stride's padding. The reader consumes just the header, so on
 * success the file stands at the first pixel.
 */
#include "engine/render/ready_picture.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::vector<std::uint8_t> encodeReadyPicture(const std::uint32_t* pixels, int w, int h, int stride) {
    ReadyPictureHeader head;
    head.width = static_cast<std::uint32_t>(std::max(0, w));
    head.height = static_cast<std::uint32_t>(std::max(0, h));
    // Starts inverted, so x1 stays -1 when no texel is visible and the box keeps its zero size.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    bool opaque = w > 0 && h > 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = row[x] >> 24;
            if (a != 255) opaque = false;
            if (a == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // Both ends are inclusive: visible columns 3 to 7 give boxX 3 and boxW 5.
    if (x1 >= 0) {
        head.boxX = static_cast<std::uint32_t>(x0);
        head.boxY = static_cast<std::uint32_t>(y0);
        head.boxW = static_cast<std::uint32_t>(x1 - x0 + 1);
        head.boxH = static_cast<std::uint32_t>(y1 - y0 + 1);
    }
    if (opaque) head.flags |= ReadyPictureHeader::kOpaque;
    std::vector<std::uint8_t> out(sizeof head + static_cast<std::size_t>(head.boxW) * head.boxH * 4);
    std::memcpy(out.data(), &head, sizeof head);
    std::uint8_t* at = out.data() + sizeof head;
    for (std::uint32_t y = 0; y < head.boxH; ++y) {
        std::memcpy(at, pixels + static_cast<std::size_t>(head.boxY + y) * stride + head.boxX, head.boxW * 4u);
        at += head.boxW * 4u;
    }
    return out;
}

bool readReadyPictureHeader(std::FILE* file, long fileSize, ReadyPictureHeader& header, std::string& why) {
    if (std::fread(&header, sizeof header, 1, file) != 1 || header.magic != ReadyPictureHeader::kMagic) {
        why = "not a ready picture";
        return false;
    }
    // Widened so the sums below cannot wrap: in 32 bits, 0xFFFFFFFF + 2 would give 1 and pass.
    const std::uint64_t w = header.width, h = header.height;
    const std::uint64_t bx = header.boxX, by = header.boxY, bw = header.boxW, bh = header.boxH;
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || bx + bw > w || by + bh > h) {
        why = "sizes out of range";
        return false;
    }
    if (static_cast<std::uint64_t>(fileSize) != sizeof header + bw * bh * 4) {
        why = "length does not match its sizes";
        return false;
    }
    return true;
}

} // namespace engine
