#include "engine/web/page_document.h"

#include <litehtml.h>
#include <litehtml/el_body.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <unordered_map>

#include "engine/web/url.h"

namespace engine {
namespace {

// Text is set between these sizes whatever the page asks: a font of 10,000 pixels would
// make textures of gigabytes.
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 72;
// A word longer than this many bytes is laid out in pieces, so that a line can break
// inside it and no piece is measured twice.
constexpr size_t kMaxPieceBytes = 16;

// The style every page starts from; the page's own CSS comes on top. `%` marks are
// filled in per view (body margin, link colour).
constexpr const char* kMasterCss = R"css(
html, body, div, p, address, article, aside, blockquote, center, dd, details, dl, dt, fieldset,
figcaption, figure, footer, form, h1, h2, h3, h4, h5, h6, header, hr, main, menu, nav, ol, pre,
section, summary, ul { display: block }
head, link, meta, script, style, title, template, noscript, area, base, param { display: none }
li { display: list-item }
table { display: table; border-spacing: 2px; border-collapse: separate }
caption { display: table-caption; text-align: center }
thead { display: table-header-group }
tbody { display: table-row-group }
tfoot { display: table-footer-group }
tr { display: table-row }
td, th { display: table-cell; padding: 1px; vertical-align: middle }
th { font-weight: bold; text-align: center }
col { display: table-column }
colgroup { display: table-column-group }
img { display: inline-block }
br { display: block }
p, dl, pre, figure, blockquote, ul, ol { margin-top: 0.5em; margin-bottom: 0.5em }
h1 { font-size: 1.75em; margin: 0.4em 0 }
h2 { font-size: 1.5em; margin: 0.4em 0 }
h3 { font-size: 1.25em; margin: 0.4em 0 }
h4 { font-size: 1.1em; margin: 0.4em 0 }
h5, h6 { font-size: 1em; margin: 0.4em 0 }
h1, h2, h3, h4, h5, h6, b, strong { font-weight: bold }
i, em, cite, var, address { font-style: italic }
u, ins { text-decoration: underline }
s, strike, del { text-decoration: line-through }
small { font-size: 0.85em }
big { font-size: 1.2em }
sub, sup { font-size: 0.8em }
center { text-align: center }
blockquote, dd { margin-left: 2em }
ul, ol, menu { padding-left: 1.6em }
ul, menu { list-style-type: disc }
ol { list-style-type: decimal }
pre, xmp, listing, plaintext { white-space: pre }
hr { border: 1px solid; margin: 0.5em 0 }
)css";

// The page's own colours are known only once it is laid out, so text and links start in
// two marker colours that become the view's (paper or scene) colours afterwards. A page
// that writes these very colours itself gets the view's: one unit of blue apart.
// Until then they are held as colours of no real alpha.
constexpr Color kTextMarker{0, 0, 0, -1};
constexpr Color kLinkMarker{0, 0, 0, -2};

Color fromWeb(const litehtml::web_color& c) {
    if (c.red == 1 && c.green == 2 && c.alpha == 255 && (c.blue == 3 || c.blue == 4)) return c.blue == 3 ? kTextMarker : kLinkMarker;
    return Color::rgb255(c.red, c.green, c.blue, c.alpha);
}

// Only plain colour names and "#hex" go from an HTML attribute into CSS.
bool isColourWord(const std::string& v) {
    return !v.empty() && v.size() <= 32 &&
           std::all_of(v.begin(), v.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '#'; });
}

// <body bgcolor text link>: old pages colour themselves by attributes; they become CSS.
class PageBody : public litehtml::el_body {
public:
    using litehtml::el_body::el_body;
    void parse_attributes() override {
        auto attr = [this](const char* name) {
            const char* v = get_attr(name);
            std::string s = v ? v : "";
            return isColourWord(s) ? s : std::string{};
        };
        if (auto v = attr("bgcolor"); !v.empty()) m_style.add_property("background-color", v.c_str(), nullptr, false, this);
        if (auto v = attr("text"); !v.empty()) m_style.add_property("color", v.c_str(), nullptr, false, this);
        if (auto v = attr("link"); !v.empty()) {
            if (auto doc = get_document()) doc->add_stylesheet(("a { color: " + v + " }").c_str(), nullptr, nullptr);
        }
        litehtml::el_body::parse_attributes();
    }
};

bool isSpaceChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::int64_t placeKey(int x, int y) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(y); }

} // namespace

