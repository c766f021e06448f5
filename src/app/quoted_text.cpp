/*
 * Wraps text in double quotes and escapes quotes, backslashes and control characters, so that one
 * value stays on one log line. Longer text is cut and marked with dots.
 */
#include "app/quoted_text.h"

#include <cstdio>

namespace tarvik {

std::string quotedForLog(const std::string& text, std::size_t limit) {
    std::string out = "\"";
    std::size_t i = 0;
    // The limit counts bytes of the input, not of the result, which can be longer: one control
    // byte such as 0x1b becomes the four characters \x1b.
    for (; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    // Never end inside a UTF-8 sequence: drop the bytes of a cut character.
    if (i < text.size()) {
        while (out.size() > 1 && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        if (out.size() > 1 && (static_cast<unsigned char>(out.back()) & 0xC0) == 0xC0) out.pop_back();
        out += "...";
    }
    return out + "\"";
}

} // namespace tarvik
