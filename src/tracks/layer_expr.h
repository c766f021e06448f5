#pragma once
// Small arithmetic for the scenery tables: "1600/q", "H - 50/q", "D + 1", "w - 1",
// "w_skyA". Numbers, names, + - * / and parentheses. Names are looked up in a table
// given at evaluation time, so a table says sizes and places the way they are designed
// (in terms of the display profile) instead of as numbers for one device.
#include <functional>
#include <optional>
#include <string>

namespace tarvik {

/// Looks a name up; nothing when it is unknown.
using ExprNames = std::function<std::optional<double>(const std::string&)>;

struct ExprResult {
    double value = 0;
    std::string error;  ///< empty when the text was understood
};

/// Evaluates `text`. A malformed text or an unknown name gives 0 and a message.
ExprResult evalExpr(const std::string& text, const ExprNames& names);

} // namespace tarvik
