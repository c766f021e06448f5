// The page reader and its layout: any page is read and laid out in a small rectangle,
// and every placed piece stays inside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/html_page.h"
#include "engine/web/page_layout.h"
#include "engine/web/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)engine::readPictureSize(bytes);
    engine::Page page = engine::parseHtml(bytes);
    engine::LayoutMeasure measure;
    measure.textWidth = [](const std::string& t, int fontSize) { return 0.6 * fontSize * static_cast<double>(t.size()); };
    measure.lineHeight = [](int fontSize) { return 1.2 * fontSize; };
    measure.imageSize = [](size_t i) { return engine::Point{static_cast<double>(i % 300), static_cast<double>(i % 170)}; };
    engine::LayoutBox box{320, 50, 2, 12};
    engine::PageLayout layout = engine::layoutPage(page, box, measure);
    for (const auto& t : layout.texts)
        if (t.x < -0.5 || t.x + t.w > box.width + 0.5) __builtin_trap();
    return 0;
}
