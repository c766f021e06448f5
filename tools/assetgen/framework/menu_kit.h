// Pieces shared by the menu screens. The push buttons of the menus carry no
// text: a button image is a worn steel frame with an open window, and the
// caption underneath shows through it. So each screen's picture holds a dark
// plate at each button (at the button's natural size, since buttons are not
// stretched) and its caption image holds the words on that plate.
#pragma once

#include <cairo.h>

#include <string_view>

#include "framework/rng.h"
#include "framework/text.h"

namespace assetgen::menukit {

inline constexpr int kButtonW = 150, kButtonH = 84;  ///< button.png and its pressed/disabled looks
inline constexpr double kRim = 10;                   ///< frame width; the window is 130 x 64
inline constexpr double kPlateW = 136, kPlateH = 70; ///< plate behind the window (edges hide under the rim)
inline constexpr double kCaptionW = 120, kCaptionH = 50;

enum class ButtonLook { Normal, Pressed, Disabled };
/// The frame at (0, 0) - (kButtonW, kButtonH).
void drawButtonFrame(cairo_t* cr, Rng& rng, ButtonLook look);

/// A dark painted sign plate of w x h centred on (cx, cy).
void drawPlate(cairo_t* cr, Rng& rng, double cx, double cy, double w = kPlateW, double h = kPlateH);
/// A plate hung from a mast at x = mastX by two straps.
void drawHangingPlate(cairo_t* cr, Rng& rng, double cx, double cy, double mastX);
/// A button's caption fitted to the window, centred on (cx, cy).
void drawButtonCaption(cairo_t* cr, std::string_view text, double cx, double cy);
/// A screen title: big light letters, ink outline, a deep soft shadow.
void drawTitle(cairo_t* cr, std::string_view text, Box box, Align align = Align::Left);
/// A label on a screen (beside a slider, above a choice).
void drawLabel(cairo_t* cr, std::string_view text, Box box, Align align = Align::Left, double size = 30);

}  // namespace assetgen::menukit
