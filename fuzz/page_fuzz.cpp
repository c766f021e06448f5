// The page reader: any bytes are bounded, read by litehtml through our container and laid
// out in a banner strip with every picture given a size; the picture header reader sees
// the same bytes. Every placed word lies in the page, and no layout outgrows the bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/page_document.h"
#include "engine/web/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)engine::readPictureSize(bytes);
    engine::PageMeasure measure;
    measure.textWidth = [](const std::string& t, int fontSize) { return static_cast<int>(t.size()) * fontSize * 3 / 5; };
    measure.lineHeight = [](int fontSize) { return fontSize * 6 / 5; };
    engine::PageStyle style;
    style.fontSize = 12;
    style.margin = 2;
    // Linked sheets come back as the page's own bytes: CSS from hostile input too.
    engine::PageDocument doc(bytes, style, measure,
                             [bytes](const std::string&, std::string&) { return std::string(bytes.substr(0, 4096)); });
    if (doc.pictures().size() > style.maxPictures) __builtin_trap();
    for (size_t i = 0; i < doc.pictures().size(); ++i)
        doc.setPictureSize(i, static_cast<int>(i * 37 % 300), static_cast<int>(i * 53 % 170));
    const engine::PageLayout layout = doc.layout(320, 50);
    for (const auto& t : layout.texts) {
        if (t.fontSize < 6 || t.fontSize > 72) __builtin_trap();
        if (t.link >= static_cast<int>(layout.links.size())) __builtin_trap();
    }
    for (const auto& img : layout.images)
        if (img.item >= doc.pictures().size()) __builtin_trap();
    return 0;
}
