#pragma once
// The label of a hazard that counts down ("Emissions before the destruction: 3"): bold,
// pure green, placed by its top-left corner, in the player's language. A table gives
// its text per language as {"eng": "...", "rus": "..."}; the count follows the text.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/text.h"

namespace engine {
class Display;
class Group;
} // namespace engine

namespace tarvik {

/// A text per language; "rus" picks the Russian one, anything else the English one.
struct LabelText {
    std::string eng, rus;
    const std::string& in(const std::string& lng) const { return lng == "rus" ? rus : eng; }
};

/// Reads {"eng": ..., "rus": ...}; a missing language is empty.
LabelText labelText(const nlohmann::json& texts);

/// A green bold label of `size` with its top-left corner at (x, y) in `group`.
engine::TextPtr newHazardLabel(engine::Display& display, engine::Group& group, const std::string& text, double x,
                               double y, int size);

} // namespace tarvik
