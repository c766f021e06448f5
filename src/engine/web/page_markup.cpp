#include "engine/web/page_markup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "engine/web/url.h"

namespace engine {
namespace {

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold anything: they open no level.
bool isVoid(std::string_view name) {
    return isOneOf(
        name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr", "keygen"});
}

// Formatting elements: when something closes them without their end tag, the reader
// opens them again at the next text, so they stay counted.
bool isFormatting(std::string_view name) {
    return isOneOf(name, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
}

// Elements that sit inside a line of text and close with the block around them.
bool isPhrasing(std::string_view name) {
    return isFormatting(name) || isOneOf(name, {"abbr", "bdi", "bdo", "cite", "data", "dfn", "kbd", "label", "mark", "q", "samp", "span",
                                                "sub", "sup", "time", "var"});
}

bool isTableSection(std::string_view name) { return isOneOf(name, {"tbody", "thead", "tfoot"}); }

// Elements whose end tag may be left out: a new one closes the open one of its kind, as
// the reader does, so that a list of <li> or <p> without end tags does not count as depth.
bool closesItsKind(std::string_view name) {
    return isOneOf(name, {"p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "thead", "tbody", "tfoot", "rb", "rt", "rp"});
}

// Whether the start tag `name` closes the open element `open` of its kind.
bool sameKind(std::string_view name, std::string_view open) {
    if (name == open) return true;
    auto either = [&](std::string_view a, std::string_view b) { return (name == a || name == b) && (open == a || open == b); };
    return either("dt", "dd") || either("td", "th") || (isTableSection(name) && isTableSection(open));
}

// Whether the reader, looking below the top of the open elements for the one that `name`
// closes, goes past `open`. Never further than the reader goes: counting too high only
// drops tags, counting too low would let the depth grow without bound.
bool searchPasses(std::string_view name, std::string_view open) {
    if (name == "p") return !isOneOf(open, {"table", "td", "th", "caption", "button", "object", "marquee", "applet", "template", "html"});
    if (name == "li" || name == "dt" || name == "dd") return isPhrasing(open) || isOneOf(open, {"div", "p", "address"});
    if (name == "td" || name == "th") return open != "table";
    if (name == "tr") return open != "table" && !isTableSection(open);
    if (isTableSection(name)) return open != "table";
    return false;  // option, optgroup, ruby text: only the element on top
}

// Elements whose text is not markup, up to their end tag.
bool isRawText(std::string_view name) {
    return isOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript", "plaintext"});
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

// Where the tag that starts at `at` ends: past its '>', quotes in attributes respected;
// npos when the page ends first.
size_t tagEnd(std::string_view s, size_t at) {
    char quote = 0;
    for (size_t i = at + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            // A quote opens a value only after '='; elsewhere it is an odd character.
            size_t j = i;
            while (j > at && std::isspace(static_cast<unsigned char>(s[j - 1]))) --j;
            if (j > at && s[j - 1] == '=') quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Where the raw text of `name` ends: at its "</name", or at the end of the page.
size_t rawTextEnd(std::string_view s, size_t from, std::string_view name) {
    for (size_t i = s.find("</", from); i != std::string_view::npos; i = s.find("</", i + 2)) {
        if (i + 2 + name.size() > s.size()) break;
        if (lowerAscii(s.substr(i + 2, name.size())) != name) continue;
        const size_t after = i + 2 + name.size();
        if (after == s.size() || !isNameChar(s[after])) return i;
    }
    return s.size();
}

// Elements that end the search for an element to close by an end tag (the reader's
// default scope): an end tag inside a table cell closes nothing outside it.
bool isScopeBoundary(std::string_view name) {
    return isOneOf(name, {"html", "table", "td", "th", "caption", "marquee", "object", "applet", "template"});
}

// Whether the end tag `name`, looking for its element, goes past the open element `open`.
bool endSearchPasses(std::string_view name, std::string_view open) {
    if (name == "table") return true;
    if (name == "td" || name == "th" || name == "tr" || isTableSection(name)) return open != "table";
    return !isScopeBoundary(open);
}

// The tag without its style attributes; everything else as written.
std::string withoutStyleAttribute(std::string_view tag) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t i = 1;
    while (i < tag.size() && isNameChar(tag[i])) ++i;
    std::string out(tag.substr(0, i));
    while (i < tag.size()) {
        const size_t start = i;
        while (i < tag.size() && (space(tag[i]) || tag[i] == '/')) ++i;
        if (i >= tag.size() || tag[i] == '>') {
            out.append(tag.substr(start));
            break;
        }
        const size_t nameStart = i;
        while (i < tag.size() && !space(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/') ++i;
        const std::string attr = lowerAscii(tag.substr(nameStart, i - nameStart));
        size_t j = i;
        while (j < tag.size() && space(tag[j])) ++j;
        if (j < tag.size() && tag[j] == '=') {
            ++j;
            while (j < tag.size() && space(tag[j])) ++j;
            if (j < tag.size() && (tag[j] == '"' || tag[j] == '\'')) {
                const size_t close = tag.find(tag[j], j + 1);
                j = close == std::string_view::npos ? tag.size() - 1 : close + 1;
            } else {
                while (j < tag.size() && !space(tag[j]) && tag[j] != '>') ++j;
            }
            i = j;
        }
        if (attr != "style") out.append(tag.substr(start, i - start));
    }
    return out;
}

class Bounder {
public:
    Bounder(std::string_view html, const MarkupBounds& bounds) : s_(html), bounds_(bounds) { out_.reserve(html.size()); }

    std::string run() {
        size_t i = 0;
        while (i < s_.size()) {
            const size_t lt = s_.find('<', i);
            if (lt == std::string_view::npos) {
                out_.append(s_.substr(i));
                break;
            }
            out_.append(s_.substr(i, lt - i));
            i = markup(lt);
        }
        return std::move(out_);
    }
    size_t styleBytes() const { return styleBytes_; }

private:
    // Handles what starts with '<' at `at`; returns where reading goes on.
    size_t markup(size_t at) {
        const std::string_view rest = s_.substr(at);
        if (rest.substr(0, 4) == "<!--") {
            const size_t end = s_.find("-->", at + 4);
            return end == std::string_view::npos ? s_.size() : end + 3;  // comments are left out
        }
        if (rest.size() >= 2 && (rest[1] == '!' || rest[1] == '?')) {
            const size_t end = tagEnd(s_, at);
            if (end == std::string_view::npos) return s_.size();
            out_.append(s_.substr(at, end - at));  // the doctype
            return end;
        }
        const bool closing = rest.size() >= 2 && rest[1] == '/';
        const size_t nameAt = at + (closing ? 2 : 1);
        size_t nameEnd = nameAt;
        while (nameEnd < s_.size() && isNameChar(s_[nameEnd])) ++nameEnd;
        if (nameEnd == nameAt || !std::isalpha(static_cast<unsigned char>(s_[nameAt]))) {
            out_ += "&lt;";  // a lone '<' is a character of the text
            return at + 1;
        }
        const size_t end = tagEnd(s_, at);
        if (end == std::string_view::npos) return s_.size();  // a tag cut off by the end of the page
        const std::string name = lowerAscii(s_.substr(nameAt, nameEnd - nameAt));
        if (closing) {
            endTag(name, s_.substr(at, end - at));
            return end;
        }
        return startTag(name, s_.substr(at, end - at), end);
    }

    // Closes the open element at `at` and everything above it, as the reader does; the
    // formatting elements above it stay counted, since the reader opens them again.
    void closeFrom(size_t at) {
        size_t kept = at;
        for (size_t i = at + 1; i < open_.size(); ++i)
            if (isFormatting(open_[i])) open_[kept++] = std::move(open_[i]);
        open_.resize(kept);
    }

    // Where the element that the end tag `name` closes is open; npos when none is.
    size_t openElement(const std::string& name) const {
        for (size_t i = open_.size(); i-- > 0;) {
            if (open_[i] == name) return i;
            if (!endSearchPasses(name, open_[i])) break;
        }
        return std::string::npos;
    }

    void endTag(const std::string& name, std::string_view tag) {
        if (const size_t at = openElement(name); at != std::string::npos) {
            // A formatting element closed over a block is replaced by a copy inside that
            // block: as many elements stay open as before.
            const bool overBlock = isFormatting(name) && std::any_of(open_.begin() + static_cast<std::ptrdiff_t>(at) + 1, open_.end(),
                                                                     [](auto& n) { return !isFormatting(n); });
            if (!overBlock) closeFrom(at);
            out_.append(tag);
        } else if (dropped_ > 0) {
            --dropped_;  // the end of a start tag that was left out
        } else if (isVoid(name) || name == "p" || name == "br") {
            out_.append(tag);  // the reader makes an element of these
        }
        // Any other end tag closes nothing open here: the reader would ignore it too.
    }

    size_t startTag(const std::string& name, std::string_view tag, size_t end) {
        const bool dropsWhole = name == "script" || isOneOf(name, {"iframe", "noembed", "noframes", "noscript", "plaintext", "xmp"}) ||
                                (!bounds_.pageStyle && name == "style");
        if (!bounds_.pageStyle && name == "link") return end;
        if (dropsWhole) {
            const size_t close = rawTextEnd(s_, end, name);
            return close == s_.size() ? close : std::min(s_.size(), tagEnd(s_, close));
        }
        if (closesItsKind(name)) {
            for (size_t i = open_.size(); i-- > 0;) {
                if (sameKind(name, open_[i])) {
                    closeFrom(i);
                    break;
                }
                if (!searchPasses(name, open_[i])) break;
            }
        }
        const bool tableTooDeep =
            name == "table" && static_cast<size_t>(std::count(open_.begin(), open_.end(), std::string("table"))) >= bounds_.maxTableDepth;
        const bool keep = open_.size() < bounds_.maxDepth && elements_ < bounds_.maxElements && !tableTooDeep;
        const bool opens = !isVoid(name) && !isRawText(name);
        if (keep) {
            ++elements_;
            if (bounds_.pageStyle) out_.append(tag);
            else out_.append(withoutStyleAttribute(tag));
            if (opens) open_.push_back(name);
        } else if (opens) {
            ++dropped_;
        }
        if (!isRawText(name)) return end;
        // style, title, textarea: their text up to the end tag, which is written here.
        const size_t close = rawTextEnd(s_, end, name);
        std::string_view text = s_.substr(end, close - end);
        if (name == "style") {
            text = cutUtf8(text, bounds_.maxStyleBytes - std::min(bounds_.maxStyleBytes, styleBytes_));
            styleBytes_ += text.size();
        }
        if (keep) {
            out_.append(text);
            out_ += "</" + name + ">";
        }
        if (close == s_.size()) return close;
        const size_t after = tagEnd(s_, close);
        return after == std::string_view::npos ? s_.size() : after;
    }

    std::string_view s_;
    const MarkupBounds& bounds_;
    std::string out_;
    std::vector<std::string> open_;  // never longer than maxDepth
    size_t elements_ = 0, dropped_ = 0, styleBytes_ = 0;
};

} // namespace

std::string_view cutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t n = maxBytes;
    // Back over continuation bytes to the start of the character that would be cut.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

std::string boundMarkup(std::string_view html, const MarkupBounds& bounds, size_t* styleBytes) {
    Bounder bounder(cutUtf8(html, bounds.maxBytes), bounds);
    std::string out = bounder.run();
    if (styleBytes) *styleBytes = bounder.styleBytes();
    return out;
}

} // namespace engine
