// What the pictures and loops of the races share: the surface line read from the
// track's table (the same line the game's collision polygons follow), the ground
// painted under it and cut into the four segments, bands that repeat without a seam,
// the props of the wasteland's places, and a composer for the race loops.
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/canvas.h"
#include "framework/color.h"
#include "framework/context.h"
#include "framework/draw.h"
#include "framework/rng.h"

namespace assetgen::track {

inline constexpr int kWorldW = 6400, kSegW = 1600, kSegH = 480;

/// "play/race/<N>/"
std::string dirOf(int race);

// ---- the surface line --------------------------------------------------------------

struct Surface {
  Poly line;  ///< world x, picture y (0 at the top of the 480-high segments)
  double y(double x) const;
  double height(double x) const { return kSegH - y(x); }
  /// The line moved down by `d` between x0 and x1 (a band that follows the surface).
  Poly offset(double d, double x0 = -16, double x1 = kWorldW + 16) const;
  std::function<double(double)> at(double lift = 0) const {
    return [this, lift](double x) { return y(x) - lift; };
  }
};
/// The surface of race `race` from data/tracks/track<N>.json.
Surface loadSurface(const Context& ctx, int race);

/// A band between two lines (the second one walked backwards).
Poly band(const Poly& top, const Poly& bottom);

// ---- writing ---------------------------------------------------------------------

/// Cuts a 6400-wide picture into the four 1600-wide files <prefix><i><suffix>.png.
void writeSegments(Context& ctx, const Canvas& world, int race, const std::string& prefix, const std::string& suffix);
/// Cuts a picture into pieces of the given widths, left to right, one file each.
void writePieces(Context& ctx, const Canvas& c, int race, std::initializer_list<std::pair<const char*, int>> pieces);

// ---- the ground under the surface --------------------------------------------------

struct Stratum {
  double depth, thick;
  Color color;
};
enum class Top { Grass, Gravel, Asphalt, Mud, Ash, Concrete };
struct GroundStyle {
  Color soilTop = pal::umber.mix(pal::ochre, 0.35), soilMid = pal::umber, soilBottom = pal::darkUmber;
  std::vector<Stratum> strata = {{40, 14, pal::ochre.alpha(0.3)}, {80, 12, pal::rust.alpha(0.25)}, {130, 24, pal::darkUmber.alpha(0.35)}, {200, 30, pal::ink.alpha(0.18)}};
  int stones = 420;
  Color stone = pal::concrete.mix(pal::umber, 0.55);
  double stoneSize = 9;
  Top top = Top::Grass;
  Color crust = pal::oliveDark.mix(pal::umber, 0.3);  ///< the band along the surface
  double crustDepth = 12;
  Color sunEdge = pal::ochre.mix(pal::apricot, 0.5);  ///< the low sun on the top edge
  Color grass = pal::olive;                            ///< blades along the top, none when alpha is 0
  double grassDensity = 0.4, grassHeight = 14;
};
/// Soil, strata, stones, the top band and grass under and along the surface.
void paintGround(Canvas& c, const Surface& s, const GroundStyle& g, Context& ctx);

/// Lays a haze over everything drawn on `back` so far (objects behind the track).
void haze(Canvas& back, Color c);

// ---- skies and bands that repeat ----------------------------------------------------

/// A vertical gradient over the whole canvas.
void paintSky(Canvas& c, std::initializer_list<std::pair<double, Color>> stops);
/// A sun or a pale disc in the haze, with its glow.
void sunDisc(cairo_t* cr, double x, double y, double r, Color core, Color glow);

/// Calls `draw(x)` at x and at x +- period where the thing (reaching `reach` either side)
/// crosses an edge, so that a band of width `period` joins itself.
void tiled(double x, double reach, double period, const std::function<void(double)>& draw);

/// A band of clouds across a canvas that repeats after its width.
struct CloudBand {
  int count = 8;
  double yMin = 60, yMax = 260, wMin = 160, wMax = 380, hMin = 26, hMax = 56;
  Color body = pal::skyTop.mix(pal::skyMid, 0.5).alpha(0.85);
  Color lit = pal::apricot.mix(pal::sunGlow, 0.4);
};
void cloudBand(Canvas& c, Rng& rng, const CloudBand& b);

/// A soft smoke or haze puff (blurred blobs), drawn into its own layer.
void smokePuff(cairo_t* cr, Rng& rng, double cx, double cy, double w, double h, Color c);
/// A rising plume from (x, baseY), leaning with the wind.
void smokePlume(cairo_t* cr, Rng& rng, double x, double baseY, double height, double width, double lean, Color c);

// ---- props ------------------------------------------------------------------------

/// A conifer, green or dead and grey, root at (x, groundY).
void pine(cairo_t* cr, Rng& rng, double x, double groundY, double height, Color c, double outline, double bare);
/// A clump of reeds with cattails.
void reeds(cairo_t* cr, Rng& rng, double x, double groundY, double height, double width, Color c);
/// A wooden fence along the ground y(x), some planks missing.
void woodFence(cairo_t* cr, Rng& rng, double x0, double x1, const std::function<double(double)>& groundY, double height, Color c);
/// A triangular warning sign on a post: radiation trefoil, lightning, or exclamation mark.
enum class Sign { Radiation, Lightning, Danger };
void warningSign(cairo_t* cr, Rng& rng, double x, double groundY, double height, Sign kind, double tilt = 0);
/// A steel lattice pylon with insulators; returns the points where its three wires hang.
std::vector<Pt> pylon(cairo_t* cr, Rng& rng, double x, double groundY, double height, Color steel, double outline);
/// A brick or concrete building with dark windows: factory halls, blocks of flats.
struct Building {
  double x, base, w, h;
  int floors = 4;
  Color wall = pal::concrete;
  double lit = 0.0;      ///< share of windows lit warm
  double broken = 0.3;   ///< how ragged the top is
  bool bricks = false;
  double outline = 2.2;
};
void building(cairo_t* cr, Rng& rng, const Building& b);
/// A tall chimney stack with bands; returns its top centre.
Pt chimney(cairo_t* cr, Rng& rng, double x, double groundY, double height, double width, Color c, double outline);
/// A rusty tank or silo.
void tank(cairo_t* cr, Rng& rng, double x, double groundY, double w, double h, Color c, double outline, bool dome);
/// A wooden barn with a pitched roof.
void barn(cairo_t* cr, Rng& rng, double x, double groundY, double w, double h, Color wall, Color roof, double outline);
/// A round hay bale or an old stack of hay.
void hay(cairo_t* cr, Rng& rng, double x, double groundY, double r, Color c, double outline);
/// A wreck: the old car, tipped.
void wreck(cairo_t* cr, Rng& rng, double x, double groundY, double angle, double scale, Color paint);

// ---- race loops --------------------------------------------------------------------

enum class Texture { None, Wind, Geiger, Water, Hum, Fire, Frogs, Shimmer, Rain };
struct RaceTune {
  double bpm = 100;
  int bars = 16;
  int root = 45;                        ///< MIDI note of the key's tonic (A2)
  std::vector<int> progression = {0, -2, -4, -5};  ///< chord roots above the tonic, two bars each
  bool minor = true;
  const char* kick = "x.......x.......";   ///< sixteenths of a bar
  const char* snare = "....x.......x...";
  const char* hat = "..x...x...x...x.";
  const char* bass = "x.x.x.x.x.x.x.x.";   ///< bass plucks on the chord root
  std::vector<int> riff;                  ///< 16 steps of scale degrees over the chord, -99 a rest
  int riffFromBar = 4;
  double kickGain = 0.55, snareGain = 0.3, hatGain = 0.11, bassGain = 0.42, leadGain = 0.2, padGain = 0.08;
  double leadBright = 0.6, leadOctave = 12;
  Texture texture = Texture::None;
  double textureGain = 0.1;
  double reverb = 0.22;
};
/// Renders the loop and writes it as sounds/race/run<N>.mp3.
void raceMusic(Context& ctx, int race, const RaceTune& t);

}  // namespace assetgen::track