class PageDocument::Container final : public litehtml::document_container {
public:
    Container(PageStyle style, PageMeasure measure, StyleSheetLoader loader)
        : style_(std::move(style)), measure_(std::move(measure)), loader_(std::move(loader)) {}

    void read(std::string_view html) {
        std::string master = kMasterCss;
        width_ = std::max(1, style_.viewWidth);
        height_ = std::max(1, style_.viewHeight);
        const int margin = std::max(0, style_.margin);
        master +=
            "body { margin: " + std::to_string(margin) + "px; color: rgb(1,2,3) }\na { color: rgb(1,2,4); text-decoration: underline }\n";
        // A picture larger than the view is shrunk to fit it (in its shape: see draw_background).
        master += "img { max-width: 100%; max-height: " + std::to_string(std::max(1, height_ - 2 * margin)) + "px }\n";
        context_.load_master_stylesheet(master.c_str());
        // litehtml throws on some broken style text (an "@media (" with nothing after it),
        // and the page's CSS may make tables of any element, nested deeper than the markup
        // may (whose time grows about 45 times a level): such a page is read again
        // without any style of its own, and failing that shows nothing.
        if (parse(html, style_.bounds) && tableDepth() <= style_.bounds.maxTableDepth) return;
        MarkupBounds noStyle = style_.bounds;
        noStyle.pageStyle = false;
        noStyle.maxStyleBytes = 0;
        loader_ = nullptr;
        if (!parse(html, noStyle)) doc_.reset();
    }

    // How many tables the page holds inside each other, as litehtml will lay them out
    // (a table made by CSS, or an anonymous one around a lone cell, counts too). One walk.
    size_t tableDepth() const {
        if (!doc_) return 0;
        size_t deepest = 0;
        std::vector<std::pair<litehtml::element::ptr, size_t>> stack{{doc_->root(), 0}};
        while (!stack.empty()) {
            auto [el, depth] = stack.back();
            stack.pop_back();
            if (!el) continue;
            const auto display = el->get_display();
            if (display == litehtml::display_table || display == litehtml::display_inline_table) ++depth;
            deepest = std::max(deepest, depth);
            for (size_t i = 0; i < el->get_children_count(); ++i) stack.emplace_back(el->get_child(static_cast<int>(i)), depth);
        }
        return deepest;
    }

    PageLayout layout(int width, int height) {
        out_ = {};
        const bool resized = std::max(1, width) != width_ || std::max(1, height) != height_;
        width_ = std::max(1, width);
        height_ = std::max(1, height);
        if (!doc_) return std::move(out_);
        try {
            if (resized) doc_->media_changed();
            doc_->render(width_);
            findLinks();
            const litehtml::position clip(0, 0, doc_->width(), doc_->height());
            doc_->draw(0, 0, 0, &clip);
            out_.height = std::max(0, doc_->height());
        } catch (const std::exception&) {
            return {};  // litehtml gave up on the page: nothing of it is shown
        }
        const bool overScene = style_.seeThrough && !out_.background;
        const Color text = overScene ? style_.textOverScene : style_.text;
        const Color link = overScene ? style_.linkOverScene : style_.link;
        auto settle = [&](Color& c) {
            if (c.a == kTextMarker.a) c = text;
            else if (c.a == kLinkMarker.a) c = link;
        };
        for (auto& t : out_.texts) settle(t.color);
        for (auto& r : out_.rects) settle(r.color);
        return std::move(out_);
    }

    std::vector<std::string> pictures;
    std::vector<litehtml::size> pictureSizes;
    std::string title;

