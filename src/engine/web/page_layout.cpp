/*
 * Turns a page's items into placed words, pictures and link areas in one pass from top to bottom.
 * The entry function hands each item to a flow object, which gathers pieces on the current line
 * with positions relative to the left margin. Page coordinates are fixed only when the line ends,
 * since its height and centring depend on what stands on it. Finishing comes last: it places the
 * line still open and sets the page height.
 */
#include "engine/web/page_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

namespace engine {

int headingFontSize(int baseSize, int heading) {
    static const double factor[] = {1.0, 1.9, 1.55, 1.3, 1.15, 1.05, 1.0};
    return static_cast<int>(std::lround(baseSize * factor[std::clamp(heading, 0, 6)]));
}

namespace {

// Bytes in the first UTF-8 character at s[i].
size_t charLength(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The leading bits of the first byte tell the length: 0xE2 shifted right by 4 is 14, so 3
    // bytes. A stray continuation byte counts as 1, so callers always move forward, and the min
    // below keeps a character cut off at the end inside the string.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - i);
}

class Flow {
public:
    Flow(const LayoutBox& box, const LayoutMeasure& m, PageLayout& out) : box_(box), m_(m), out_(out), budget_(box.maxTextBytes) {
        avail_ = std::max(1.0, box.width - 2 * box.padding);
        y_ = box.padding;
    }

    void text(const PageItem& item, int link) {
        const int size = headingFontSize(box_.fontSize, item.heading);
        centred_ = centred_ || item.centred;
        size_t i = 0;
        const std::string& t = item.text;
        while (i < t.size()) {
            size_t sp = t.find(' ', i);
            std::string word = t.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            i = sp == std::string::npos ? t.size() : sp + 1;
            if (word.empty()) continue;
            if (word.size() > budget_) return;  // the rest of the page is left out
            budget_ -= word.size();
            addWord(word, size, link);
        }
    }

    void image(size_t index, const PageItem& item, int link) {
        Point natural = m_.imageSize(index);
        double w = item.width, h = item.height;
        // A single given side takes the other from the natural shape: width 100 on a 400 x 300
        // picture gives height 75. When the natural size is unknown the picture becomes a square.
        if (w <= 0 && h <= 0) { w = natural.x; h = natural.y; }
        else if (w <= 0) w = natural.y > 0 ? h * natural.x / natural.y : h;
        else if (h <= 0) h = natural.x > 0 ? w * natural.y / natural.x : w;
        if (w <= 0 || h <= 0) return;  // nothing to show
        // A picture never overflows the rectangle: it shrinks, keeping its shape.
        const double maxH = std::max(1.0, box_.height - 2 * box_.padding);
        // Capped at 1, so small pictures are not enlarged. A 608 x 400 picture with 304 x 464 to
        // fill gets 0.5 and becomes 304 x 200.
        const double k = std::min({1.0, avail_ / w, maxH / h});
        w *= k;
        h *= k;
        centred_ = centred_ || item.centred;
        if (lineWidth() > 0 && x_ + w > avail_ + 0.5) endLine();
        pieces_.push_back({Piece::Image, {}, 0, x_, w, h, link, index});
        x_ += w;
        lastBreak_ = false;
    }

    void lineBreak(bool paragraph) {
        if (pieces_.empty()) {
            // Two breaks in a row leave an empty line.
            if (lastBreak_) y_ += m_.lineHeight(box_.fontSize);
        } else {
            endLine();
            if (paragraph) y_ += std::round(m_.lineHeight(box_.fontSize) * 0.4);  // blocks stand apart a little
        }
        lastBreak_ = true;
        centred_ = false;
    }

    // An empty page still gets the top and bottom padding as its height.
    void finish() {
        if (!pieces_.empty()) endLine();
        out_.height = y_ + box_.padding;
    }

private:
    struct Piece {
        enum Kind { Text, Image } kind;
        std::string text;
        int fontSize;
        double x, w, h;
        int link;
        size_t item;
    };

    double lineWidth() const { return pieces_.empty() ? 0 : x_; }

    /// Width of `text` at `size`, measured once per text and size.
    double widthOf(const std::string& text, int size) {
        auto [it, added] = widths_.try_emplace({size, text}, 0.0);
        if (added) it->second = m_.textWidth(text, size);
        return it->second;
    }

    // Longer words are measured as the sum of their characters: a text as wide as
    // thousands of pixels is never set just to learn its width.
    static constexpr size_t kMeasuredWhole = 64;

    double charsWidth(std::string_view text, int size) {
        double w = 0;
        for (size_t i = 0; i < text.size();) {
            const size_t n = charLength(text, i);
            w += widthOf(std::string(text.substr(i, n)), size);
            i += n;
        }
        return w;
    }

