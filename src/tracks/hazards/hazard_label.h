#pragma once
// The green line of text by which a hazard tells how close the end is ("Emissions before
// the destruction: 3", "Hits before failure: 3", "To short circuit remains: 29"): bold,
// pure green, placed by its top-left corner, in English or Russian as the player chose.
// The number follows the text directly.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/group.h"
#include "engine/display/text.h"

namespace engine {
class Display;
}

namespace tarvik {

struct AppContext;
class SaveStore;

/// A text in both languages; "rus" picks the Russian one, anything else the English one.
struct LabelText {
    std::string eng, rus;
    const std::string& in(const std::string& lng) const { return lng == "rus" ? rus : eng; }
    /// The text in the store's language followed by `number`.
    std::string with(const SaveStore& store, int number) const;
};

/// Reads {"eng": ..., "rus": ...} from a track table; a missing language is empty.
LabelText labelText(const nlohmann::json& texts);

inline const LabelText kHitsLabel{"Hits before failure: ", "Попаданий до разрушения:"};

/// Sets a label's text; where the text would reach past `maxWidth` (in the label's
/// units), it is set smaller rather than cut by the screen's edge.
void setHazardLabel(engine::Text& label, const std::string& text, double maxWidth);

/// The top, in `group`'s units, of a label at the left edge: 100 / hQ, or lower where the
/// race's "to the bar" button reaches further down on screen (the smaller profiles), so
/// the button never covers it.
double topLeftLabelY(AppContext& app, const engine::Group& group);
/// The same for a label whose usual top is `usual` (in `group`'s units).
double leftLabelYClearOfBarButton(AppContext& app, const engine::Group& group, double usual);

/// Sets the text of a label at the left edge, made smaller where it would reach the race
/// clock in the top-right corner (where it stands level with the clock) or the screen's
/// right edge.
void setTopLeftLabel(AppContext& app, engine::Text& label, const std::string& text);

/// A green bold label of `size` with its top-left corner at (x, y) in `group`.
engine::TextPtr newHazardLabel(engine::Display& display, engine::Group& group, const std::string& text, double x, double y, int size);
/// The same at the hazards' usual size, 35.
engine::TextPtr newHazardLabel(AppContext& app, engine::Group& group, const std::string& text, double x, double y);

} // namespace tarvik
