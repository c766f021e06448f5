#pragma once
// The size of a picture read from its header alone, before anything is decoded: a page
// may send a small file that decodes to gigabytes (a 100 KB PNG of 30000 x 30000), so
// the web views check width, height and the bytes they would take first.
#include <optional>
#include <string_view>

namespace engine {

struct PictureSize {
    int width = 0, height = 0;
    /// Bytes of the decoded picture at four bytes a pixel.
    double decodedBytes() const { return 4.0 * width * height; }
};

/// Width and height of a PNG, JPEG or GIF from its first bytes; nothing for any other
/// format or a header that is cut short or damaged.
std::optional<PictureSize> readPictureSize(std::string_view bytes);

} // namespace engine
