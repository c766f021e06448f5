/*
 * Draws track artwork with cairo and renders the looping music of a race. A track's ground line is
 * read from its JSON profile into a Surface, and the ground painter takes every layer from that
 * line by shifting it downwards. Props and sky parts are separate painters that take a cairo
 * context or canvas, and the write helpers cut finished canvases into image files. Randomness
 * comes from generators passed in or made by name from the Context, so the order of random draws
 * is part of the result. The music is mixed layer by layer into one buffer, then given reverb,
 * normalised and encoded.
 */
#include "groups/track_common.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/noise.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/sound.h"
#include "framework/targets.h"
#include "tracks/surface_profile.h"

namespace assetgen::track {

// The path ends in a slash because callers append the file name directly.
std::string dirOf(int race) { return playDir() + "race/" + std::to_string(race) + "/"; }

// ---- the surface line --------------------------------------------------------------

double Surface::y(double x) const {
  // Beyond either end the height stays level. These two exits also leave x strictly between the
  // first and last point, which the search below relies on. The line must not be empty and must be
  // sorted by x.
  if (x <= line.front().x) return line.front().y;
  if (x >= line.back().x) return line.back().y;
  // Binary search that keeps line[lo].x <= x < line[hi].x. The divisor below is therefore above
  // zero even when two points share an x: with points at 0, 10, 10, 20 and x = 10, lo ends on the
  // second 10 and its height is returned.
  size_t lo = 0, hi = line.size() - 1;
  while (hi - lo > 1) {
    size_t mid = (lo + hi) / 2;
    (line[mid].x <= x ? lo : hi) = mid;
  }
  double t = (x - line[lo].x) / (line[hi].x - line[lo].x);
  return line[lo].y + (line[hi].y - line[lo].y) * t;
}

// Shifts the line straight down by d (y grows downwards), not at right angles to the slope. No
// points are interpolated at x0 or x1: existing points up to 16 px outside the range are kept, so
// a piece can begin and end a little off the limits asked for. Where the range runs past the
// track, one level point is added at the limit.
Poly Surface::offset(double d, double x0, double x1) const {
  Poly p;
  if (x0 < line.front().x) p.push_back({x0, line.front().y + d});
  for (const Pt& q : line)
    if (q.x >= x0 - 16 && q.x <= x1 + 16) p.push_back({q.x, q.y + d});
  if (x1 > line.back().x) p.push_back({x1, line.back().y + d});
  return p;
}

// Every failure throws with the file path in the message: an unreadable file, broken JSON, a
// missing "ground", or an error reported by the profile parser.
Surface loadSurface(const Context& ctx, int race) {
  std::filesystem::path file = ctx.dataDir() / "tracks" / ("track" + std::to_string(race) + ".json");
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions switched off, a syntax error comes back as a discarded value, which the next
  // line tests before looking inside.
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.contains("ground")) throw std::runtime_error(file.string() + ": no \"ground\"");
  std::string error;
  tarvik::surface::Profile profile = tarvik::surface::parseProfile(j["ground"], error);
  if (!error.empty()) throw std::runtime_error(file.string() + ": " + error);
  // The segments' own lines, joined: exactly the top of the collision polygons.
  Surface s;
  // Segments count from 1 and have local x values, so segment 3 moves right by 2 * kSegW. From the
  // second segment on, the first point is skipped because it is the joint already added by the
  // segment before.
  for (int i = 1; i <= tarvik::surface::kSegments; ++i) {
    auto seg = profile.segmentLine(i);
    for (size_t k = (i == 1 ? 0 : 1); k < seg.size(); ++k) s.line.push_back({seg[k].x + kSegW * (i - 1), seg[k].y});
  }
  return s;
}

// Joins two lines into one closed outline: along the top, then back along the bottom in reverse.
// Both must run left to right, or the outline crosses itself.
Poly band(const Poly& top, const Poly& bottom) {
  Poly p = top;
  p.insert(p.end(), bottom.rbegin(), bottom.rend());
  return p;
}

// ---- writing ---------------------------------------------------------------------

void writeSegments(Context& ctx, const Canvas& world, int race, const std::string& prefix, const std::string& suffix) {
  // File numbers start at 1 while the crop index starts at 0, so the strip at 2 * kSegW gets
  // number 3. The count is written out here, so a change to kSegments in loadSurface has to be
  // matched in this loop.
  for (int i = 0; i < 4; ++i) {
    auto seg = world.crop(i * kSegW, 0, kSegW, world.height());
    ctx.png(*seg, dirOf(race) + prefix + std::to_string(i + 1) + suffix + ".png");
  }
}

// The pieces lie side by side on the canvas, so their order in the list sets where each one is
// cut: widths of 300 and 200 give crops at x = 0 and x = 300. A name ending in .jpg picks the
// format, and any other name is written as PNG.
void writePieces(Context& ctx, const Canvas& c, int race, std::initializer_list<std::pair<const char*, int>> pieces) {
  int x = 0;
  for (const auto& [name, w] : pieces) {
    auto piece = c.crop(x, 0, w, c.height());
    std::string file = name;
    if (file.ends_with(".jpg")) ctx.jpg(*piece, dirOf(race) + file);
    else ctx.png(*piece, dirOf(race) + file);
    x += w;
  }
}

// ---- the ground --------------------------------------------------------------------

