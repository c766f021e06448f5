// Colours and the palette of the game's art direction (docs in ART.md of the team).
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace assetgen {

/// A colour with straight (not premultiplied) alpha, components in [0, 1].
struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  static constexpr Color hex(uint32_t rgb, double alpha = 1.0) { return Color{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha}; }
  constexpr Color alpha(double a2) const { return Color{r, g, b, a2}; }
  /// Linear mix towards `o` by t (0 gives this colour, 1 gives `o`).
  constexpr Color mix(Color o, double t) const { return Color{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t}; }
  Color lighter(double t) const;  ///< towards the palette's lightest colour
  Color darker(double t) const;   ///< towards the palette's darkest ink
  /// Pulls the colour towards its own grey by t (0 keeps it, 1 makes it grey).
  Color desaturate(double t) const {
    double y = 0.3 * r + 0.59 * g + 0.11 * b;
    return mix(Color{y, y, y, a}, t);
  }
};

/// The palette. Never pure black or white: ink and paper are the extremes.
namespace pal {
inline constexpr Color ink = Color::hex(0x2b2420);       ///< darkest: outlines, shadows
inline constexpr Color paper = Color::hex(0xefe6d2);     ///< lightest: captions, highlights
inline constexpr Color skyTop = Color::hex(0x4f5d72);    ///< dusk zenith, grey-blue
inline constexpr Color skyMid = Color::hex(0x8a8593);    ///< mauve haze halfway down
inline constexpr Color apricot = Color::hex(0xe8a974);   ///< dusty horizon glow
inline constexpr Color sunGlow = Color::hex(0xf4cf94);   ///< the low sun's core
inline constexpr Color ochre = Color::hex(0xb8893f);
inline constexpr Color umber = Color::hex(0x6a4a30);
inline constexpr Color darkUmber = Color::hex(0x46331f);
inline constexpr Color rust = Color::hex(0x8f4a26);
inline constexpr Color lightRust = Color::hex(0xb8673a);
inline constexpr Color olive = Color::hex(0x6e6a34);     ///< dry grass
inline constexpr Color oliveDark = Color::hex(0x4a4826);
inline constexpr Color olivePaint = Color::hex(0x5a5d3b); ///< worn interface paint
inline constexpr Color concrete = Color::hex(0x8a867d);
inline constexpr Color concreteDark = Color::hex(0x5c5953);
inline constexpr Color deadWood = Color::hex(0x77736b);   ///< grey trees
inline constexpr Color windowWarm = Color::hex(0xf0b45a); ///< lit windows inside
inline constexpr Color hazardGreen = Color::hex(0x00ff00); ///< countdown and hazard labels
}  // namespace pal

inline Color Color::lighter(double t) const { return mix(pal::paper.alpha(a), t); }
inline Color Color::darker(double t) const { return mix(pal::ink.alpha(a), t); }

inline void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
inline void addStop(cairo_pattern_t* p, double offset, Color c) { cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a); }

}  // namespace assetgen
