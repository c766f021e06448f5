#pragma once
// The button in the top-left corner of a screen (back, exit, "to the bar") and the plate
// that carries its caption. The layout puts the button's centre at (75 / wQ, 52) with the
// plate at the corner; on profiles where wQ is above 1 that cuts both at the left edge, and
// elsewhere the two part. Here the pair stays together and inside the screen with a margin.
#include <functional>
#include <string>

#include "core/button.h"
#include "engine/display/display_object.h"

namespace tarvik {

struct Settings;

/// The caption of the race's corner button, which leaves the race for the bar.
inline constexpr const char* kToBarCaption = "tobar";

/// Space kept between the corner pair and the screen's edges, in content pixels.
inline constexpr double kCornerMargin = 6;

/// Centres `button` at (75 / wQ, 52), moved right or down just enough to keep it and the
/// plate `kCornerMargin` inside the screen, and centres the plate (anchored at its top-left
/// corner, natural size) on the button. `plate` may be null.
void placeCornerButton(const Settings& settings, engine::DisplayObject& button, engine::DisplayObject* plate);

/// Where the corner button that addCornerButton makes with `caption` ends at the bottom,
/// in content units, worked out from its pictures without making it: what sits below the
/// corner (a hazard's label) starts here or lower.
double cornerButtonBottom(engine::Engine& engine, const Settings& settings, const std::string& caption);

/// A button with the plain round button images, named `name`, that calls `onRelease` on
/// every release (the caller checks the phase).
ButtonPtr newPlainButton(engine::Engine& engine, const std::string& name, std::function<void(const engine::TouchEvent&)> onRelease);

/// The caption plate "media/menu/<language>/<caption>.png" in `parent`, named `plateName`,
/// and over it a plain button named `buttonName`, placed as placeCornerButton does and
/// inserted into `parent`.
ButtonPtr addCornerButton(engine::Engine& engine, const Settings& settings, engine::Group& parent, const std::string& caption,
                          const std::string& plateName, const std::string& buttonName,
                          std::function<void(const engine::TouchEvent&)> onRelease);

} // namespace tarvik