void paintGround(Canvas& c, const Surface& s, const GroundStyle& g, Context& ctx) {
  cairo_t* cr = c.cr();
  // One random stream feeds the layers in turn. Adding, removing or reordering a draw changes the
  // look of everything painted from this stream afterwards.
  Rng rng = ctx.rng("ground");
  const double W = c.width();
  // The outline reaches 2 px past the left, right and bottom of the canvas, which keeps the soft
  // edge of the clip out of the picture.
  Poly body = s.offset(0, -2, W + 2);
  body.push_back({W + 2, kSegH + 2});
  body.push_back({-2, kSegH + 2});
  // This outer clip stays active through soil, strata, stones and crust, so none of them can spill
  // into the air above the surface.
  cairo_save(cr);
  tracePoly(cr, body);
  cairo_clip(cr);
  setLinear(cr, 0, 200, 0, kSegH, {{0, g.soilTop}, {0.5, g.soilMid}, {1, g.soilBottom}});
  cairo_paint(cr);
  for (const auto& st : g.strata) {
    // Top and bottom edges are wobbled separately, so a layer's thickness varies along the track.
    // They run 20 px past the canvas to keep their ragged ends out of sight. Later strata cover
    // earlier ones.
    Poly top = wobble(s.offset(st.depth, -20, W + 20), rng, 4, 40, false);
    Poly bottom = wobble(s.offset(st.depth + st.thick, -20, W + 20), rng, 4, 40, false);
    fillPoly(cr, band(top, bottom), st.color);
  }
  for (int i = 0; i < g.stones; ++i) {
    double x = rng.range(0, W);
    double y = s.y(x) + rng.range(g.crustDepth + 18, 320);
    // A stone placed too deep is dropped, not moved, so g.stones is an upper limit. It is dropped
    // before its size and colour are drawn.
    if (y > kSegH + 10) continue;
    double r = g.stoneSize * rng.range(0.35, 1.2);
    Color col = g.stone.mix(g.soilMid, rng.range(0, 0.5));
    Poly stone = wobble(ellipsePoly(x, y, r * rng.range(1, 1.8), r, 14), rng, r * 0.15, 3);
    drawShape(cr, stone, {.fill = col, .rim = 1.5, .rimMix = 0.3, .shade = 2, .shadeAlpha = 0.3, .outline = 1.2});
  }
  mottle(c, 64, 5, 0.09, ctx.seed("soil"));
  // The top band along the surface.
  Poly crustBottom = wobble(s.offset(g.crustDepth, -20, W + 20), rng, 1.5, 24, false);
  Poly crust = band(s.offset(0, -20, W + 20), crustBottom);
  fillPoly(cr, crust, g.crust);
  // A second clip inside the soil clip. The speckles, patches and cracks below are placed by their
  // centre or start point and would otherwise stick out of the crust.
  cairo_save(cr);
  tracePoly(cr, crust);
  cairo_clip(cr);
  // The number of marks grows with the canvas width, so the density stays the same on any track:
  // at a width of 4000, gravel gets 1600 pebbles and asphalt 40 patches. Concrete shares the
  // gravel speckle and then adds its joints.
  switch (g.top) {
  case Top::Gravel:
  case Top::Concrete:
    for (int i = 0; i < static_cast<int>(W / 2.5); ++i) {
      double x = rng.range(0, W);
      double y = s.y(x) + rng.range(1, g.crustDepth);
      fillPoly(cr, ellipsePoly(x, y, rng.range(1, 2.6), rng.range(0.8, 1.9), 8), (rng.chance(0.5) ? g.crust.darker(0.35) : g.crust.lighter(0.3)).alpha(0.8));
    }
    if (g.top == Top::Concrete) {  // slab joints
      setColor(cr, pal::ink.alpha(0.55));
      cairo_set_line_width(cr, 1.4);
      // The step is drawn anew each time round, so the slabs are 90 to 160 px long and no two
      // tracks of joints look ruled.
      for (double x = rng.range(0, 80); x < W; x += rng.range(90, 160)) {
        cairo_move_to(cr, x, s.y(x));
        cairo_line_to(cr, x + rng.range(-2, 2), s.y(x) + g.crustDepth);
        cairo_stroke(cr);
      }
    }
    break;
  case Top::Asphalt:
    for (int i = 0; i < static_cast<int>(W / 100); ++i) {  // patches
      double x = rng.range(0, W), w = rng.range(40, 160);
      Poly patch = band(s.offset(rng.range(1, 3), x, x + w), s.offset(rng.range(g.crustDepth - 4, g.crustDepth), x, x + w));
      fillPoly(cr, patch, rng.chance(0.5) ? pal::ink.alpha(0.3) : pal::concrete.alpha(0.16));
    }
    setColor(cr, pal::ink.alpha(0.7));
    cairo_set_line_width(cr, 1.1);
    for (int i = 0; i < static_cast<int>(W / 28); ++i) {  // cracks
      double x = rng.range(0, W), y = s.y(x) + rng.range(3, g.crustDepth - 2);
      cairo_move_to(cr, x, y);
      // Both line ends are measured from the crack's start, not from each other, so a crack can
      // bend back on itself.
      cairo_line_to(cr, x + rng.range(-10, 10), y + rng.range(-3, 3));
      cairo_line_to(cr, x + rng.range(-18, 18), y + rng.range(-4, 4));
      cairo_stroke(cr);
    }
    break;
  case Top::Mud:
    for (int i = 0; i < static_cast<int>(W / 12); ++i) {  // wet sheen and puddles
      double x = rng.range(0, W), w = rng.range(10, 60);
      double y = s.y(x) + rng.range(1, g.crustDepth * 0.6);
      fillPoly(cr, ellipsePoly(x, y, w / 2, rng.range(1, 2.5), 16), rng.chance(0.6) ? g.crust.lighter(0.25).alpha(0.5) : pal::ink.alpha(0.3));
    }
    break;
  case Top::Ash:
    for (int i = 0; i < static_cast<int>(W / 3); ++i) {
      double x = rng.range(0, W), y = s.y(x) + rng.range(0, g.crustDepth);
      fillPoly(cr, ellipsePoly(x, y, rng.range(0.8, 2.4), rng.range(0.6, 1.6), 8), (rng.chance(0.3) ? pal::ink : pal::concrete.lighter(0.2)).alpha(0.6));
    }
    break;
  case Top::Grass:
    for (int i = 0; i < static_cast<int>(W / 5); ++i) {  // roots and dark earth in the turf
      double x = rng.range(0, W), y = s.y(x) + rng.range(2, g.crustDepth);
      fillPoly(cr, ellipsePoly(x, y, rng.range(1, 3), rng.range(0.8, 1.8), 8), g.crust.darker(0.35).alpha(0.6));
    }
    break;
  }
  cairo_restore(cr);
  // Drawn after the crust clip is gone but still under the soil clip. At 1.2 px down and 2.2 px
  // wide, the stroke covers depths of 0.1 to 2.3 px on level ground, so its full width stays
  // visible.
  strokeLine(cr, s.offset(1.2, -20, W + 20), 2.2, g.sunEdge);  // the low sun on the top edge
  strokeLine(cr, crustBottom, 1.3, pal::ink.alpha(0.45));
  cairo_restore(cr);  // soil clip
  // Grass has to wait until the soil clip is lifted, since the blades stand above the surface. A
  // grass colour with zero alpha turns it off.
  if (g.grass.a > 0) grass(cr, rng, s.at(0), 0, W, g.grassDensity, g.grassHeight, g.grass);
  grain(c, 0.05, ctx.seed("grain"));
}

void haze(Canvas& back, Color c) {
  cairo_t* cr = back.cr();
  cairo_save(cr);
  // ATOP colours only what is already painted and leaves the alpha as it was, so transparent parts
  // of the layer stay transparent. The strength of the haze is the alpha of c.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  setColor(cr, c);
  cairo_paint(cr);
  cairo_restore(cr);
}

// ---- skies and bands ---------------------------------------------------------------

void paintSky(Canvas& c, std::initializer_list<std::pair<double, Color>> stops) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.height());
  for (const auto& [t, col] : stops) addStop(p, t, col);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  // Cairo holds its own reference to the pattern while it is the source, so this releases only the
  // one made here.
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Painted from the outside in: a wide glow at half strength, a tighter one, then the disc on top.
// For r = 20 the glows reach 180 and 50 px.
void sunDisc(cairo_t* cr, double x, double y, double r, Color core, Color glow) {
  radialGlow(cr, x, y, r * 9, glow.alpha(glow.a * 0.5), r * 4.5);
  radialGlow(cr, x, y, r * 2.5, glow);
  fillPoly(cr, ellipsePoly(x, y, r, r, 40), core);
}

