// Pieces of the bar's inside (the old railway canteen): the room, lamps, furniture,
// bottles, and the people who sit in it, drawn as a few strong shapes. Coordinates are
// those of a 960 x 640 panel.
#pragma once

#include <cairo.h>

#include "framework/canvas.h"
#include "framework/color.h"
#include "framework/draw.h"
#include "framework/rng.h"

namespace assetgen::bar {

inline constexpr double kFloorY = 470;  ///< where the back wall meets the floor
inline constexpr double kRailY = 300;   ///< the dado rail between plaster and boards

// ---- the room ---------------------------------------------------------------------------
/// Ceiling, plaster, dado rail, boarded wainscot and plank floor of one panel.
void room(Canvas& c, Rng& rng);
/// The warm light of the lamps and the dim corners, then grain: the last pass of a panel.
struct Light {
  double x, y, r;
  double strength = 1.0;
};
void finishPanel(Canvas& c, uint64_t seed, std::initializer_list<Light> lights);

/// An enamel lamp shade hanging on a cord from the ceiling; (x, y) the bulb.
void hangingLamp(cairo_t* cr, Rng& rng, double x, double y);
/// An arched window of the canteen with the dusk wasteland outside.
void archedWindow(cairo_t* cr, Rng& rng, double x, double y, double w, double h);

// ---- furniture and things -------------------------------------------------------------------
/// A wooden table seen from the front: top from x0 to x1 at topY, legs to the floor.
void table(cairo_t* cr, Rng& rng, double x0, double x1, double topY);
/// The back of a chair whose seat is at seatY.
void chairBack(cairo_t* cr, Rng& rng, double cx, double seatY, double topY);
/// A bottle standing on baseY.
void bottle(cairo_t* cr, Rng& rng, double x, double baseY, double h, Color glass, bool label = true);
/// A glass or mug standing on baseY.
void mug(cairo_t* cr, double x, double baseY, double h, Color c, bool handle);
/// A plank shelf from x0 to x1 at y with two brackets.
void shelf(cairo_t* cr, Rng& rng, double x0, double x1, double y);

// ---- people ---------------------------------------------------------------------------------
/// Skin tones, light to dark.
inline constexpr Color kSkin = Color::hex(0xc8936a);
inline constexpr Color kSkinPale = Color::hex(0xd2a582);
inline constexpr Color kSkinTan = Color::hex(0xa87552);

struct Face {
  Color skin = kSkin;
  double look = 0;         ///< -1 looks left, 1 right: shifts the eyes and nose
  bool moustache = false;
  bool beard = false;      ///< stubble and chin beard
  bool shadowed = false;   ///< under a hood: darker, eyes as glints
  bool smile = false;      ///< a sly half-smile
  bool shades = false;     ///< dark glasses
  bool lashes = false;     ///< a woman's painted eyes and lips
  Color hair = pal::ink;
  bool bald = false;       ///< hair only at the sides
};
/// A head of radius r centred on (cx, cy): face, ears, eyes, nose, mouth.
void head(cairo_t* cr, Rng& rng, double cx, double cy, double r, const Face& f);

/// A thick outlined limb along the points (round joints), lit from the upper left.
void limb(cairo_t* cr, const Poly& pts, double width, Color fill, double outline = 2.5);
/// A hand (a rounded mitten) at (x, y).
void hand(cairo_t* cr, double x, double y, double r, Color skin);
/// A torso: shoulders of width sw at shoulderY narrowing to waist width ww at bottomY.
Poly torso(double cx, double shoulderY, double sw, double ww, double bottomY);

/// Headwear drawn over a head of radius r at (cx, cy).
void flatCap(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c, double facing);
void beanie(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c);
/// A hood: `back` is drawn before the head, `front` (the rim round the face) after it.
void hoodBack(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c);
void hoodFront(cairo_t* cr, double cx, double cy, double r, Color c);
/// A headscarf over the hair, tied under the chin.
void headscarfBack(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c);
void headscarfFront(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c);

}  // namespace assetgen::bar
