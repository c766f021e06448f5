#pragma once
// What a web view shows of a page: its words, links and pictures in reading order, with
// the line breaks that block elements make. Scripts, styles and the head are skipped;
// anything the view cannot show is left out rather than shown wrong.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

struct PageItem {
    enum class Kind { Text, Image, Break };
    Kind kind = Kind::Text;
    std::string text;      ///< Text: the words, blanks collapsed to single spaces
    std::string href;      ///< the link the item belongs to, as written; empty outside links
    std::string src;       ///< Image: its address as written
    int width = 0;         ///< Image: the width attribute, 0 when absent
    int height = 0;        ///< Image: the height attribute, 0 when absent
    int heading = 0;       ///< 1 to 6 inside <h1> to <h6>, else 0
    bool centred = false;  ///< inside <center> or a block aligned to the centre
    bool paragraph = false;  ///< Break: the end of a block (a little space follows), not a <br>
};

struct Page {
    std::string title;
    std::vector<PageItem> items;
    std::optional<Color> background;  ///< <body bgcolor>
    std::optional<Color> textColor;   ///< <body text>
    std::optional<Color> linkColor;   ///< <body link>
};

/// Reads an HTML document. Never fails: broken markup gives what could be read.
Page parseHtml(std::string_view html);
/// A page of plain text: its lines as they are.
Page plainTextPage(std::string_view text);
/// "#rgb" or "#rrggbb" (the '#' optional); nothing for anything else.
std::optional<Color> parseHtmlColor(std::string_view text);

} // namespace engine
