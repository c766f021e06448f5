#pragma once
// The green line of text by which a hazard tells how close the end is ("Hits before
// failure: 3", "To short circuit remains: 29"): bold, size 35, pure green, placed by its
// top-left corner, in English or Russian as the player chose.
#include <string>

#include "engine/display/group.h"
#include "engine/display/text.h"

namespace tarvik {

struct AppContext;
class SaveStore;

/// A text in both languages; the number follows it directly.
struct LabelText {
    const char* eng;
    const char* rus;
    std::string with(const SaveStore& store, int number) const;
};

inline constexpr LabelText kHitsLabel{"Hits before failure: ", "Попаданий до разрушения:"};

/// Sets a label's text; where the text would reach past `maxWidth` (in the label's
/// units), it is set smaller rather than cut by the screen's edge.
void setHazardLabel(engine::Text& label, const std::string& text, double maxWidth);

/// A hazard label in `group` with its top-left corner at (x, y).
engine::TextPtr newHazardLabel(AppContext& app, engine::Group& group, const std::string& text, double x, double y);

} // namespace tarvik
