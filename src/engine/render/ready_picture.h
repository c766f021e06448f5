#pragma once
// A picture ready to draw: the file the asset generator writes beside every PNG and JPEG
// ("menu.png" gets "menu.png.px"), holding exactly the pixels SDL_image decodes from it,
// converted to the renderer's ARGB8888 layout, uncompressed. Loading is one read into
// the texture's memory instead of inflating and unfiltering a PNG (several ms for a
// full-screen picture).
//
// Only the smallest box holding every texel that is not fully transparent is stored,
// with its place in the whole picture: full-screen overlays that are mostly empty load
// and draw a fraction of their area. Drawing a fully transparent texel changes nothing,
// so the picture on screen is the same.
//
// Layout, little-endian 32-bit words: "TPX1", width, height, box x, y, w, h, flags
// (bit 0: every texel opaque; bit 1: a block grid follows), then box w x h pixels, row by
// row, no padding. Then, where bit 1 is set, the block grid: one byte per 16 x 16 texels
// of the whole picture, ceil(width / 16) bytes a row, ceil(height / 16) rows; bit 0 of a
// byte says some texel of the block shows, bit 1 that every one of its texels (within the
// picture) is opaque. The renderer decides what opaque pictures hide and what a partial
// redraw may skip from the grid, so it need not read and scan a picture to know.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

struct ReadyPictureHeader {
    static constexpr std::uint32_t kMagic = 0x31585054;  // "TPX1" read as a little-endian word
    static constexpr std::uint32_t kOpaque = 1;
    static constexpr std::uint32_t kBlockGrid = 2;
    static constexpr int kGridBlock = 16;  // texels per side of a block of the grid
    std::uint32_t magic = kMagic;
    std::uint32_t width = 0, height = 0;
    std::uint32_t boxX = 0, boxY = 0, boxW = 0, boxH = 0;
    std::uint32_t flags = 0;
};
static_assert(sizeof(ReadyPictureHeader) == 32);

/// The suffix added to a picture's path for its ready file.
inline constexpr const char* kReadyPictureSuffix = ".px";

/// The file for `w` x `h` ARGB8888 pixels (straight alpha) of `stride` pixels a row.
std::vector<std::uint8_t> encodeReadyPicture(const std::uint32_t* pixels, int w, int h, int stride);

/// Bytes of the block grid that follows the pixels (0 when the file carries none).
std::size_t readyGridBytes(const ReadyPictureHeader& header);

/// Reads and checks the header; false (with the reason) for a file that is not one or
/// whose sizes do not add up to its length.
bool readReadyPictureHeader(std::FILE* file, long fileSize, ReadyPictureHeader& header, std::string& why);

/// Reads the block grid of a file whose header was read and checked; false when it
/// carries none or it cannot be read.
bool readReadyPictureGrid(std::FILE* file, const ReadyPictureHeader& header, std::vector<std::uint8_t>& grid);

} // namespace engine
