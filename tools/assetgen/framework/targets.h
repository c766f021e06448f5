// The languages and platforms that images exist for, and the media folders.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/display_divisors.h"
#include "framework/draw.h"

namespace assetgen {

struct Lang {
  std::string_view code;  ///< "eng" or "rus": the language folder
};
inline constexpr std::array<Lang, 2> kLanguages{{{"eng"}, {"rus"}}};

/// A caption in both languages.
struct Text2 {
  std::string_view eng;
  std::string_view rus;
  std::string_view in(Lang l) const { return l.code == "rus" ? rus : eng; }
};

/// A platform's picture folder and the size its full-screen pictures are drawn at.
/// Layout is authored for 960 x 640 and placed at (x / wQ, y / hQ) as the game does.
struct Platform {
  std::string_view name;  ///< "Android" or "iPhone OS"
  int width, height;      ///< full-screen picture size
  double wQ, hQ;          ///< the game's layout divisors for this platform's main profile

  Pt at(double x, double y) const { return {x / wQ, y / hQ}; }
  double sx() const { return width / 960.0; }
  double sy() const { return height / 640.0; }
  /// One uniform scale for drawn objects, so that wheels stay round on a squeezed layout.
  double s() const { return sx() < sy() ? sx() : sy(); }
};
/// Draws the 960 x 640 design onto a picture of another size: the layout follows
/// the stretch, while objects placed with `place` keep their proportions.
struct View {
  double sx = 1, sy = 1;
  static View of(const Platform& p) { return View{p.sx(), p.sy()}; }
  double s() const { return sx < sy ? sx : sy; }
  Pt at(double x, double y) const { return {x * sx, y * sy}; }
  /// Origin at design point (x, y), uniform scale: draw the object around (0, 0).
  void place(cairo_t* cr, double x, double y) const {
    cairo_translate(cr, x * sx, y * sy);
    cairo_scale(cr, s(), s());
  }
  /// The whole design stretched (ground, hills: nothing whose proportions show).
  void stretch(cairo_t* cr) const { cairo_scale(cr, sx, sy); }
};

/// The platform's main profile: its content size and divisors, as the game has them.
constexpr Platform platformOf(std::string_view name, const tarvik::display::Divisors& d) { return {name, static_cast<int>(d.dWidth), static_cast<int>(d.dHeight), d.wQ, d.hQ}; }
inline constexpr std::array<Platform, 2> kPlatforms{{
    platformOf("Android", tarvik::display::kAndroid),
    platformOf("iPhone OS", tarvik::display::kIPhone),
}};

/// Folders relative to media/.
inline std::string menuTotal() { return "menu/total/"; }
inline std::string menuLang(Lang l) { return "menu/" + std::string(l.code) + "/"; }
inline std::string platformTotal(const Platform& p) { return std::string(p.name) + "/total/"; }
inline std::string platformLang(const Platform& p, Lang l) { return std::string(p.name) + "/" + std::string(l.code) + "/"; }
inline std::string soundsDir() { return "sounds/"; }
inline std::string playDir() { return "play/"; }

}  // namespace assetgen
