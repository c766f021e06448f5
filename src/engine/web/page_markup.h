#pragma once
// A page's markup made safe to hand to the HTML reader. The reader (gumbo) and the layout
// (litehtml) spend time that grows with the square of an element's depth, of the number
// of siblings a selector walks and of the style rules times the elements, so a hostile
// page of 64 KB could freeze the game for seconds. One pass over the bytes caps their
// number, the depth of the elements, the elements themselves and the style text; what
// goes is tags, never the words between them. Scripts go entirely. What the reader does
// with a tag is followed only as far as needed to count the depth never lower than the
// reader builds it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct MarkupBounds {
    size_t maxBytes = 64 * 1024;       ///< of the page; the rest is not read
    size_t maxDepth = 32;              ///< elements open inside each other; deeper tags are dropped
    size_t maxElements = 1500;         ///< start tags kept; later ones are dropped
    size_t maxStyleBytes = 16 * 1024;  ///< style sheet text of the whole page, <style> and linked
    /// Tables inside each other; a deeper <table> is dropped. litehtml lays a table out
    /// once per cell width it tries, in every table around it: the time grows about 45
    /// times with each level (8 levels take seconds).
    size_t maxTableDepth = 3;
    /// False: the page's own style goes (<style>, <link> and style attributes), for a page
    /// that makes deeper tables with CSS than the markup may.
    bool pageStyle = true;
};

/// `html` cut to the bounds: the first `maxBytes` bytes (never half a UTF-8 character),
/// tags past the depth or element bound left out with their end tags, style text past its
/// budget and every script's text left out. `styleBytes`, when given, gets the bytes of
/// style text kept (what is left of the budget goes to linked sheets).
std::string boundMarkup(std::string_view html, const MarkupBounds& bounds = {}, size_t* styleBytes = nullptr);

/// The first `maxBytes` bytes of `text`, not cutting a UTF-8 character in two.
std::string_view cutUtf8(std::string_view text, size_t maxBytes);

} // namespace engine
