#pragma once
// Lays a page out in a web view's rectangle: words flow left to right and wrap at the
// width, pictures sit in the flow (shrunk to fit the rectangle), headings are larger,
// block ends start new lines. Pure arithmetic on the sizes the caller measures, so the
// same page always gives the same places. Each word (and each character of a word too
// long for a line) is measured once: the work grows with the page's length, no faster.
#include <functional>
#include <string>
#include <vector>

#include "engine/display/geometry.h"
#include "engine/web/html_page.h"

namespace engine {

struct LayoutBox {
    double width = 320, height = 480;  ///< the view's rectangle, content pixels
    double padding = 8;                ///< blank margin on every side
    int fontSize = 16;                 ///< body text; headings are larger
    /// Text laid out at most; what follows is left out. Bounds the work a page can ask
    /// for (a million short words), whatever the rectangle.
    size_t maxTextBytes = 64 * 1024;
};

struct LayoutMeasure {
    /// Width of `text` set at `fontSize`.
    std::function<double(const std::string& text, int fontSize)> textWidth;
    /// Height of one line of text at `fontSize`.
    std::function<double(int fontSize)> lineHeight;
    /// Natural size of the picture of page item `index`; {0, 0} when it could not be loaded.
    std::function<Point(size_t index)> imageSize;
};

struct PlacedText {
    std::string text;
    double x = 0, y = 0, w = 0, h = 0;  ///< top-left corner and size, in the page
    int fontSize = 16;
    int link = -1;                      ///< index into PageLayout::links, -1 for plain text
};

struct PlacedImage {
    size_t item = 0;                    ///< index of the picture among the page's items
    double x = 0, y = 0, w = 0, h = 0;
    int link = -1;
};

struct PlacedLink {
    std::string href;                   ///< as written on the page
    std::vector<Bounds> boxes;          ///< where it can be touched, in the page
};

struct PageLayout {
    std::vector<PlacedText> texts;
    std::vector<PlacedImage> images;
    std::vector<PlacedLink> links;
    double height = 0;                  ///< of the whole page, padding included
};

/// The font size of a heading level (0: body text).
int headingFontSize(int baseSize, int heading);

PageLayout layoutPage(const Page& page, const LayoutBox& box, const LayoutMeasure& measure);

} // namespace engine
