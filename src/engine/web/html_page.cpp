/*
 * Turns HTML or plain text into a Page: a flat list of text runs, images and breaks, plus a title
 * and colours. Parser scans the source once, handing the characters between tags to text() and the
 * tags to element(). These keep the current link, heading level and centring as running state and
 * stamp it on the items they append. Malformed markup is not rejected; the scan goes on after it.
 * The parser adds breaks freely, and parseHtml() then merges neighbouring ones and trims the ends.
 */
#include "engine/web/html_page.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <set>

#include "engine/web/url.h"

namespace engine {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Zero, surrogates and values past the Unicode range have no usable encoding here and become
    // the replacement character U+FFFD.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The named character references that pages commonly use; others stay as written.
const std::map<std::string, std::uint32_t>& namedEntities() {
    static const std::map<std::string, std::uint32_t> names = {
        {"amp", '&'},     {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
        {"nbsp", ' '},    {"copy", 0xA9},    {"reg", 0xAE},     {"laquo", 0xAB},   {"raquo", 0xBB},
        {"mdash", 0x2014}, {"ndash", 0x2013}, {"hellip", 0x2026}, {"trade", 0x2122}, {"euro", 0x20AC},
        {"bull", 0x2022}, {"middot", 0xB7},  {"deg", 0xB0},     {"times", 0xD7},
    };
    return names;
}

// Decodes in a single pass and does not look at its own output again, so "&amp;lt;" gives "&lt;"
// and not "<".
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        size_t semi = s.find(';', i);
        // A reference has at most nine characters between '&' and ';'. Without this limit a bare
        // '&' would pair up with a semicolon much further on in the text.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        std::string_view name = s.substr(i + 1, semi - i - 1);
        if (!name.empty() && name[0] == '#') {
            std::uint32_t cp = 0;
            // "&#65;" and "&#x41;" both give 'A'.
            bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            std::string_view digits = name.substr(hex ? 2 : 1);
            bool ok = !digits.empty();
            for (char c : digits) {
                int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                             : -1;
                if (v < 0) { ok = false; break; }
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                // Held just above the valid range, so that a long row of digits cannot overflow
                // and wrap round to a valid character; appendUtf8() turns it into U+FFFD.
                if (cp > 0x10FFFF) cp = 0x110000;
            }
            if (ok) {
                appendUtf8(out, cp);
                i = semi;
                continue;
            }
        } else if (auto it = namedEntities().find(std::string(name)); it != namedEntities().end()) {
            appendUtf8(out, it->second);
            i = semi;
            continue;
        }
        // Not a known reference: just the '&' is written here, and the loop copies the rest as
        // ordinary text.
        out += '&';
    }
    return out;
}

struct Tag {
    std::string name;  ///< lower case, without '/'
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attrs;  ///< names lower case, values decoded
};

// Reads the tag that starts at html[i] == '<'; returns the position after it.
size_t readTag(std::string_view html, size_t i, Tag& tag) {
    // `tag` must come in fresh, since the flags are set here but not cleared. Input that ends
    // inside the tag gives the end of `html` as the position.
    size_t p = i + 1;
    if (p < html.size() && html[p] == '/') {
        tag.closing = true;
        ++p;
    }
    size_t start = p;
    while (p < html.size() && (std::isalnum(static_cast<unsigned char>(html[p])) || html[p] == '-')) ++p;
    tag.name = lowerAscii(html.substr(start, p - start));
    // Each round either returns or moves p forward, which is what ends the loop on broken markup.
    for (;;) {
        while (p < html.size() && isSpace(html[p])) ++p;
        if (p >= html.size()) return p;
        if (html[p] == '>') return p + 1;
        if (html[p] == '/') {
            // A '/' between attributes counts too. Inside an unquoted value it belongs to the
            // value, so href=a/b is read whole.
            tag.selfClosing = true;
            ++p;
            continue;
        }
        size_t ns = p;
        while (p < html.size() && !isSpace(html[p]) && html[p] != '=' && html[p] != '>' && html[p] != '/') ++p;
        std::string name = lowerAscii(html.substr(ns, p - ns));
        if (name.empty()) {
            ++p;  // a stray character; go on
            continue;
        }
        while (p < html.size() && isSpace(html[p])) ++p;
        std::string value;
        if (p < html.size() && html[p] == '=') {
            ++p;
            while (p < html.size() && isSpace(html[p])) ++p;
            if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
                // The value runs to the same kind of quote, so it may hold the other kind, blanks
                // and '>'. With no closing quote it runs to the end of the input.
                char q = html[p++];
                size_t vs = p;
                while (p < html.size() && html[p] != q) ++p;
                value = std::string(html.substr(vs, p - vs));
                if (p < html.size()) ++p;
            } else {
                size_t vs = p;
                while (p < html.size() && !isSpace(html[p]) && html[p] != '>') ++p;
                value = std::string(html.substr(vs, p - vs));
            }
        }
        // An attribute without a value is kept with an empty one, and a repeated attribute takes
        // its last value.
        tag.attrs[name] = decodeEntities(value);
    }
}