    // --- litehtml::document_container ---
    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int, litehtml::font_style, unsigned int decoration,
                                   litehtml::font_metrics* fm) override {
        Font f;
        f.size = std::clamp(size, kMinFontSize, kMaxFontSize);
        f.underline = (decoration & litehtml::font_decoration_underline) != 0;
        f.lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0;
        f.height = std::max(1, measure_.lineHeight ? measure_.lineHeight(f.size) : f.size * 6 / 5);
        f.spaceWidth = std::max(1, width(" ", f));
        if (fm) {
            fm->height = f.height;
            fm->ascent = f.height * 4 / 5;
            fm->descent = f.height - fm->ascent;
            fm->x_height = f.size / 2;
            fm->draw_spaces = f.underline || f.lineThrough;  // the line goes on under the blanks
        }
        fonts_.push_back(std::move(f));
        return fonts_.size();
    }
    void delete_font(litehtml::uint_ptr) override {}
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
        Font* f = fontOf(font);
        if (!f || !text) return 0;
        auto [it, added] = f->widths.try_emplace(text, 0);
        if (added) it->second = width(text, *f);
        return it->second;
    }
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font, litehtml::web_color color,
                   const litehtml::position& pos) override {
        Font* f = fontOf(font);
        if (!f || !text || !*text) return;
        const int link = linkAt(pos.x, pos.y);
        const Color c = fromWeb(color);
        const bool blank = std::all_of(text, text + std::char_traits<char>::length(text), isSpaceChar);
        // Words of one run (same line, font, colour and link) become one piece of text.
        if (!out_.texts.empty()) {
            PlacedText& last = out_.texts.back();
            const double gap = pos.x - (last.x + last.w);
            const bool sameRun = last.y == pos.y && last.h == pos.height && last.fontSize == f->size && last.link == link &&
                                 last.underline == f->underline && sameColour(last.color, c) && gap > -1 && gap <= f->spaceWidth + 2;
            if (sameRun) {
                if (gap >= 1 && !blank && (last.text.empty() || last.text.back() != ' ')) last.text += ' ';
                last.text += blank ? std::string(" ") : std::string(text);
                last.w = static_cast<double>(pos.x) + pos.width - last.x;
                return;
            }
        }
        if (blank && !f->underline && !f->lineThrough) return;
        PlacedText t;
        t.text = blank ? " " : text;
        t.x = pos.x;
        t.y = pos.y;
        t.w = pos.width;
        t.h = pos.height;
        t.fontSize = f->size;
        t.color = c;
        t.underline = f->underline;
        t.link = link;
        out_.texts.push_back(std::move(t));
    }
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return std::clamp(style_.fontSize, kMinFontSize, kMaxFontSize); }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        const Color c = fromWeb(marker.color);
        const auto& p = marker.pos;
        if (marker.marker_type == litehtml::list_style_type_none || p.width <= 0 || p.height <= 0) return;
        if (marker.marker_type == litehtml::list_style_type_disc || marker.marker_type == litehtml::list_style_type_circle ||
            marker.marker_type == litehtml::list_style_type_square || !fontOf(marker.font)) {
            out_.rects.push_back(
                {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.width), static_cast<double>(p.height), c});
            return;
        }
        // Numbered lists: the number stands before the item.
        const Font& f = *fontOf(marker.font);
        PlacedText t;
        t.text = std::to_string(marker.index) + ".";
        t.w = width(t.text, f);
        t.h = f.height;
        t.x = std::max(0.0, static_cast<double>(p.x) + p.width - t.w);
        t.y = static_cast<double>(p.y) + p.height / 2 - f.height / 2;
        t.fontSize = f.size;
        t.color = c;
        out_.texts.push_back(std::move(t));
    }
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) override {
        if (!src || !*src || pictureIndex(src) >= 0 || pictures.size() >= style_.maxPictures) return;
        pictures.emplace_back(src);
        pictureSizes.emplace_back();
    }
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override {
        const int i = src ? pictureIndex(src) : -1;
        sz = i >= 0 ? pictureSizes[static_cast<size_t>(i)] : litehtml::size{};
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        if (bg.is_root) {
            if (bg.color.alpha > 0) out_.background = fromWeb(bg.color);
        } else if (bg.color.alpha > 0 && bg.clip_box.width > 0 && bg.clip_box.height > 0) {
            const auto& b = bg.clip_box;
            out_.rects.push_back({static_cast<double>(b.x), static_cast<double>(b.y), static_cast<double>(b.width),
                                  static_cast<double>(b.height), fromWeb(bg.color)});
        }
        if (bg.image.empty()) return;
        const int i = pictureIndex(bg.image);
        if (i < 0 || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
        const auto& sizeKnown = pictureSizes[static_cast<size_t>(i)];
        if (sizeKnown.width <= 0 || sizeKnown.height <= 0) return;
        // litehtml keeps a written width or height when max-width or max-height shrinks the
        // other; the picture keeps its own shape, as large as fits the box, in its middle.
        const double boxW = bg.image_size.width, boxH = bg.image_size.height;
        const double scale = std::min(boxW / sizeKnown.width, boxH / sizeKnown.height);
        PlacedImage img;
        img.item = static_cast<size_t>(i);
        img.w = std::max(1.0, std::round(sizeKnown.width * scale));
        img.h = std::max(1.0, std::round(sizeKnown.height * scale));
        img.x = bg.origin_box.x + std::floor((boxW - img.w) / 2);
        img.y = bg.origin_box.y + std::floor((boxH - img.h) / 2);
        img.link = linkAt(bg.border_box.x, bg.border_box.y);
        out_.images.push_back(img);
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p, bool) override {
        // In doubles: a page may ask for borders and boxes at the ends of an int.
        auto side = [this](const litehtml::border& s, double x, double y, double w, double h) {
            if (s.width <= 0 || w <= 0 || h <= 0 || s.color.alpha == 0) return;
            if (s.style == litehtml::border_style_none || s.style == litehtml::border_style_hidden) return;
            out_.rects.push_back({x, y, w, h, fromWeb(s.color)});
        };
        const double x = p.x, y = p.y, w = p.width, h = p.height;
        side(b.top, x, y, w, b.top.width);
        side(b.bottom, x, y + h - b.bottom.width, w, b.bottom.width);
        side(b.left, x, y, b.left.width, h);
        side(b.right, x + w - b.right.width, y, b.right.width, h);
    }
    void set_caption(const litehtml::tchar_t* caption) override { title = caption ? caption : ""; }
    void set_base_url(const litehtml::tchar_t*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    // Taps are followed by the web view from the link areas, through its URL filter.
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        bool wordStart = true;
        for (char& c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (tt == litehtml::text_transform_uppercase || (tt == litehtml::text_transform_capitalize && wordStart))
                c = static_cast<char>(std::toupper(u));
            else if (tt == litehtml::text_transform_lowercase) c = static_cast<char>(std::tolower(u));
            wordStart = isSpaceChar(c);
        }
    }
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override {
        text.clear();
        if (!loader_ || sheets_ >= style_.maxStyleSheets || styleLeft_ == 0) return;
        ++sheets_;
        // litehtml hands over `@import "x.css"` with its quotes (and url(x.css) without).
        std::string href = url;
        if (href.size() >= 2 && (href.front() == '"' || href.front() == '\'') && href.back() == href.front())
            href = href.substr(1, href.size() - 2);
        const std::string sheet = loader_(href, baseurl);
        text = std::string(cutUtf8(sheet, styleLeft_));
        styleLeft_ -= text.size();
    }
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override { client = {0, 0, width_, height_}; }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>& doc) override {
        if (tag && std::char_traits<char>::compare(tag, "body", 5) == 0) return std::make_shared<PageBody>(doc);
        return nullptr;
    }
    void get_media_features(litehtml::media_features& m) const override {
        m.type = litehtml::media_type_screen;
        m.width = m.device_width = width_;
        m.height = m.device_height = height_;
        m.color = 8;
        m.monochrome = 0;
        m.color_index = 256;
        m.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture.clear();
    }
    // Words split at blanks as usual, and a word longer than a piece into pieces (at a
    // character's start), so that a 40,000-character word wraps like a line of short ones.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& onWord,
                    const std::function<void(const litehtml::tchar_t*)>& onSpace) override {
        std::string word;
        for (const char* p = text;; ++p) {
            const char c = *p;
            if (c == '\0' || isSpaceChar(c)) {
                if (!word.empty()) onWord(word.c_str());
                word.clear();
                if (c == '\0') break;
                const char blank[2] = {c, '\0'};
                onSpace(blank);
                continue;
            }
            const bool charStart = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            if (charStart && word.size() >= kMaxPieceBytes) {
                onWord(word.c_str());
                word.clear();
            }
            word += c;
        }
    }