// Repeats a shape that crosses the left or right edge on the opposite side, so the picture joins
// up when tiled. With a period of 1000 and a reach of 100, a shape at 950 is also drawn at -50.
// The callback can run up to three times and must paint the same shape each time.
void tiled(double x, double reach, double period, const std::function<void(double)>& draw) {
  for (double dx : {0.0, -period, period})
    if (dx == 0 || (x + dx + reach > 0 && x + dx - reach < period)) draw(x + dx);
}

void cloudBand(Canvas& c, Rng& rng, const CloudBand& b) {
  cairo_t* cr = c.cr();
  const double W = c.width();
  for (int i = 0; i < b.count; ++i) {
    double cx = rng.range(0, W), cy = rng.range(b.yMin, b.yMax);
    double w = rng.range(b.wMin, b.wMax), h = rng.range(b.hMin, b.hMax);
    // Each cloud gets a generator of its own, and every wrapped copy starts from a fresh copy of
    // it. Sharing one generator would give the two halves of a cloud different shapes and show a
    // seam. It also keeps rng independent of how many copies are drawn.
    Rng shape = rng.fork();
    tiled(cx, w, W, [&](double x) {
      Rng r = shape;
      cloud(cr, r, x, cy, w, h, b.body, b.lit);
    });
  }
}

void smokePuff(cairo_t* cr, Rng& rng, double cx, double cy, double w, double h, Color c) {
  // At least five blobs, or one per 18 px of width: a puff 180 px wide gets ten.
  int blobs = std::max(5, static_cast<int>(w / 18));
  for (int i = 0; i < blobs; ++i) {
    double x = cx + rng.range(-0.45, 0.45) * w, y = cy + rng.range(-0.35, 0.35) * h;
    // Taking the smaller of the width and 1.6 times the height keeps blobs in a flat puff small:
    // 200 by 50 gives radii of 20 to 40 px.
    double r = rng.range(0.25, 0.5) * std::min(w, h * 1.6);
    radialGlow(cr, x, y, r, c.alpha(c.a * rng.range(0.5, 1.0)), r * rng.range(0.6, 0.9));
  }
}

void smokePlume(cairo_t* cr, Rng& rng, double x, double baseY, double height, double width, double lean, Color c) {
  const int steps = 18;
  for (int i = 0; i < steps; ++i) {
    // t runs from exactly 0 at the base to 1 at the top. The sideways drift grows with its square,
    // so the smoke leaves upright and bends over higher up, while the jitter is zero at the mouth.
    double t = i / (steps - 1.0);
    double px = x + lean * height * t * t + rng.range(-6, 6) * t;
    double py = baseY - height * t;
    // The radius grows from 0.35 to 1.75 times the width while the alpha falls to a quarter, so
    // the smoke thins as it spreads.
    double r = width * (0.35 + 1.4 * t);
    radialGlow(cr, px, py, r, c.alpha(c.a * (1 - 0.75 * t)), r * 0.75);
  }
}

// ---- props --------------------------------------------------------------------------

void pine(cairo_t* cr, Rng& rng, double x, double groundY, double height, Color c, double outline, double bare) {
  // Used as a half width: the foot of the trunk is twice this value across.
  double trunkW = std::max(2.0, height * 0.035);
  double lean = rng.range(-0.05, 0.05);
  Pt top{x + lean * height, groundY - height};
  Poly trunk = {{x - trunkW, groundY + 2}, {top.x - trunkW * 0.3, top.y}, {top.x + trunkW * 0.3, top.y}, {x + trunkW, groundY + 2}};
  std::vector<Poly> tiers;
  const int n = std::max(4, static_cast<int>(height / 22));
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) / n;  // 0 at the bottom tier
    // Lower tiers are more likely to be missing. With bare = 0.8 and ten tiers, the chance is 0.78
    // at the bottom and 0.42 at the top.
    if (rng.chance(bare * (1 - t * 0.5))) continue;  // a dead tree has lost its lower boughs
    double ty = groundY - height * (0.25 + 0.72 * t);
    double half = height * 0.22 * (1 - t * 0.85) * rng.range(0.75, 1.15);
    double cx = x + lean * height * (0.25 + 0.72 * t);
    double droop = height * 0.07 * (1 - t * 0.5);
    Poly tier = {{cx, ty - droop * 1.6},
                 {cx + half * 0.5, ty - droop * 0.2},
                 {cx + half, ty + droop * rng.range(0.6, 1.1)},
                 {cx + half * 0.3, ty + droop * 0.4},
                 {cx - half * 0.3, ty + droop * 0.4},
                 {cx - half, ty + droop * rng.range(0.6, 1.1)},
                 {cx - half * 0.5, ty - droop * 0.2}};
    tiers.push_back(wobble(tier, rng, std::max(0.5, height * 0.006), 6));
  }
  // All ink goes down before any fill. The fills then cover the inner half of each line and the
  // ink between overlapping tiers, leaving one outline around the whole tree. That is why the
  // width is doubled.
  if (outline > 0) {
    inkOutline(cr, trunk, outline * 2);
    for (const Poly& t : tiers) inkOutline(cr, t, outline * 2);
  }
  fillPoly(cr, trunk, c.darker(0.15));
  for (const Poly& t : tiers) fillPoly(cr, t, c);
  if (bare > 0.3) {  // a few bare branches where the needles fell, bent and broken off
    int sticks = rng.between(1, 2 + static_cast<int>(bare * 3));
    for (int i = 0; i < sticks; ++i) {
      double t = rng.range(0.1, 0.6);
      double by = groundY - height * t;
      double bx = x + lean * height * t;
      double len = height * 0.16 * (1 - t * 0.6) * rng.range(0.4, 1.0);
      double side = rng.chance(0.5) ? 1 : -1;
      // Measured as drop per unit of length, with y growing downwards: positive values hang,
      // negative ones point up.
      double droop = rng.range(-0.35, 0.45);
      Pt mid{bx + side * len * 0.55, by + len * droop * 0.4};
      Pt tip{bx + side * len, by + len * droop + rng.range(-3, 3)};
      strokeLine(cr, {{bx, by}, mid, tip}, std::max(1.0, trunkW * 0.35), c.darker(0.2));
    }
  }
}

