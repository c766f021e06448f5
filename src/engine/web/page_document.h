#pragma once
// A web page read by gumbo and laid out by litehtml (HTML with its CSS) in a web view's
// rectangle, drawn into a list of placed pieces: words, pictures, filled rectangles
// (backgrounds, borders, list markers) and link areas, in page pixels. The markup is
// bounded first (page_markup), and a word too long for any line is cut into pieces, so
// the time a page takes grows with its length and no faster.
//
// Reading happens in two steps because pictures come from the network: the document
// names the pictures it wants; the caller loads those it may and gives their sizes; then
// the page is laid out.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/geometry.h"
#include "engine/web/page_markup.h"
#include "engine/non_copyable.h"

namespace engine {

struct PageMeasure {
    /// Width of `text` set at `fontSize`, in pixels.
    std::function<int(const std::string& text, int fontSize)> textWidth;
    /// Height of one line of text at `fontSize`.
    std::function<int(int fontSize)> lineHeight;
};

struct PageStyle {
    int fontSize = 16;             ///< body text
    int margin = 8;                ///< blank margin of the body on every side
    /// The view's size: media queries are answered, and pictures shrunk to fit, for it.
    int viewWidth = 320, viewHeight = 480;
    Color text{0, 0, 0, 1};        ///< until the page says otherwise
    Color link{0, 0, 1, 1};
    /// A view without a background of its own: a page that paints none gets these
    /// colours instead, to stand on the scene behind it.
    bool seeThrough = false;
    Color textOverScene{1, 1, 1, 1};
    Color linkOverScene{0.6, 0.75, 1, 1};
    size_t maxPictures = 12;       ///< pictures beyond this many are not asked for
    size_t maxStyleSheets = 4;     ///< linked style sheets fetched at most
    MarkupBounds bounds;
};

struct PlacedText {
    std::string text;
    double x = 0, y = 0, w = 0, h = 0;  ///< top-left corner and size, in the page
    int fontSize = 16;
    Color color;
    bool underline = false;
    int link = -1;                      ///< index into PageLayout::links, -1 for plain text
};

struct PlacedImage {
    size_t item = 0;                    ///< index into PageDocument::pictures()
    double x = 0, y = 0, w = 0, h = 0;  ///< in the picture's own shape, inside the box the page gave it
    int link = -1;
};

struct PlacedRect {
    double x = 0, y = 0, w = 0, h = 0;
    Color color;
};

struct PlacedLink {
    std::string href;                   ///< as written on the page
    std::vector<Bounds> boxes;          ///< where it can be touched, in the page
};

struct PageLayout {
    std::vector<PlacedRect> rects;      ///< drawn first, in this order
    std::vector<PlacedImage> images;
    std::vector<PlacedText> texts;
    std::vector<PlacedLink> links;
    std::optional<Color> background;    ///< the colour the page paints behind everything
    double height = 0;                  ///< of the whole page
};

class PageDocument : engine::NonCopyable {
public:
    /// Fetches a linked style sheet: `href` as written, `base` the address it is relative
    /// to (empty: the page's), set to the sheet's own address for the sheets it imports.
    /// Empty when it cannot be had.
    using StyleSheetLoader = std::function<std::string(const std::string& href, std::string& base)>;

    /// Reads `html` (bounded first). Never fails: broken markup gives what could be read.
    PageDocument(std::string_view html, PageStyle style, PageMeasure measure, StyleSheetLoader loadStyleSheet = {});
    /// A page of plain text: its lines as they are, wrapped at the width.
    static std::unique_ptr<PageDocument> plainText(std::string_view text, PageStyle style, PageMeasure measure);
    ~PageDocument();

    /// The pictures the page shows (images and CSS backgrounds), as written, in the order
    /// the page names them, each once, at most PageStyle::maxPictures.
    const std::vector<std::string>& pictures() const;
    /// The natural size of picture `index`; a picture never given one takes no place.
    void setPictureSize(size_t index, int width, int height);
    /// The page's <title>.
    const std::string& title() const;

    /// Lays the page out in a view of `width` x `height` pixels (the style's view size
    /// when the page was read, normally).
    PageLayout layout(int width, int height);

private:
    class Container;
    std::unique_ptr<Container> container_;
};

} // namespace engine
