/*
 * Packs ARGB8888 pixels into the bytes of a ready picture and reads the header and block grid back
 * from such a file. The encoder scans the pixels once for the visible box and for opacity, then
 * fills one buffer in file order: header, box rows, grid. readyGridBytes sizes that buffer, the
 * length check and the grid read alike, so a change to the grid's size belongs there. On reading,
 * the header comes first, since the grid's place and size are worked out from it.
 */
#include "engine/render/ready_picture.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::vector<std::uint8_t> encodeReadyPicture(const std::uint32_t* pixels, int w, int h, int stride) {
    ReadyPictureHeader head;
    head.width = static_cast<std::uint32_t>(std::max(0, w));
    head.height = static_cast<std::uint32_t>(std::max(0, h));
    // The box starts inside out, so the first visible texel sets all four edges; x1 still at -1
    // afterwards means nothing shows, and the stored box stays 0 x 0.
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
    if (x1 >= 0) {
        head.boxX = static_cast<std::uint32_t>(x0);
        head.boxY = static_cast<std::uint32_t>(y0);
        head.boxW = static_cast<std::uint32_t>(x1 - x0 + 1);
        head.boxH = static_cast<std::uint32_t>(y1 - y0 + 1);
    }
    if (opaque) head.flags |= ReadyPictureHeader::kOpaque;
    // A grid only where it tells something: an opaque picture hides all it covers, and one
    // with nothing visible draws nothing.
    if (!opaque && x1 >= 0) head.flags |= ReadyPictureHeader::kBlockGrid;
    const std::size_t pixelBytes = static_cast<std::size_t>(head.boxW) * head.boxH * 4;
    // The flags must be final by here because readyGridBytes looks at them. The vector starts
    // zeroed, which lets the grid bits below be ORed in.
    std::vector<std::uint8_t> out(sizeof head + pixelBytes + readyGridBytes(head));
    std::memcpy(out.data(), &head, sizeof head);
    std::uint8_t* at = out.data() + sizeof head;
    for (std::uint32_t y = 0; y < head.boxH; ++y) {
        std::memcpy(at, pixels + static_cast<std::size_t>(head.boxY + y) * stride + head.boxX, head.boxW * 4u);
        at += head.boxW * 4u;
    }
    if (head.flags & ReadyPictureHeader::kBlockGrid) {
        constexpr int kB = ReadyPictureHeader::kGridBlock;
        const int across = (w + kB - 1) / kB, down = (h + kB - 1) / kB;
        std::vector<int> opaqueTexels(static_cast<std::size_t>(across) * down, 0);
        std::uint8_t* grid = at;
        // Outside the box every texel is transparent, so those grid bytes can stay 0.
        for (int y = y0; y <= y1; ++y) {
            const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
            const std::size_t blockRow = static_cast<std::size_t>(y / kB) * across;
            for (int x = x0; x <= x1; ++x) {
                const std::uint32_t a = row[x] >> 24;
                if (a == 0) continue;
                grid[blockRow + x / kB] |= 1;
                if (a == 255) ++opaqueTexels[blockRow + x / kB];
            }
        }
        for (int by = 0; by < down; ++by)
            for (int bx = 0; bx < across; ++bx) {
                // Blocks at the right and bottom edges are cut to the picture: at width 40 the
                // third block is min(40, 48) - 32 = 8 texels wide, so 8 x 16 = 128 opaque texels
                // fill it.
                const int bw = std::min(w, (bx + 1) * kB) - bx * kB, bh = std::min(h, (by + 1) * kB) - by * kB;
                const std::size_t i = static_cast<std::size_t>(by) * across + bx;
                if (opaqueTexels[i] == bw * bh) grid[i] |= 2;
            }
    }
    return out;
}

std::size_t readyGridBytes(const ReadyPictureHeader& header) {
    if (!(header.flags & ReadyPictureHeader::kBlockGrid)) return 0;
    constexpr std::size_t kB = ReadyPictureHeader::kGridBlock;
    return ((header.width + kB - 1) / kB) * ((header.height + kB - 1) / kB);
}

bool readReadyPictureGrid(std::FILE* file, const ReadyPictureHeader& header, std::vector<std::uint8_t>& grid) {
    const std::size_t bytes = readyGridBytes(header);
    if (bytes == 0) return false;
    const long at = static_cast<long>(sizeof header + static_cast<std::size_t>(header.boxW) * header.boxH * 4);
    grid.resize(bytes);
    // Read as one item, so a short read counts as failure; grid has been resized by then all the
    // same.
    return std::fseek(file, at, SEEK_SET) == 0 && std::fread(grid.data(), bytes, 1, file) == 1;
}

bool readReadyPictureHeader(std::FILE* file, long fileSize, ReadyPictureHeader& header, std::string& why) {
    if (std::fread(&header, sizeof header, 1, file) != 1 || header.magic != ReadyPictureHeader::kMagic) {
        why = "not a ready picture";
        return false;
    }
    // Widened to 64 bits so that the sums below cannot wrap: in 32 bits, box x 4294967295 plus
    // width 2 would come to 1 and pass.
    const std::uint64_t w = header.width, h = header.height;
    const std::uint64_t bx = header.boxX, by = header.boxY, bw = header.boxW, bh = header.boxH;
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || bx + bw > w || by + bh > h) {
        why = "sizes out of range";
        return false;
    }
    // A 40 x 20 picture with a 10 x 5 box and a grid must be exactly 32 + 200 + 3 x 2 = 238 bytes.
    if (static_cast<std::uint64_t>(fileSize) != sizeof header + bw * bh * 4 + readyGridBytes(header)) {
        why = "length does not match its sizes";
        return false;
    }
    return true;
}

} // namespace engine