    // Each pass places the word whole, ends the current line and tries again, or cuts off as much
    // as fills a line. An unchanged length means nothing has been cut yet; once cut, the rest goes
    // through cutting even when it is short.
    void addWord(const std::string& whole, int size, int link) {
        lastBreak_ = false;
        std::string_view word = whole;
        const double wordW = whole.size() <= kMeasuredWhole ? widthOf(whole, size) : charsWidth(whole, size);
        const double spaceW = widthOf(" ", size);
        for (;;) {
            Piece* last = pieces_.empty() ? nullptr : &pieces_.back();
            const bool joins = last && last->kind == Piece::Text && last->fontSize == size && last->link == link;
            // Widths add up: a word is never measured again as part of its line.
            const double startX = joins ? last->x : x_ + (last ? spaceW : 0);
            // A joined word extends the last piece: 40 wide plus a space of 4 and a word of 30
            // makes 74, with the start unchanged.
            const double w = joins ? last->w + spaceW + wordW : wordW;
            if (word.size() == whole.size() && startX + w <= avail_ + 0.5) {
                if (joins) {
                    last->text += ' ';
                    last->text += word;
                    last->w = w;
                } else {
                    pieces_.push_back({Piece::Text, std::string(word), size, startX, w, m_.lineHeight(size), link, 0});
                }
                x_ = startX + w;
                return;
            }
            if (!pieces_.empty()) {
                endLine();
                // The retry starts on an empty line, so a word that still does not fit falls
                // through to the cut and the loop cannot repeat forever.
                if (word.size() == whole.size()) continue;
            }
            // Too long for a line of its own: cut it where the line is full, measuring
            // each character once.
            double lineW = 0;
            size_t cut = 0;
            while (cut < word.size()) {
                const size_t n = charLength(word, cut);
                const double cw = widthOf(std::string(word.substr(cut, n)), size);
                // The first character is taken even when wider than the line, or nothing would be
                // cut and the loop would not end. With 100 available and characters 30 wide, three
                // fit.
                if (cut > 0 && lineW + cw > avail_) break;
                lineW += cw;
                cut += n;
            }
            pieces_.push_back({Piece::Text, std::string(word.substr(0, cut)), size, 0, lineW, m_.lineHeight(size), link, 0});
            x_ = lineW;
            word.remove_prefix(cut);
            if (word.empty()) return;
            endLine();
        }
    }

    void endLine() {
        double lineH = 0;
        for (const auto& p : pieces_) lineH = std::max(lineH, p.h);
        // With 304 available, 200 used and padding 8, a centred line moves right by 52 + 8 = 60.
        const double shift = box_.padding + (centred_ ? std::max(0.0, (avail_ - x_) / 2) : 0);
        for (const auto& p : pieces_) {
            const double top = y_ + lineH - p.h;  // pieces stand on the line's foot
            if (p.kind == Piece::Text) {
                out_.texts.push_back({p.text, p.x + shift, top, p.w, p.h, p.fontSize, p.link});
            } else {
                out_.images.push_back({p.item, p.x + shift, top, p.w, p.h, p.link});
            }
            // The index is valid because the link entry is added before its item reaches the flow.
            if (p.link >= 0) out_.links[static_cast<size_t>(p.link)].boxes.push_back(
                {p.x + shift, top, p.x + shift + p.w, top + p.h});
        }
        y_ += lineH;
        pieces_.clear();
        x_ = 0;
        centred_ = false;
    }

    const LayoutBox& box_;
    const LayoutMeasure& m_;
    PageLayout& out_;
    double avail_;
    double x_ = 0, y_ = 0;
    bool centred_ = false;
    bool lastBreak_ = false;
    std::vector<Piece> pieces_;
    size_t budget_;
    std::map<std::pair<int, std::string>, double> widths_;
};

} // namespace

PageLayout layoutPage(const Page& page, const LayoutBox& box, const LayoutMeasure& measure) {
    PageLayout out;
    std::map<std::string, int> linkIndex;
    // Items with the same address share one entry, which then collects several touch boxes; -1
    // stands for no link.
    auto linkFor = [&](const std::string& href) {
        if (href.empty()) return -1;
        auto [it, added] = linkIndex.emplace(href, static_cast<int>(out.links.size()));
        if (added) out.links.push_back({href, {}});
        return it->second;
    };
    Flow flow(box, measure, out);
    for (size_t i = 0; i < page.items.size(); ++i) {
        const PageItem& item = page.items[i];
        switch (item.kind) {
        case PageItem::Kind::Text: flow.text(item, linkFor(item.href)); break;
        case PageItem::Kind::Image: flow.image(i, item, linkFor(item.href)); break;
        case PageItem::Kind::Break: flow.lineBreak(item.paragraph); break;
        }
    }
    flow.finish();
    return out;
}

} // namespace engine