void reeds(cairo_t* cr, Rng& rng, double x, double groundY, double height, double width, Color c) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  int stems = std::max(5, static_cast<int>(width / 3));
  for (int i = 0; i < stems; ++i) {
    double bx = x + rng.range(-width / 2, width / 2);
    double h = height * rng.range(0.45, 1.0);
    // Stems lean away from the middle of the clump: the second term adds up to 0.15 at the right
    // edge and takes off as much at the left. The width must not be zero.
    double lean = rng.range(-0.25, 0.25) + (bx - x) / width * 0.3;
    Color col = c.mix(pal::ochre, rng.range(0, 0.35)).darker(rng.range(0, 0.3));
    setColor(cr, col);
    cairo_set_line_width(cr, rng.range(1.2, 2.4));
    double tx = bx + lean * h, ty = groundY - h;
    cairo_move_to(cr, bx, groundY + 2);
    // The control points take only 10% of the lean at half height and 60% at 85%, so a stem rises
    // nearly straight and bends near its tip.
    cairo_curve_to(cr, bx + lean * h * 0.1, groundY - h * 0.5, bx + lean * h * 0.6, groundY - h * 0.85, tx, ty);
    cairo_stroke(cr);
    // A quarter of the stems get a head, half of the rest (37.5%) a leaf, and the remainder stay
    // plain.
    if (rng.chance(0.25)) {  // a cattail
      cairo_save(cr);
      cairo_translate(cr, tx - lean * h * 0.12, ty + h * 0.12);
      // The lean is sideways travel per unit of height, so its arctangent is the angle that lines
      // the head up with the stem.
      cairo_rotate(cr, std::atan(lean));
      Poly head = ellipsePoly(0, 0, 3, h * 0.07 + 3, 12);
      fillPoly(cr, head, pal::umber.darker(0.25));
      cairo_restore(cr);
    } else if (rng.chance(0.5)) {  // a blade leaf bending out
      double side = rng.chance(0.5) ? 1 : -1;
      double ly = groundY - h * rng.range(0.2, 0.5);
      cairo_move_to(cr, bx + lean * h * 0.1, ly);
      cairo_curve_to(cr, bx + side * h * 0.15, ly - h * 0.2, bx + side * h * 0.3, ly - h * 0.15, bx + side * h * 0.38, ly + h * 0.05);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

void woodFence(cairo_t* cr, Rng& rng, double x0, double x1, const std::function<double(double)>& groundY, double height, Color c) {
  double prevX = 0;
  bool first = true;
  // Posts are 46 to 62 px apart, so the last one usually stands short of x1. If x1 is left of x0,
  // nothing is drawn.
  for (double x = x0; x <= x1; x += rng.range(46, 62)) {
    double base = groundY(x);
    double lean = rng.range(-0.12, 0.12);
    Poly post = {{x - 3, base + 3}, {x - 3 + lean * height, base - height}, {x + 3 + lean * height, base - height - 2}, {x + 3, base + 3}};
    drawShape(cr, wobble(post, rng, 0.6, 8), {.fill = c.darker(0.1), .rim = 1.5, .rimMix = 0.3, .shade = 2, .outline = 1.8});
    if (!first) {
      for (double r : {0.35, 0.75}) {
        if (rng.chance(0.18)) continue;  // a missing rail
        // The left end uses the ground under the previous post and the right end the ground here,
        // so rails follow a slope. The first post has no neighbour yet and gets no rails.
        double ya = groundY(prevX) - height * r, yb = base - height * r + rng.range(-4, 4);
        Poly rail = {{prevX, ya - 3}, {x, yb - 3}, {x, yb + 3}, {prevX, ya + 3}};
        drawShape(cr, wobble(rail, rng, 0.5, 10), {.fill = c, .rim = 1.2, .rimMix = 0.35, .shade = 1.5, .outline = 1.6});
      }
    }
    prevX = x;
    first = false;
  }
}

void warningSign(cairo_t* cr, Rng& rng, double x, double groundY, double height, Sign kind, double tilt) {
  cairo_save(cr);
  // From here the origin is the foot of the post and up is negative y, so the tilt swings the
  // whole sign about the point where it enters the ground.
  cairo_translate(cr, x, groundY);
  cairo_rotate(cr, tilt);
  Poly post = rectPoly(-2.5, -height, 5, height + 3);
  drawShape(cr, post, {.fill = pal::concreteDark, .rim = 1, .shade = 0, .outline = 1.6});
  const double s = 20;
  // The triangle stands 32 px above the post's top and reaches 2 px below it, so plate and post
  // overlap without a gap.
  Poly plate = polyOf({0, -height - s * 1.6, s, -height + s * 0.1, -s, -height + s * 0.1});
  drawShape(cr, wobble(plate, rng, 0.6, 6), {.fill = Color::hex(0xd8b040).mix(pal::ochre, 0.3), .rim = 2, .shade = 4, .outline = 2});
  cairo_save(cr);
  tracePoly(cr, plate);
  cairo_clip(cr);
  rustSpots(cr, rng, 0, -height - s * 0.5, s * 0.8, s * 0.6, 5, 3);
  cairo_restore(cr);
  const double cy = -height - s * 0.42;
  setColor(cr, pal::ink.alpha(0.9));
  if (kind == Sign::Radiation) {
    for (int i = 0; i < 3; ++i) {
      // Three blades 120 degrees apart, the first pointing straight up, each one radian wide.
      double a = -M_PI / 2 + 2 * M_PI * i / 3;
      cairo_new_path(cr);
      cairo_arc(cr, 0, cy, s * 0.55, a - 0.5, a + 0.5);
      // The inner arc runs backwards so that the path goes round the blade once. Two arcs in the
      // same direction would cross the shape.
      cairo_arc_negative(cr, 0, cy, s * 0.16, a + 0.5, a - 0.5);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 0, cy, s * 0.1, 0, 2 * M_PI);
    cairo_fill(cr);
  } else if (kind == Sign::Lightning) {
    fillPoly(cr, polyOf({2, cy - s * 0.6, -6, cy + 1, -1, cy + 1, -3, cy + s * 0.6, 6, cy - 2, 1, cy - 2}), pal::ink.alpha(0.9));
  } else {
    // Every other kind gets an exclamation mark: a bar from 10 px above cy to 2 px below it, then
    // a dot.
    cairo_rectangle(cr, -2, cy - s * 0.5, 4, s * 0.6);
    cairo_rectangle(cr, -2, cy + s * 0.2, 4, 4);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Returns the points where wires attach, one for each cross-arm from the lowest up, so the caller
// can string lines between pylons.
std::vector<Pt> pylon(cairo_t* cr, Rng& rng, double x, double groundY, double height, Color steel, double outline) {
  (void)rng;
  const double baseHalf = height * 0.16, waistHalf = height * 0.045;
  const double topY = groundY - height;
  auto halfAt = [&](double t) {  // t 0 at the ground, 1 at the top
    // Two straight tapers that meet at t = 0.6. For a height of 200 the half width goes from 32 at
    // the ground to 9 at the waist and 6.84 at the top.
    return t < 0.6 ? baseHalf + (waistHalf - baseHalf) * (t / 0.6) : waistHalf * (1 - (t - 0.6) * 0.6);
  };
  // Bars are collected first and stroked later, because all the ink has to lie beneath all the
  // steel. Stroking each bar at once would put ink across its neighbours.
  std::vector<std::pair<Pt, Pt>> bars;
  const int levels = 9;
  for (int i = 0; i < levels; ++i) {
    double t0 = i / static_cast<double>(levels), t1 = (i + 1) / static_cast<double>(levels);
    double y0 = groundY - height * t0, y1 = groundY - height * t1;
    double h0 = halfAt(t0), h1 = halfAt(t1);
    bars.push_back({{x - h0, y0}, {x + h1, y1}});
    bars.push_back({{x + h0, y0}, {x - h1, y1}});
    bars.push_back({{x - h1, y1}, {x + h1, y1}});
  }
  // The cross-arms: three levels of wires.
  std::vector<Pt> hang;
  const double arms[3] = {0.68, 0.8, 0.92};
  for (int k = 0; k < 3; ++k) {
    double ay = groundY - height * arms[k];
    double reach = height * (k == 1 ? 0.2 : 0.15);
    bars.push_back({{x - reach, ay}, {x + reach, ay}});
    bars.push_back({{x - reach, ay}, {x, ay - height * 0.04}});
    bars.push_back({{x + reach, ay}, {x, ay - height * 0.04}});
    // The side alternates: right on the lowest arm, left on the middle one, right on the top one.
    // The point hangs below the arm by the length of the insulator drawn at the end.
    hang.push_back({x + (k % 2 == 0 ? reach : -reach) * 0.9, ay + height * 0.04});
  }
  Poly legL, legR;
  for (int i = 0; i <= 12; ++i) {
    double t = i / 12.0;
    legL.push_back({x - halfAt(t), groundY - height * t});
    legR.push_back({x + halfAt(t), groundY - height * t});
  }
  legL.push_back({x, topY - height * 0.03});
  legR.push_back({x, topY - height * 0.03});
  double w = std::max(1.2, height * 0.008);
  if (outline > 0) {
    // The ink is wider than the steel by outline in total, so half of that shows on each side.
    for (auto& [a, b] : bars) strokeLine(cr, {a, b}, w + outline, pal::ink);
    strokeLine(cr, legL, w * 2.2 + outline, pal::ink);
    strokeLine(cr, legR, w * 2.2 + outline, pal::ink);
  }
  for (auto& [a, b] : bars) strokeLine(cr, {a, b}, w, steel);
  strokeLine(cr, legL, w * 2.2, steel);
  strokeLine(cr, legR, w * 2.2, steel.darker(0.15));
  for (const Pt& p : hang) {  // insulators
    strokeLine(cr, {{p.x, p.y - height * 0.04}, p}, w * 2.5, pal::concrete.lighter(0.25));
  }
  return hang;
}

// An outline of zero gives a flat shape for the distance: it also switches off rim, shading,
// window edges and rust. The position b.x is the left wall, not the middle.
void building(cairo_t* cr, Rng& rng, const Building& b) {
  double top = b.base - b.h;
  Poly wall = {{b.x, b.base + 4}, {b.x, top}};
  if (b.broken > 0) {
    int teeth = rng.between(2, 5);
    // Broken scales how deep the top edge is bitten. At a height of 200 and broken = 0.5, inner
    // points drop by up to 30 px and the right corner by up to 20, while the left corner keeps its
    // full height before the wobble.
    for (int t = 1; t < teeth; ++t) wall.push_back({b.x + b.w * t / teeth + rng.range(-6, 6), top + rng.range(0, b.h * 0.3 * b.broken)});
    wall.push_back({b.x + b.w, top + rng.range(0, b.h * 0.2 * b.broken)});
  } else {
    wall.push_back({b.x + b.w, top});
  }
  wall.push_back({b.x + b.w, b.base + 4});
  wall = wobble(wall, rng, 1.0, 10);
  drawShape(cr, wall, {.fill = b.wall, .rim = b.outline > 0 ? 3.0 : 0.0, .rimMix = 0.3, .shade = b.outline > 0 ? 10.0 : 0.0, .shadeAlpha = 0.3, .outline = b.outline});
  // Joints, stains and windows are laid out for the full rectangle, and this clip cuts them off
  // along the broken top.
  cairo_save(cr);
  tracePoly(cr, wall);
  cairo_clip(cr);
  const double floorH = b.h / std::max(1, b.floors);
  if (b.bricks) {
    setColor(cr, pal::ink.alpha(0.14));
    cairo_set_line_width(cr, 0.8);
    for (double y = b.base; y > top; y -= 7) {
      cairo_move_to(cr, b.x, y);
      cairo_line_to(cr, b.x + b.w, y);
      // Bricks are 14 px long in courses of 7 px, and every second course starts half a brick
      // further along.
      for (double x = b.x + (static_cast<int>((b.base - y) / 7) % 2 ? 0 : 7); x < b.x + b.w; x += 14) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - 7);
      }
    }
    // One stroke for the whole path, so the translucent ink does not darken where joints cross.
    cairo_stroke(cr);
  } else {
    setColor(cr, pal::ink.alpha(0.22));
    cairo_set_line_width(cr, 1.1);
    for (int f = 1; f < b.floors; ++f) {
      cairo_move_to(cr, b.x, b.base - f * floorH);
      cairo_line_to(cr, b.x + b.w, b.base - f * floorH);
    }
    cairo_stroke(cr);
  }
  for (int s = 0; s < 4; ++s) {  // stains running down
    double sx = b.x + rng.range(0.1, 0.9) * b.w;
    setLinear(cr, sx, top, sx, top + b.h * 0.6, {{0, pal::ink.alpha(0.22)}, {1, pal::ink.alpha(0)}});
    cairo_rectangle(cr, sx - rng.range(3, 8), top, rng.range(6, 16), b.h * 0.6);
    cairo_fill(cr);
  }
  // One column per 30 px, but at least one. A wall 120 px wide gets four columns and windows of 15
  // px, just under the limit of 16.
  int cols = std::max(1, static_cast<int>(b.w / 30));
  double winW = std::min(16.0, b.w / cols * 0.5);
  for (int f = 0; f < b.floors; ++f) {
    for (int c = 0; c < cols; ++c) {
      if (rng.chance(0.1)) continue;
      // Windows are centred in their column. With floors 40 px high, each starts 11.2 px below the
      // floor's top edge and is 18 px tall.
      double wx = b.x + (c + 0.5) * b.w / cols - winW / 2, wy = b.base - (f + 1) * floorH + floorH * 0.28;
      double wh = floorH * 0.45;
      Poly win = wobble(rectPoly(wx, wy, winW, wh), rng, 0.5, 6);
      if (rng.chance(b.lit)) {
        fillPoly(cr, win, pal::windowWarm.mix(pal::sunGlow, 0.3));
      } else {
        fillPoly(cr, win, pal::ink.lighter(0.06));
      }
      if (b.outline > 0) edgeBand(cr, win, 1.5, 1.5, b.wall.lighter(0.3).alpha(0.6));
    }
  }
  if (b.outline > 0) rustSpots(cr, rng, b.x + b.w / 2, top + b.h * 0.3, b.w / 2, b.h * 0.3, 5, 5);
  cairo_restore(cr);
}

// Returns the middle of the mouth, which suits smokePlume as its starting point. A zero outline
// leaves out rim and shading as well.
Pt chimney(cairo_t* cr, Rng& rng, double x, double groundY, double height, double width, Color c, double outline) {
  double topW = width * 0.7;
  Poly stack = {{x - width / 2, groundY + 2}, {x - topW / 2, groundY - height}, {x + topW / 2, groundY - height}, {x + width / 2, groundY + 2}};
  stack = wobble(stack, rng, 0.8, 12);
  drawShape(cr, stack, {.fill = c, .rim = outline > 0 ? 3.0 : 0.0, .rimMix = 0.3, .shade = outline > 0 ? width * 0.25 : 0.0, .outline = outline});
  cairo_save(cr);
  tracePoly(cr, stack);
  cairo_clip(cr);
  for (double t : {0.08, 0.16, 0.6}) {  // bands
    // Here t counts down from the top, so two bands sit near the mouth and one below the middle.
    // They are drawn wider than the stack and trimmed by the clip.
    double y = groundY - height * (1 - t);
    fillPoly(cr, rectPoly(x - width, y, width * 2, height * 0.025), c.darker(0.35));
  }
  cairo_restore(cr);
  return {x, groundY - height};
}

void tank(cairo_t* cr, Rng& rng, double x, double groundY, double w, double h, Color c, double outline, bool dome) {
  Poly body;
  body.push_back({x - w / 2, groundY + 2});
  body.push_back({x - w / 2, groundY - h});
  if (dome) {
    for (int i = 1; i < 12; ++i) {
      // The angle runs from left to right, so the dome's points follow on from the left corner in
      // outline order. The two end points of the arc are left out because they are the corners
      // pushed before and after.
      double a = M_PI - M_PI * i / 12;
      body.push_back({x + std::cos(a) * w / 2, groundY - h - std::sin(a) * w * 0.22});
    }
  }
  body.push_back({x + w / 2, groundY - h});
  body.push_back({x + w / 2, groundY + 2});
  drawShape(cr, wobble(body, rng, 0.8, 10), {.fill = c, .rim = outline > 0 ? 3.0 : 0.0, .rimMix = 0.3, .shade = outline > 0 ? w * 0.2 : 0.0, .outline = outline});
  cairo_save(cr);
  tracePoly(cr, body);
  cairo_clip(cr);
  setColor(cr, pal::ink.alpha(0.3));
  cairo_set_line_width(cr, 1.2);
  for (double y = groundY - h * 0.25; y > groundY - h; y -= h * 0.25) {
    cairo_move_to(cr, x - w / 2, y);
    cairo_line_to(cr, x + w / 2, y);
  }
  cairo_stroke(cr);
  // Rust and rivets are only for tanks with an outline; the rivets follow the seams just drawn, 14
  // px apart.
  if (outline > 0) {
    rustSpots(cr, rng, x, groundY - h / 2, w / 2, h / 2, 12, 5);
    for (double y = groundY - h * 0.25; y > groundY - h; y -= h * 0.25)
      for (double rx = x - w / 2 + 6; rx < x + w / 2; rx += 14) rivet(cr, rx, y, 1.3);
  }
  cairo_restore(cr);
}

// Here x is the left wall, unlike chimney and tank, where it is the middle.
void barn(cairo_t* cr, Rng& rng, double x, double groundY, double w, double h, Color wall, Color roof, double outline) {
  const double eave = groundY - h * 0.6, ridgeY = groundY - h;
  // The gable's peak stays 8% of the height below the ridge, so the wall does not show through the
  // roof sheets drawn over it.
  Poly body = {{x, groundY + 3}, {x, eave}, {x + w / 2, ridgeY + h * 0.08}, {x + w, eave}, {x + w, groundY + 3}};
  body = wobble(body, rng, 1.0, 10);
  drawShape(cr, body, {.fill = wall, .rim = 3, .rimMix = 0.3, .shade = 10, .outline = outline});
  cairo_save(cr);
  tracePoly(cr, body);
  cairo_clip(cr);
  setColor(cr, pal::ink.alpha(0.3));
  cairo_set_line_width(cr, 1.2);
  for (double px = x + 9; px < x + w; px += 9) {  // vertical planks
    cairo_move_to(cr, px + rng.range(-1, 1), groundY + 3);
    // Planks run up to ridge height everywhere, and the clip trims them to the slope of the gable.
    cairo_line_to(cr, px + rng.range(-1, 1), ridgeY);
  }
  cairo_stroke(cr);
  // The big door with its cross brace, a hay loft hatch.
  double dw = w * 0.34, dh = h * 0.48, dx = x + w / 2 - dw / 2;
  Poly door = rectPoly(dx, groundY - dh, dw, dh + 3);
  fillPoly(cr, door, wall.darker(0.35));
  strokeLine(cr, {{dx, groundY - dh}, {dx + dw, groundY}}, 3, wall.lighter(0.15));
  strokeLine(cr, {{dx + dw, groundY - dh}, {dx, groundY}}, 3, wall.lighter(0.15));
  fillPoly(cr, rectPoly(x + w / 2 - w * 0.07, eave - h * 0.12, w * 0.14, h * 0.12), pal::ink.lighter(0.05));
  rustSpots(cr, rng, x + w / 2, groundY - h * 0.4, w / 2, h * 0.3, 8, 5);
  cairo_restore(cr);
  // The roof: two sheets with a sag and a hole.
  Poly roofL = {{x - w * 0.06, eave + 4}, {x + w / 2, ridgeY}, {x + w / 2, ridgeY + 8}, {x - w * 0.03, eave + 10}};
  Poly roofR = {{x + w / 2, ridgeY}, {x + w * 1.06, eave + 4}, {x + w * 1.03, eave + 10}, {x + w / 2, ridgeY + 8}};
  // The roof comes last and outside the wall clip, because it overhangs the walls by 6% of the
  // width on each side.
  for (const Poly& r : {roofL, roofR}) drawShape(cr, wobble(r, rng, 0.8, 8), {.fill = roof, .rim = 2, .rimMix = 0.35, .shade = 2, .outline = outline});
}

void hay(cairo_t* cr, Rng& rng, double x, double groundY, double r, Color c, double outline) {
  // The centre is 0.9 r above the ground but the lower half is 0.92 r deep, so the bale sinks in
  // slightly: about 1 px for r = 50.
  Poly bale = wobble(ellipsePoly(x, groundY - r * 0.9, r * 1.15, r * 0.92, 30), rng, r * 0.05, r * 0.3);
  drawShape(cr, bale, {.fill = c, .rim = 3, .rimMix = 0.35, .shade = r * 0.3, .outline = outline});
  cairo_save(cr);
  tracePoly(cr, bale);
  cairo_clip(cr);
  setColor(cr, c.darker(0.35).alpha(0.6));
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < 40; ++i) {  // straw strokes
    double a = rng.range(0, 2 * M_PI), d = rng.range(0, r);
    double sx = x + std::cos(a) * d, sy = groundY - r * 0.9 + std::sin(a) * d * 0.8;
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx + rng.range(-6, 6), sy + rng.range(-2, 2));
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void wreck(cairo_t* cr, Rng& rng, double x, double groundY, double angle, double scale, Color paint) {
  cairo_save(cr);
  // Cairo applies these in reverse to what is drawn: scale, then rotation about the car's own
  // origin, then the move. The origin ends up 4 px below the ground line.
  cairo_translate(cr, x, groundY + 4);
  cairo_rotate(cr, angle);
  cairo_scale(cr, scale, scale);
  CarStyle style;
  style.paint = paint;
  style.roofRack = false;
  drawCar(cr, rng, style);
  cairo_restore(cr);
}

// ---- race loops --------------------------------------------------------------------

namespace {

using namespace synth;

// Turns a scale degree, counted from 0, into semitones above the root. Degrees can pass the octave
// either way: in minor, 9 gives 12 + 3 = 15 and -1 gives -12 + 10 = -2.
int scaleStep(int degree, bool minor) {
  static const int minorSteps[7] = {0, 2, 3, 5, 7, 8, 10};
  static const int majorSteps[7] = {0, 2, 4, 5, 7, 9, 11};
  // Plain division rounds towards zero, so negative degrees are shifted by 6 first to round down.
  // This keeps d within 0 to 6 for the table lookup.
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int d = degree - octave * 7;
  return octave * 12 + (minor ? minorSteps[d] : majorSteps[d]);
}

// Patterns shorter than a bar repeat: "x..." hits steps 0, 4, 8 and 12. An empty pattern is
// silent. The step must not be negative.
bool hit(const char* pattern, int step) {
  size_t n = std::char_traits<char>::length(pattern);
  return n > 0 && pattern[static_cast<size_t>(step) % n] == 'x';
}

void texture(Pcm& music, const RaceTune& t, Rng& rng) {
  const size_t frames = music.frames();
  const double loop = music.seconds();
  // Extra sound is made past the end of the loop and blended in by loopCrossfade, so noise without
  // any period still joins up.
  const size_t fade = static_cast<size_t>(1.5 * music.rate);
  for (int ch = 0; ch < 2; ++ch) {
    // Each channel gets fresh noise from the same stream, so left and right differ and the sound
    // is wide.
    Mono raw = noise(frames + fade, rng);
    Mono out(raw.size(), 0.f);
    switch (t.texture) {
    case Texture::None: return;
    case Texture::Wind: {
      Biquad bp = Biquad::bandpass(420.0 + ch * 70, 0.7);
      for (size_t i = 0; i < raw.size(); ++i) {
        double s = static_cast<double>(i) / music.rate;
        // Three whole swells per loop, so the loudness at the end meets the loudness at the start.
        // Adding ch shifts the right channel's swell by one radian.
        out[i] = static_cast<float>(bp.run(raw[i]) * (0.55 + 0.45 * std::sin(2 * M_PI * s * 3 / loop + ch)));
      }
      break;
    }
    case Texture::Rain: {
      Biquad hp = Biquad::highpass(2500.0, 0.7);
      for (size_t i = 0; i < raw.size(); ++i) out[i] = static_cast<float>(hp.run(raw[i]) * 0.6);
      break;
    }
    case Texture::Water: {
      Biquad bp = Biquad::bandpass(700.0 + ch * 120, 1.6);
      OnePole lp = OnePole::at(1200);
      for (size_t i = 0; i < raw.size(); ++i) {
        double s = static_cast<double>(i) / music.rate;
        // The rate of the burble is itself swayed by a slower sine, which keeps it from sounding
        // like a steady tremolo. These rates are not fitted to the loop; the crossfade covers the
        // join.
        double burble = 0.5 + 0.5 * std::sin(2 * M_PI * (s * 2.3 + 0.4 * std::sin(2 * M_PI * s * 0.7 + ch)));
        out[i] = static_cast<float>(lp.lowpass(bp.run(raw[i])) * (0.4 + 0.6 * burble) * 2.0);
      }
      break;
    }
    case Texture::Geiger:
    case Texture::Fire: {
        // Sparse clicks (the counter) or denser pops over a low roar (fire).
      const double rate = t.texture == Texture::Geiger ? 9.0 : 24.0;
      Biquad roar = Biquad::lowpass(180.0, 0.7);
      for (size_t i = 0; i < raw.size(); ++i) {
        double r = t.texture == Texture::Fire ? roar.run(raw[i]) * 1.6 : 0.0;
        out[i] = static_cast<float>(r);
      }
      // The count follows the loop length: 20 seconds gives 180 clicks for the counter and 480
      // pops for fire.
      size_t clicks = static_cast<size_t>(rate * loop);
      for (size_t c = 0; c < clicks; ++c) {
        size_t at = static_cast<size_t>(rng.uniform() * static_cast<double>(frames));
        double amp = rng.range(0.4, 1.0);
        size_t len = t.texture == Texture::Geiger ? 90 : 260;
        // A click is a short piece of the raw noise, read from elsewhere in the buffer, that fades
        // to under 1% by its end. One that starts just before the loop point runs on into the fade
        // tail.
        for (size_t k = 0; k < len && at + k < out.size(); ++k) out[at + k] += static_cast<float>(amp * raw[(at * 7 + k) % raw.size()] * std::exp(-static_cast<double>(k) / (len / 5.0)));
      }
      break;
    }
    case Texture::Hum: {
      // The hum goes straight into the music and skips the crossfade, so it has to fit whole
      // cycles into the loop. The overtones are multiples of f and the swell turns four times per
      // loop, so they meet at the join too.
      const double f = loopFreq(50.0, loop);
      for (size_t i = 0; i < frames; ++i) {
        double s = static_cast<double>(i) / music.rate;
        double v = std::sin(2 * M_PI * f * s) + 0.5 * std::sin(4 * M_PI * f * s) + 0.35 * std::sin(6 * M_PI * f * s) + 0.2 * std::sin(10 * M_PI * f * s);
        music.at(i, ch) += static_cast<float>(t.textureGain * 0.5 * v * (0.8 + 0.2 * std::sin(2 * M_PI * s * 4 / loop)));
      }
      Biquad hp = Biquad::highpass(3000.0, 0.8);
      size_t sparks = static_cast<size_t>(3 * loop);
      for (size_t i = 0; i < raw.size(); ++i) out[i] = 0;
      for (size_t c = 0; c < sparks; ++c) {
        size_t at = static_cast<size_t>(rng.uniform() * static_cast<double>(frames));
        for (size_t k = 0; k < 1500 && at + k < out.size(); ++k) out[at + k] += static_cast<float>(hp.run(raw[at + k]) * std::exp(-static_cast<double>(k) / 300.0));
      }
      break;
    }
    case Texture::Frogs: {
      Biquad bp = Biquad::bandpass(300.0, 0.6);
      for (size_t i = 0; i < raw.size(); ++i) out[i] = static_cast<float>(bp.run(raw[i]) * 0.3);
      size_t croaks = static_cast<size_t>(1.2 * loop);
      for (size_t c = 0; c < croaks; ++c) {
        size_t at = static_cast<size_t>(rng.uniform() * static_cast<double>(frames));
        double f = rng.range(110, 190), len = rng.range(0.12, 0.25);
        size_t n = static_cast<size_t>(len * music.rate);
        for (size_t k = 0; k < n && at + k < out.size(); ++k) {
          double s = static_cast<double>(k) / music.rate;
          // Half a sine wave, zero at both ends, so a croak starts and stops without a click.
          double env = std::sin(M_PI * s / len);
          double pulse = 0.5 + 0.5 * std::sin(2 * M_PI * 28 * s);
          out[at + k] += static_cast<float>(0.9 * env * pulse * std::sin(2 * M_PI * f * s + 2 * std::sin(2 * M_PI * f * 2 * s)));
        }
      }
      break;
    }
    case Texture::Shimmer: {
        // Slow glassy chirps: the hum of the anomalies.
      for (size_t i = 0; i < raw.size(); ++i) out[i] = 0;
      size_t chirps = static_cast<size_t>(0.8 * loop);
      for (size_t c = 0; c < chirps; ++c) {
        size_t at = static_cast<size_t>(rng.uniform() * static_cast<double>(frames));
        double f0 = rng.range(900, 1800), len = rng.range(0.6, 1.4), bend = rng.range(-0.4, 0.4);
        size_t n = static_cast<size_t>(len * music.rate);
        for (size_t k = 0; k < n && at + k < out.size(); ++k) {
          double s = static_cast<double>(k) / music.rate;
          double env = std::sin(M_PI * s / len);
          // The bend sits inside the phase, so the pitch moves by twice its value: f0 = 1000 with
          // bend = 0.4 slides up to 1800 Hz by the end.
          out[at + k] += static_cast<float>(0.5 * env * env * std::sin(2 * M_PI * f0 * s * (1 + bend * s / len)));
        }
      }
      break;
    }
    }
    Mono looped = loopCrossfade(out, frames, fade);
    for (size_t i = 0; i < frames; ++i) music.at(i, ch) += static_cast<float>(t.textureGain * looped[i]);
  }
}

}  // namespace

void raceMusic(Context& ctx, int race, const RaceTune& t) {
  // At 120 bpm a beat lasts 0.5 s and a sixteenth 0.125 s, so eight bars make a loop of 16 s. The
  // tempo must not be zero.
  const double beat = 60.0 / t.bpm, six = beat / 4;
  const double loop = t.bars * 4 * beat;
  Pcm music = Pcm::ofSeconds(2, loop);
  // Drums, bass, lead and texture each have a named stream, so changing one part's draws leaves
  // the others as they were.
  Rng drums = ctx.rng("drums");
  // The kick is the same each time and is made once. Snare and hat take random numbers and are
  // made anew for each hit.
  Mono k = kick(0.45);
  for (int bar = 0; bar < t.bars; ++bar) {
    for (int s = 0; s < 16; ++s) {
      const double at = (bar * 16 + s) * six;
      if (hit(t.kick, s)) mix(music, k, at, t.kickGain, 0, true);
      if (hit(t.snare, s)) mix(music, snare(drums, 0.26), at, t.snareGain, 0.05, true);
      // The hat's flag is set only on steps 6 and 14 of every second bar, which gives a two-bar
      // pattern from a one-bar string.
      if (hit(t.hat, s)) mix(music, hat(drums, s % 8 == 6 && bar % 2 == 1), at, t.hatGain * drums.range(0.8, 1.1), 0.3, true);
    }
  }
  // Each chord lasts two bars and the list repeats: with four chords, bars 8 and 9, counted from
  // 0, are back on the first. The progression must not be empty.
  auto chordRoot = [&](int bar) { return t.root + t.progression[static_cast<size_t>(bar / 2) % t.progression.size()]; };
  // Bass: plucks on the chord root, an octave jump on the last sixteenth of a bar.
  Rng bass = ctx.rng("bass");
  for (int bar = 0; bar < t.bars; ++bar) {
    for (int s = 0; s < 16; ++s) {
      if (!hit(t.bass, s)) continue;
      PluckParams pp;
      pp.seconds = 0.7;
      pp.decay = 0.992;
      pp.brightness = 0.3;
      pp.pick = 0.2;
      // Step 10 plays a fifth above the root (7 semitones) and step 14 an octave, if the pattern
      // has a hit there.
      int note = chordRoot(bar) + (s == 14 ? 12 : s == 10 ? 7 : 0);
      mix(music, pluck(midiHz(note), pp, bass), (bar * 16 + s) * six, t.bassGain, -0.1, true);
    }
  }
  // Pad: the chord held softly over its two bars.
  for (int bar = 0; bar < t.bars; bar += 2) {
    const double start = bar * 4 * beat, hold = 8 * beat;
    // Every other scale degree makes a triad: 0, 3, 7 semitones in minor and 0, 4, 7 in major.
    for (int degree : {0, 2, 4}) {
      int note = chordRoot(bar) + 12 + scaleStep(degree, t.minor);
      // The extra 0.6 s leaves room for the release that adsr starts after the hold, so a chord
      // fades out under the next one.
      Mono v = additive(midiHz(note), hold + 0.6, {1.0, 0.4, 0.2, 0.1});
      for (size_t i = 0; i < v.size(); ++i) {
        double s = static_cast<double>(i) / kRate;
        v[i] = static_cast<float>(v[i] * adsr(s, 0.5, 0.4, 0.8, 0.6, hold));
      }
      mix(music, v, start, t.padGain / 3, degree == 2 ? 0.3 : -0.2, true);
    }
  }
  // Lead riff over the chord.
  Rng lead = ctx.rng("lead");
  if (!t.riff.empty()) {
    for (int bar = t.riffFromBar; bar < t.bars; ++bar) {
      for (int s = 0; s < 16; ++s) {
        int d = t.riff[static_cast<size_t>(s) % t.riff.size()];
        // A degree of -99 is a rest. Every fourth bar also drops the riff's last beat, steps 12 to
        // 15, to leave a gap before the phrase starts again.
        if (d == -99 || (bar % 4 == 3 && s >= 12)) continue;
        PluckParams pp;
        pp.seconds = 1.2;
        pp.decay = 0.995;
        pp.brightness = t.leadBright;
        pp.pick = 0.15;
        // Despite its name, leadOctave is added as semitones, so raising the riff by an octave
        // takes 12.
        int note = chordRoot(bar) + static_cast<int>(t.leadOctave) + 12 + scaleStep(d, t.minor);
        mix(music, pluck(midiHz(note), pp, lead), (bar * 16 + s) * six + lead.range(-0.006, 0.006), t.leadGain, 0.25, true);
      }
    }
  }
  Rng tex = ctx.rng("texture");
  texture(music, t, tex);
  // Reverb comes after every layer is mixed so that all of them share it. Normalising follows
  // because reverb changes the peak, and it means the gains in the tune set only the balance
  // between parts, not the final loudness.
  reverb(music, t.reverb, 0.72, 0.5, true);
  normalizePeak(music, -6.0);
  ctx.mp3(music, soundsDir() + "race/run" + std::to_string(race) + ".mp3", 128);
}

}  // namespace assetgen::track