private:
    struct Font {
        int size = 16, height = 19, spaceWidth = 4;
        bool underline = false, lineThrough = false;
        std::unordered_map<std::string, int> widths;
    };

    Font* fontOf(litehtml::uint_ptr id) { return id >= 1 && id <= fonts_.size() ? &fonts_[id - 1] : nullptr; }
    int width(const std::string& text, const Font& f) const {
        if (measure_.textWidth) return std::max(0, measure_.textWidth(text, f.size));
        return static_cast<int>(text.size()) * f.size * 3 / 5;
    }
    static bool sameColour(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

    int pictureIndex(const std::string& src) const {
        auto it = std::find(pictures.begin(), pictures.end(), src);  // a dozen at most
        return it == pictures.end() ? -1 : static_cast<int>(it - pictures.begin());
    }

    int linkAt(int x, int y) const {
        auto it = linkOfPlace_.find(placeKey(x, y));
        return it == linkOfPlace_.end() ? -1 : it->second;
    }

    // Every link with an address gets the areas of what it holds, one box per line, and
    // the places of its words and pictures, by which drawing knows them. One walk over the
    // elements; an element inside two links belongs to the inner one.
    void findLinks() {
        linkOfPlace_.clear();
        struct Step {
            litehtml::element::ptr el;
            int link;
        };
        std::vector<Step> stack{{doc_->root(), -1}};
        while (!stack.empty()) {
            auto [el, link] = stack.back();
            stack.pop_back();
            if (!el) continue;
            const char* tag = el->get_tagName();
            if (tag && std::char_traits<char>::compare(tag, "a", 2) == 0) {
                const char* href = el->get_attr("href");
                if (href && *href) {
                    out_.links.push_back({href, {}});
                    link = static_cast<int>(out_.links.size()) - 1;
                }
            }
            const size_t n = el->get_children_count();
            if (n == 0 && link >= 0 && el->is_visible()) {
                const litehtml::position p = el->get_placement();
                if (p.width > 0 && p.height > 0) {
                    linkOfPlace_[placeKey(p.x, p.y)] = link;
                    auto& boxes = out_.links[static_cast<size_t>(link)].boxes;
                    const Bounds b{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.x) + p.width,
                                   static_cast<double>(p.y) + p.height};
                    if (!boxes.empty() && boxes.back().yMin == b.yMin && boxes.back().yMax == b.yMax && b.xMin >= boxes.back().xMin &&
                        b.xMin <= boxes.back().xMax + 1)
                        boxes.back().xMax = std::max(boxes.back().xMax, b.xMax);
                    else boxes.push_back(b);
                }
            }
            for (size_t i = n; i-- > 0;) stack.push_back({el->get_child(static_cast<int>(i)), link});
        }
    }

    bool parse(std::string_view html, const MarkupBounds& bounds) {
        pictures.clear();
        pictureSizes.clear();
        sheets_ = 0;
        size_t styleBytes = 0;
        const std::string markup = boundMarkup(html, bounds, &styleBytes);
        styleLeft_ = bounds.maxStyleBytes - std::min(bounds.maxStyleBytes, styleBytes);
        try {
            doc_ = litehtml::document::createFromString(markup.c_str(), this, &context_);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    PageStyle style_;
    PageMeasure measure_;
    StyleSheetLoader loader_;
    litehtml::context context_;
    litehtml::document::ptr doc_;
    std::vector<Font> fonts_;
    size_t sheets_ = 0, styleLeft_ = 0;
    int width_ = 1, height_ = 1;
    std::unordered_map<std::int64_t, int> linkOfPlace_;
    PageLayout out_;
};

PageDocument::PageDocument(std::string_view html, PageStyle style, PageMeasure measure, StyleSheetLoader loadStyleSheet)
    : container_(std::make_unique<Container>(std::move(style), std::move(measure), std::move(loadStyleSheet))) {
    container_->read(html);
}

std::unique_ptr<PageDocument> PageDocument::plainText(std::string_view text, PageStyle style, PageMeasure measure) {
    std::string html = "<html><body><div style=\"white-space: pre-wrap\">";
    for (char c : cutUtf8(text, style.bounds.maxBytes)) {
        if (c == '<') html += "&lt;";
        else if (c == '>') html += "&gt;";
        else if (c == '&') html += "&amp;";
        else html += c;
    }
    html += "</div></body></html>";
    style.bounds.maxBytes = html.size();  // the text was cut before its characters were escaped
    return std::make_unique<PageDocument>(html, std::move(style), std::move(measure));
}

PageDocument::~PageDocument() = default;

const std::vector<std::string>& PageDocument::pictures() const { return container_->pictures; }

void PageDocument::setPictureSize(size_t index, int width, int height) {
    if (index >= container_->pictureSizes.size()) return;
    container_->pictureSizes[index].width = std::max(0, width);
    container_->pictureSizes[index].height = std::max(0, height);
}

const std::string& PageDocument::title() const { return container_->title; }

PageLayout PageDocument::layout(int width, int height) { return container_->layout(width, height); }

} // namespace engine
