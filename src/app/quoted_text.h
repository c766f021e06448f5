#pragma once
// A value from outside (the command line, a tape) quoted in a one-line message: shortened
// and with control characters escaped, so that a megabyte or a newline still gives one
// short line.
#include <cstddef>
#include <string>

namespace tarvik {

/// `text` in double quotes, at most `limit` bytes of it (then "..."), with \n, \t, \r,
/// quotes, backslashes and other control bytes escaped.
std::string quotedForLog(const std::string& text, std::size_t limit = 60);

} // namespace tarvik