// Reads leading digits and ignores what follows: "120px" gives 120, "50%" gives 50, and "auto" or
// "-5" gives 0.
int toInt(const std::string& s) {
    int v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        v = v * 10 + (c - '0');
        // The cap is checked after each digit, so v cannot overflow however long the number is.
        if (v > 100000) return 100000;
    }
    return v;
}

bool asksForCentre(const Tag& t) {
    auto a = t.attrs.find("align");
    if (a != t.attrs.end() && lowerAscii(a->second) == "center") return true;
    auto s = t.attrs.find("style");
    if (s == t.attrs.end()) return false;
    // Blanks are taken out so that "text-align: center" and "text-align:center" both match.
    std::string style;
    for (char c : lowerAscii(s->second))
        if (!isSpace(c)) style += c;
    return style.find("text-align:center") != std::string::npos;
}

// Tags that end the current line. element() also tracks them on its centring stack, apart from
// "br" and self-closed ones.
const std::set<std::string>& blockTags() {
    static const std::set<std::string> tags = {
        "p",      "div",     "br",     "h1",   "h2",      "h3",  "h4",     "h5",   "h6",
        "li",     "ul",      "ol",     "tr",   "table",   "section", "article", "header", "footer",
        "nav",    "center",  "hr",     "blockquote", "form", "main", "aside", "dl", "dt", "dd",
        "pre",    "figure",  "figcaption", "title", "body", "html"};
    return tags;
}

