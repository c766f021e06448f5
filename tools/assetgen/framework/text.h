// Captions: DejaVu Sans Bold through pango, light on dark with a one-pixel dark
// shadow. A text is fitted into its box: the largest size up to the style's size
// at which it fits, so a longer translation is set smaller instead of being cut
// and both languages keep the same layout.
#pragma once

#include <cairo.h>

#include <string_view>

#include "framework/color.h"

namespace assetgen {

enum class Align { Left, Center, Right };

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
};
/// A box of w x h centred on (cx, cy).
inline Box boxAround(double cx, double cy, double w, double h) { return Box{cx - w / 2, cy - h / 2, w, h}; }

struct TextStyle {
  double size = 28;          ///< largest font size in pixels
  double minSize = 6;        ///< never set smaller than this
  Color color = pal::paper;
  bool shadow = true;        ///< one-pixel dark shadow to the lower right
  Color shadowColor = pal::ink;
  double shadowOffset = 1;   ///< pixels right and down
  double outline = 0;        ///< ink stroke around the letters (titles); 0 for none
  Color outlineColor = pal::ink;
  Color gradientTo = Color{0, 0, 0, 0};  ///< when opaque, the letters fade to this colour downwards
  double wear = 0;           ///< rust and scratches on the letters (0 none, 1 heavy)
  Align align = Align::Center;
  bool condensed = false;    ///< DejaVu Sans Condensed Bold
  bool wrap = false;         ///< wrap at the box width instead of one line
  double lineSpacing = 1.0;  ///< for wrapped text
};

struct TextFit {
  double size = 0;            ///< font size used
  double width = 0, height = 0;  ///< logical extents at that size
};

/// Measures without drawing.
TextFit fitText(std::string_view text, Box box, const TextStyle& style);
/// Draws the text fitted into the box, centred vertically, aligned as the style says.
TextFit drawText(cairo_t* cr, std::string_view text, Box box, const TextStyle& style);

}  // namespace assetgen
