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
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                          "source", "track", "wbr", "keygen"});
}

// Elements whose end tag may be left out: a new one closes the open one of its kind, as
// the reader does, so that a list of <li> or <p> without end tags does not count as depth.
bool closesItsKind(std::string_view name) {
    return isOneOf(name, {"p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "thead", "tbody", "tfoot",
                          "rb", "rt", "rp"});
}

// Elements whose text is not markup, up to their end tag.
bool isRawText(std::string_view name) {
    return isOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes",
                          "noscript", "plaintext"});
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}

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

class Bounder {
public:
    Bounder(std::string_view html, const MarkupBounds& bounds) : s_(html), bounds_(bounds) {
        out_.reserve(html.size());
    }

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

    void endTag(const std::string& name, std::string_view tag) {
        auto open = std::find(open_.rbegin(), open_.rend(), name);
        if (open != open_.rend()) {
            open_.erase(std::next(open).base(), open_.end());
            out_.append(tag);
        } else if (dropped_ > 0) {
            --dropped_;  // the end of a start tag that was left out
        } else if (isVoid(name) || name == "p" || name == "br") {
            out_.append(tag);  // the reader makes an element of these
        }
        // Any other end tag closes nothing open here: the reader would ignore it too.
    }

    size_t startTag(const std::string& name, std::string_view tag, size_t end) {
        if (name == "script" || isOneOf(name, {"iframe", "noembed", "noframes", "noscript", "plaintext", "xmp"})) {
            const size_t close = rawTextEnd(s_, end, name);
            return close == s_.size() ? close : std::min(s_.size(), tagEnd(s_, close));
        }
        if (closesItsKind(name)) {
            auto same = std::find(open_.rbegin(), open_.rend(), name);
            if (same != open_.rend()) open_.erase(std::next(same).base(), open_.end());
        }
        const bool keep = open_.size() < bounds_.maxDepth && elements_ < bounds_.maxElements;
        const bool opens = !isVoid(name) && !isRawText(name);
        if (keep) {
            ++elements_;
            out_.append(tag);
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