// Good for one document: run() moves the page out at its end and does not reset the link, heading
// or centring state.
class Parser {
public:
    Page run(std::string_view html) {
        size_t i = 0;
        while (i < html.size()) {
            if (html[i] != '<') {
                size_t next = html.find('<', i);
                if (next == std::string_view::npos) next = html.size();
                text(html.substr(i, next - i));
                i = next;
                continue;
            }
            if (html.substr(i, 4) == "<!--") {
                size_t end = html.find("-->", i + 4);
                // A comment that is not closed swallows the rest of the input.
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            // Doctypes, processing instructions and the like are skipped up to the next '>'.
            if (i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?')) {
                size_t end = html.find('>', i);
                i = end == std::string_view::npos ? html.size() : end + 1;
                continue;
            }
            // A '<' opens a tag when a letter or '/' follows, so "a < b" keeps its sign.
            if (i + 1 >= html.size() ||
                !(std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/')) {
                text(html.substr(i, 1));  // a lone '<' is text
                ++i;
                continue;
            }
            Tag tag;
            i = readTag(html, i, tag);
            if (!tag.closing && (tag.name == "script" || tag.name == "style" || tag.name == "title" ||
                                 tag.name == "noscript" || tag.name == "template")) {
                // Raw content up to the matching end tag.
                std::string endTag = "</" + tag.name;
                // Searched in a lower-case copy, so "</SCRIPT>" ends the element as well. The copy
                // starts at i, hence the i + end below. A '<' within a script is not mistaken for
                // a tag this way.
                size_t end = lowerAscii(html.substr(i)).find(endTag);
                size_t stop = end == std::string::npos ? html.size() : i + end;
                // The title is taken here because text() drops whatever stands in the head. The
                // content of the other raw elements is discarded.
                if (tag.name == "title") page_.title = collapse(decodeEntities(html.substr(i, stop - i)), true);
                size_t close = html.find('>', stop);
                i = close == std::string_view::npos ? html.size() : close + 1;
                continue;
            }
            element(tag);
        }
        return std::move(page_);
    }

private:
    // Turns each run of blanks into one space. "  a  b " gives "a b" with trim and " a b "
    // without; the outer spaces matter when the text goes on in the next run.
    static std::string collapse(std::string_view s, bool trim) {
        std::string out;
        bool space = false;
        for (char c : s) {
            if (isSpace(c)) {
                space = true;
                continue;
            }
            // A space is written when the next visible character arrives, so a run of blanks
            // yields one and a trimmed end yields none.
            if (space && (!out.empty() || !trim)) out += ' ';
            space = false;
            out += c;
        }
        if (space && !trim) out += ' ';
        return out;
    }

    void text(std::string_view raw) {
        if (inHead_) return;
        // References are decoded before blanks collapse, so "&nbsp;" collapses like an ordinary
        // space.
        std::string t = collapse(decodeEntities(raw), false);
        if (t.empty()) return;
        // Blanks never start a line and never repeat.
        if (t[0] == ' ' && (page_.items.empty() || endsInBlank())) t.erase(0, 1);
        if (t.empty()) return;
        auto& items = page_.items;
        // Text with the same link, heading and centring joins the run before it. In "a<b>b</b>c"
        // the tag changes none of these, so one run "abc" results.
        if (!items.empty() && items.back().kind == PageItem::Kind::Text && items.back().href == href_ &&
            items.back().heading == heading_ && items.back().centred == centred()) {
            items.back().text += t;
            return;
        }
        PageItem it;
        it.kind = PageItem::Kind::Text;
        it.text = t;
        it.href = href_;
        it.heading = heading_;
        it.centred = centred();
        items.push_back(std::move(it));
    }

    // Needs at least one item. An image does not count as a blank, so a space after it is kept.
    bool endsInBlank() const {
        const auto& b = page_.items.back();
        return b.kind == PageItem::Kind::Break || (b.kind == PageItem::Kind::Text && !b.text.empty() && b.text.back() == ' ');
    }

    void lineBreak(bool paragraph = false) {
        auto& items = page_.items;
        // Blanks at the end of the line go, and a run that held nothing else goes with them.
        if (!items.empty() && items.back().kind == PageItem::Kind::Text) {
            while (!items.back().text.empty() && items.back().text.back() == ' ') items.back().text.pop_back();
            if (items.back().text.empty()) items.pop_back();
        }
        PageItem b;
        b.kind = PageItem::Kind::Break;
        b.centred = centred();
        b.paragraph = paragraph;
        items.push_back(b);
    }

    // A depth rather than a flag: closing an inner centred block leaves the text centred while an
    // outer one is open.
    bool centred() const { return centreDepth_ > 0; }
    // Paragraphs, headings and the like get a little space around them; list items,
    // table rows and the document's own frame do not.
    static bool standsApart(const std::string& n) {
        static const std::set<std::string> tight = {"li", "tr", "dt", "dd", "hr", "body", "html", "title"};
        return tight.count(n) == 0;
    }

    void element(const Tag& tag) {
        const std::string& n = tag.name;
        // Also ends the head at its closing tag; an opening "body" does the same below, so a page
        // that leaves out "</head>" still shows its text.
        if (n == "head") { inHead_ = !tag.closing; return; }
        if (n == "body" && !tag.closing) {
            inHead_ = false;
            if (auto it = tag.attrs.find("bgcolor"); it != tag.attrs.end()) page_.background = parseHtmlColor(it->second);
            if (auto it = tag.attrs.find("text"); it != tag.attrs.end()) page_.textColor = parseHtmlColor(it->second);
            if (auto it = tag.attrs.find("link"); it != tag.attrs.end()) page_.linkColor = parseHtmlColor(it->second);
        }
        if (inHead_) return;
        const bool block = blockTags().count(n) > 0;
        // "br" and self-closed tags have no content, so nothing is pushed for them that a closing
        // tag would have to remove.
        if (block && n != "br" && !tag.closing && !tag.selfClosing) {
            // The break comes before the centring changes, so it carries the state of the text
            // before it.
            if (!page_.items.empty()) lineBreak(standsApart(n));
            const bool centre = n == "center" || asksForCentre(tag);
            // Pushed even when it does not centre, so that its closing tag finds its own entry and
            // not that of an outer tag of the same name.
            centreStack_.push_back({n, centre});
            if (centre) ++centreDepth_;
        }
        if (block && tag.closing) {
            // Looks for the innermost open tag of this name. Everything opened inside it closes
            // too: in "<div><center><p></div>" the last tag drops all three entries and lowers the
            // depth by one. An end tag that matches nothing leaves the stack alone.
            for (size_t k = centreStack_.size(); k-- > 0;) {
                if (centreStack_[k].first != n) continue;
                // m runs from the top of the stack down to k, with k included.
                for (size_t m = centreStack_.size(); m-- > k;)
                    if (centreStack_[m].second) --centreDepth_;
                centreStack_.resize(k);
                break;
            }
            if (!page_.items.empty()) lineBreak(standsApart(n));
        }
        if (n == "br" || n == "hr") lineBreak();
        // "h2" sets level 2 and a closing heading tag sets 0; "hr" fails the digit test.
        if (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6') heading_ = tag.closing ? 0 : n[1] - '0';
        // Links do not nest: a new "a" replaces the link before it, and one without an href ends
        // it.
        if (n == "a") {
            if (tag.closing) href_.clear();
            else if (auto it = tag.attrs.find("href"); it != tag.attrs.end()) href_ = it->second;
            else href_.clear();
        }
        if (n == "img" && !tag.closing) {
            auto src = tag.attrs.find("src");
            // An image without a source adds no item.
            if (src == tag.attrs.end() || src->second.empty()) return;
            PageItem it;
            it.kind = PageItem::Kind::Image;
            it.src = src->second;
            // An image inside a link carries the link's target, as text does.
            it.href = href_;
            it.centred = centred();
            if (auto w = tag.attrs.find("width"); w != tag.attrs.end()) it.width = toInt(w->second);
            if (auto h = tag.attrs.find("height"); h != tag.attrs.end()) it.height = toInt(h->second);
            page_.items.push_back(std::move(it));
        }
    }

    Page page_;
    // The target given to items appended now; empty outside a link.
    std::string href_;
    // 1 to 6 within a heading, otherwise 0.
    int heading_ = 0;
    bool inHead_ = false;
    int centreDepth_ = 0;
    // The open block tags, outermost first, each with whether it centres. centreDepth_ equals the
    // number of true entries, so the two must change together.
    std::vector<std::pair<std::string, bool>> centreStack_;
};

} // namespace

// Accepts three or six hexadecimal digits, with or without '#', and blanks around them. Anything
// else, colour names included, gives nullopt.
std::optional<Color> parseHtmlColor(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6) return std::nullopt;
    int v[6] = {};
    for (size_t i = 0; i < text.size(); ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (c >= '0' && c <= '9') v[i] = c - '0';
        else if (c >= 'a' && c <= 'f') v[i] = c - 'a' + 10;
        else return std::nullopt;
    }
    // Times 17 doubles a digit: 8 becomes 0x88, which is 136, and f becomes 255.
    if (text.size() == 3) return Color::rgb255(v[0] * 17, v[1] * 17, v[2] * 17);
    // "#efe6d2" gives 239, 230, 210.
    return Color::rgb255(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

Page parseHtml(std::string_view html) {
    Page page = Parser().run(html);
    // No break at the very end, and never two in a row.
    std::vector<PageItem> items;
    for (auto& it : page.items) {
        if (it.kind == PageItem::Kind::Break && (items.empty() || items.back().kind == PageItem::Kind::Break)) {
            // The break that stays takes on the paragraph mark of those merged into it.
            // "<p>a</p><p>b</p>" thus ends up as a, one paragraph break, b. Breaks before the
            // first item are dropped.
            if (!items.empty()) items.back().paragraph = items.back().paragraph || it.paragraph;
            continue;
        }
        items.push_back(std::move(it));
    }
    while (!items.empty() && items.back().kind == PageItem::Kind::Break) items.pop_back();
    // The last line may have had no break after it to trim its blanks.
    if (!items.empty() && items.back().kind == PageItem::Kind::Text)
        while (!items.back().text.empty() && items.back().text.back() == ' ') items.back().text.pop_back();
    page.items = std::move(items);
    return page;
}

// Makes one text item per line that is not empty, with breaks between the lines and no markup
// read.
Page plainTextPage(std::string_view text) {
    Page page;
    size_t i = 0;
    // With <= the part after the last newline gets its turn even when it is empty; i then becomes
    // size + 1 and ends the loop.
    while (i <= text.size()) {
        size_t nl = text.find('\n', i);
        if (nl == std::string_view::npos) nl = text.size();
        std::string line(text.substr(i, nl - i));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines inside the text survive as breaks in a row: "a\n\nb" gives a, two breaks, b.
        // At the start they add nothing, as the page is still empty.
        if (!page.items.empty()) page.items.push_back({PageItem::Kind::Break});
        if (!line.empty()) {
            PageItem it;
            it.text = line;
            page.items.push_back(std::move(it));
        }
        i = nl + 1;
    }
    while (!page.items.empty() && page.items.back().kind == PageItem::Kind::Break) page.items.pop_back();
    return page;
}

} // namespace engine
