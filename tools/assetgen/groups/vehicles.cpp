// The six vehicles: body.png, locker.png (the back layer) and wheel.png of each, under
// play/cars/<N>/. A body picture is painted from the convex pieces of the vehicle's
// shape library (data/shapes/cardata<N>.json), the same pieces the game collides with:
// the silhouette is exactly their union, the wheel wells are the gaps the pieces leave
// around the wheels, and the details are drawn inside them. Picture sizes and the
// wheels' places come from the vehicle table (src/race/car_table.h).
//
// The back layer is the far side of the vehicle, drawn behind the wheels: it shows only
// through the dirty windows (the cabin) and around the wheels (dark wheel wells).
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/targets.h"
#include "race/car_table.h"
#include "shapes/shape_library.h"

namespace assetgen {
namespace {

using tarvik::CarDef;

struct Piece {
  std::string part;
  Poly pts;  ///< content pixels as shown, from the centre of the body picture
};
using Group = std::vector<const Piece*>;

/// One vehicle's geometry in display units (content pixels as shown in the race).
struct Shape {
  const CarDef* model = nullptr;
  double k = 1;         ///< display scale: display units = image pixels x k
  double W = 0, H = 0;  ///< the body picture as shown
  std::vector<Piece> pieces;
  Pt rearWheel, frontWheel;  ///< wheel centres in the body's frame
  double wheelR = 0;

  Group group(const std::function<bool(const std::string&)>& in) const {
    Group out;
    for (const auto& p : pieces)
      if (in(p.part)) out.push_back(&p);
    return out;
  }
  std::vector<std::string> parts() const {
    std::vector<std::string> out;
    for (const auto& p : pieces)
      if (std::find(out.begin(), out.end(), p.part) == out.end()) out.push_back(p.part);
    return out;
  }
};

Shape loadShape(Context& ctx, int n) {
  Shape s;
  s.model = tarvik::findCar(n);
  if (!s.model) throw std::runtime_error("no vehicle " + std::to_string(n) + " in the table");
  tarvik::ShapeLibrary lib;
  std::string error;
  if (!tarvik::loadCarData(ctx.dataDir(), n, lib, error)) throw std::runtime_error(error);
  const tarvik::LibraryShape* body = lib.find("body");
  if (!body) throw std::runtime_error("cardata" + std::to_string(n) + " has no shape \"body\"");
  s.k = s.model->displayScale;
  s.W = s.model->bodyWidth * s.k;
  s.H = s.model->bodyHeight * s.k;
  for (const auto& f : body->fixtures) {
    if (f.part == "mass") continue;
    Piece p{f.part, {}};
    for (auto q : f.def.polygon) p.pts.push_back({q.x, q.y});
    s.pieces.push_back(std::move(p));
  }
  s.rearWheel = {s.model->rearPivot.x, s.H / 2 + s.model->rearPivot.y};
  s.frontWheel = {s.model->frontPivot.x, s.H / 2 + s.model->frontPivot.y};
  s.wheelR = tarvik::wheelRadius(*s.model, s.model->wheelWidth);
  return s;
}

// ---- the union of pieces ------------------------------------------------------------

double crossAt(Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

/// Inside (or on) a convex polygon that runs clockwise on screen.
bool insideConvex(const Poly& p, Pt q, double eps) {
  for (size_t i = 0; i < p.size(); ++i)
    if (crossAt(p[i], p[(i + 1) % p.size()], q) < -eps) return false;
  return true;
}

/// The outer edges of the union of a group, as polylines: a stretch of an edge is outer
/// when the point just outside it lies in no other piece of the group.
std::vector<Poly> outerEdges(const Group& g, double step = 0.5) {
  std::vector<Poly> lines;
  for (const Piece* pc : g) {
    const Poly& p = pc->pts;
    for (size_t i = 0; i < p.size(); ++i) {
      Pt a = p[i], b = p[(i + 1) % p.size()];
      double len = std::hypot(b.x - a.x, b.y - a.y);
      if (len < 1e-9) continue;
      Pt n{(b.y - a.y) / len, -(b.x - a.x) / len};  // outward, for clockwise on screen
      int steps = std::max(1, static_cast<int>(std::ceil(len / step)));
      Poly run;
      for (int k = 0; k < steps; ++k) {
        double t0 = static_cast<double>(k) / steps, t1 = static_cast<double>(k + 1) / steps, tm = (t0 + t1) / 2;
        Pt m{a.x + (b.x - a.x) * tm + n.x * 0.6, a.y + (b.y - a.y) * tm + n.y * 0.6};
        bool covered = false;
        for (const Piece* other : g)
          if (other != pc && insideConvex(other->pts, m, 0.05)) covered = true;
        Pt p0{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, p1{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
        if (!covered) {
          if (run.empty()) run.push_back(p0);
          run.push_back(p1);
        } else if (!run.empty()) {
          lines.push_back(run);
          run.clear();
        }
      }
      if (!run.empty()) lines.push_back(run);
    }
  }
  return lines;
}

void clipGroup(cairo_t* cr, const Group& g) {
  cairo_new_path(cr);
  for (const Piece* p : g) tracePoly(cr, p->pts);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
}

/// The part of the group's union that the union moved by (dx, dy) leaves uncovered:
/// a band along the edges that face away from the move.
void groupBand(cairo_t* cr, const Group& g, double dx, double dy, Color c) {
  cairo_save(cr);
  clipGroup(cr, g);
  cairo_new_path(cr);
  cairo_rectangle(cr, -4000, -4000, 8000, 8000);
  for (const Piece* p : g) tracePoly(cr, translated(p->pts, dx, dy));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColor(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

/// Ink along the outer edges, inside the silhouette (what is drawn is what collides).
void inkGroup(cairo_t* cr, Rng& rng, const Group& g, double width) {
  cairo_save(cr);
  clipGroup(cr, g);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Poly& line : outerEdges(g)) {
    Poly w = wobble(line, rng, 0.3, 6.0, false);
    cairo_new_path(cr);
    tracePoly(cr, w, false);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, width * 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// ---- a painter in display units --------------------------------------------------------

struct Painter {
  cairo_t* cr;
  Rng& rng;
  const Shape& s;
  double ink;  ///< outline width

  void fill(const Poly& p, Color c) const { fillPoly(cr, p, c); }
  void outline(const Poly& p, double w, bool closed = true, Color c = pal::ink) const { inkOutline(cr, p, w, closed, c); }
  void line(std::initializer_list<double> xy, double w, Color c) const { strokeLine(cr, polyOf(xy), w, c); }
  /// An engraved panel line: a dark cut with a faint light lip below it.
  void seam(std::initializer_list<double> xy, double w = 0.9) const {
    Poly l = wobble(polyOf(xy), rng, 0.2, 5.0, false);
    strokeLine(cr, translated(l, 0.35 * w, 0.45 * w), w * 0.7, pal::paper.alpha(0.2));
    strokeLine(cr, l, w * 0.6, pal::ink.alpha(0.75));
  }
  /// A part drawn as a foreground object (fill, rim light, shade, ink).
  void part(const Poly& p, Color c, double w = -1) const { drawShape(cr, p, {.fill = c, .rim = ink * 0.9, .rimMix = 0.35, .shade = ink * 1.6, .shadeAlpha = 0.3, .outline = w < 0 ? ink * 0.6 : w}); }
  void clip(const Poly& p) const {
    cairo_new_path(cr);
    tracePoly(cr, p);
    cairo_clip(cr);
  }
};

Poly roundRect(double x, double y, double w, double h, double r) {
  Poly p;
  const double cx[4] = {x + w - r, x + w - r, x + r, x + r}, cy[4] = {y + r, y + h - r, y + h - r, y + r};
  const double a0[4] = {-M_PI / 2, 0, M_PI / 2, M_PI};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= 4; ++i) {
      double a = a0[c] + (M_PI / 2) * i / 4;
      p.push_back({cx[c] + std::cos(a) * r, cy[c] + std::sin(a) * r});
    }
  return p;
}

void boundsOf(const Poly& p, double& x0, double& y0, double& x1, double& y1) {
  x0 = y0 = 1e9;
  x1 = y1 = -1e9;
  for (auto q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
}

/// A dirty window: dim glass that lets the back layer's cabin show, dust settled along
/// the bottom, one pale glint, a thin dark frame.
void window(const Painter& P, const Poly& p, double alpha = 0.5) {
  cairo_t* cr = P.cr;
  double x0, y0, x1, y1;
  boundsOf(p, x0, y0, x1, y1);
  cairo_save(cr);
  P.clip(p);
  setColor(cr, Color::hex(0x4a5560).mix(pal::skyMid, 0.3).alpha(alpha));
  cairo_paint(cr);
  setLinear(cr, 0, y0, 0, y1, {{0, pal::paper.alpha(0.10)}, {0.5, pal::paper.alpha(0.0)}, {1, pal::ochre.alpha(0.5)}});
  cairo_paint(cr);
  double gx = x0 + (x1 - x0) * P.rng.range(0.25, 0.5), gw = (x1 - x0) * 0.16, h = y1 - y0;
  Poly glint = polyOf({gx, y0, gx + gw, y0, gx + gw - h * 0.6, y1, gx - h * 0.6, y1});
  fillPoly(cr, glint, pal::paper.alpha(0.2));
  for (int i = 0; i < 12; ++i) {
    double x = P.rng.range(x0, x1), y = P.rng.range(y0 + h * 0.35, y1), r = P.rng.range(0.3, 0.9) * P.ink;
    fillPoly(cr, ellipsePoly(x, y, r, r * 0.7, 8), pal::umber.alpha(P.rng.range(0.15, 0.35)));
  }
  // A wiped arc where a sleeve cleared the dust.
  cairo_new_path(cr);
  cairo_arc(cr, (x0 + x1) / 2, y1 + h * 0.2, h * 0.75, M_PI * 1.15, M_PI * 1.85);
  setColor(cr, pal::paper.alpha(0.10));
  cairo_set_line_width(cr, h * 0.25);
  cairo_stroke(cr);
  cairo_restore(cr);
  P.outline(p, P.ink * 0.55, true, pal::ink.alpha(0.85));
}

void lamp(const Painter& P, double cx, double cy, double rx, double ry, Color lens) {
  Poly p = ellipsePoly(cx, cy, rx, ry, 20);
  P.fill(p, lens);
  P.fill(ellipsePoly(cx - rx * 0.3, cy - ry * 0.3, rx * 0.35, ry * 0.35, 12), pal::paper.alpha(0.55));
  P.outline(p, P.ink * 0.45);
}

void rectLamp(const Painter& P, double x, double y, double w, double h, Color lens) {
  Poly p = roundRect(x, y, w, h, std::min(w, h) * 0.2);
  P.fill(p, lens);
  P.fill(rectPoly(x + w * 0.12, y + h * 0.15, w * 0.3, h * 0.3), pal::paper.alpha(0.45));
  P.outline(p, P.ink * 0.45);
}

void handle(const Painter& P, double x, double y, double w) {
  Poly p = roundRect(x, y, w, w * 0.32, w * 0.15);
  P.fill(p, pal::concrete.lighter(0.35));
  P.outline(p, P.ink * 0.35);
}

/// A dent: a shallow dip, shaded on its upper left and lit on its lower right.
void dent(const Painter& P, double x, double y, double r) {
  cairo_t* cr = P.cr;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 1, 0.6);
  cairo_set_line_width(cr, r * 0.35);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r, M_PI * 0.9, M_PI * 1.8);
  setColor(cr, pal::ink.alpha(0.35));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r, -0.2, M_PI * 0.8);
  setColor(cr, pal::paper.alpha(0.3));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void rivets(const Painter& P, double x0, double y0, double x1, double y1, int n) {
  for (int i = 0; i < n; ++i) {
    double t = n == 1 ? 0.5 : static_cast<double>(i) / (n - 1);
    rivet(P.cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, P.ink * 0.45);
  }
}

void stencil(const Painter& P, const char* text, double x, double y, double size, Color c) {
  cairo_save(P.cr);
  cairo_select_font_face(P.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(P.cr, size);
  cairo_move_to(P.cr, x, y);
  setColor(P.cr, c);
  cairo_show_text(P.cr, text);
  cairo_restore(P.cr);
}

/// Road dirt on the lower body, rust blooms along the sill and round the wheel wells.
void weather(const Painter& P, double fromY, int rust) {
  const Shape& s = P.s;
  cairo_t* cr = P.cr;
  setLinear(cr, 0, fromY, 0, s.H / 2, {{0, pal::umber.alpha(0)}, {0.55, pal::umber.alpha(0.25)}, {1, pal::darkUmber.alpha(0.55)}});
  cairo_paint(cr);
  rustSpots(cr, P.rng, 0, s.H / 2 - s.H * 0.1, s.W * 0.45, s.H * 0.08, rust, s.H * 0.06);
  for (Pt w : {s.rearWheel, s.frontWheel})
    for (int i = 0; i < rust / 3 + 1; ++i) {
      double a = P.rng.range(M_PI * 1.1, M_PI * 1.9), d = s.wheelR + P.rng.range(2.5, 5.0);
      rustSpots(cr, P.rng, w.x + std::cos(a) * d, w.y + std::sin(a) * d, 0.5, 0.5, 1, s.H * 0.05);
    }
  for (int i = 0; i < 30; ++i) {
    double x = P.rng.range(-s.W / 2, s.W / 2), y = P.rng.range(fromY + (s.H / 2 - fromY) * 0.4, s.H / 2);
    double r = P.rng.range(0.3, 1.1) * P.ink;
    fillPoly(cr, ellipsePoly(x, y, r, r * 0.8, 8), pal::darkUmber.alpha(P.rng.range(0.25, 0.55)));
  }
}

// ---- what each vehicle looks like -------------------------------------------------------

struct Look {
  Color paint;                                   ///< the shell ("hull" and "cabin" pieces)
  std::map<std::string, Color> parts;            ///< the other pieces' colours
  std::vector<Poly> windows;                     ///< side windows, the cabin shows through
  std::function<void(const Painter&)> behind;    ///< drawn before the pieces, inside their clip
  std::function<void(const Painter&)> shell;     ///< details on the shell
  std::function<void(const Painter&, const std::string&)> part;  ///< details on another part
  std::function<void(const Painter&)> cabin;     ///< the back layer's view through the windows
  std::function<void(const Painter&)> front;     ///< drawn over everything (no clip)
};

bool isShell(const std::string& part) { return part == "hull" || part == "cabin"; }

void seatBack(const Painter& P, double x, double top, double w, double bottom, bool headrest) {
  Color leather = Color::hex(0x3b302a);
  P.fill(roundRect(x, top + (headrest ? w * 0.9 : 0), w, bottom - top - (headrest ? w * 0.9 : 0), w * 0.3), leather);
  if (headrest) P.fill(roundRect(x + w * 0.1, top, w * 0.8, w * 0.75, w * 0.25), leather.lighter(0.05));
  P.fill(roundRect(x + w * 0.18, top + w * 0.15, w * 0.22, (bottom - top) * 0.4, w * 0.1), pal::umber.alpha(0.45));
}

void steeringWheel(const Painter& P, double x, double y, double r) {
  cairo_save(P.cr);
  cairo_translate(P.cr, x, y);
  cairo_rotate(P.cr, -0.4);
  cairo_scale(P.cr, 0.35, 1);
  cairo_new_path(P.cr);
  cairo_arc(P.cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(P.cr);
  setColor(P.cr, Color::hex(0x2a231f));
  cairo_set_line_width(P.cr, r * 0.28);
  cairo_stroke(P.cr);
}

/// The far windows: dusk light through the glass on the other side of the cabin.
void farWindows(const Painter& P, const std::vector<Poly>& windows) {
  for (const Poly& w : windows) {
    double x0, y0, x1, y1;
    boundsOf(w, x0, y0, x1, y1);
    cairo_save(P.cr);
    P.clip(w);
    setLinear(P.cr, 0, y0, 0, y1, {{0, pal::apricot.mix(pal::skyMid, 0.45)}, {0.6, pal::skyMid.darker(0.4)}, {1, pal::ink.lighter(0.12)}});
    cairo_paint(P.cr);
    cairo_restore(P.cr);
  }
}

Look hatchback() {
  Look L;
  L.paint = Color::hex(0x7f9c97).desaturate(0.12);
  L.parts = {{"bumper", Color::hex(0x9d9a8f)}};
  L.windows = {polyOf({-39.4, -10.8, -29.0, -19.4, -20.2, -20.3, -20.2, -10.8}), polyOf({-16.6, -20.6, 12.2, -20.6, 28.0, -11.4, 28.0, -10.8, -16.6, -10.8})};
  const auto windows = L.windows;
  L.shell = [windows](const Painter& P) {
    cairo_t* cr = P.cr;
    weather(P, -9, 9);
    P.seam({-27.5, -21.2, -10, -21.9, 12.6, -21.5});                       // roof gutter
    P.line({-66, -5.4, -44, -9.0, 31, -9.3, 61, -6.3}, 0.7, pal::paper.alpha(0.4));  // belt trim
    P.seam({-18.2, -21.5, -18.2, -0.8, -6.2, 19.4, 15.6, 19.4, 29.4, -6.6, 28.6, -11.4});  // the door
    P.seam({35, -9.9, 60.8, -7.2});                                        // boot lid at the front
    P.seam({-66.5, -4.8, -53.8, -7.4});                                    // engine lid at the back
    handle(P, -15, -9.4, 4.6);
    // The air scoop behind the door, a dark mouth with slats.
    Poly scoop = polyOf({-42.5, -8.2, -24.6, -8.4, -24.6, -5.0, -39.4, -5.0});
    P.fill(scoop, pal::ink.lighter(0.1));
    for (int i = 0; i < 3; ++i) P.line({-40.4 + i * 0.5, -7.3 + i * 0.9, -25.4, -7.5 + i * 0.9}, 0.45, pal::concrete.alpha(0.8));
    P.outline(scoop, P.ink * 0.55);
    lamp(P, 66.0, -3.7, 2.5, 2.5, pal::sunGlow.mix(pal::paper, 0.3));
    lamp(P, 67.7, 2.1, 1.1, 1.0, pal::ochre.lighter(0.2));
    rectLamp(P, -69.5, -3.4, 1.9, 5.4, Color::hex(0xa2392c));
    P.fill(ellipsePoly(-47.5, -7.6, 1.5, 1.2, 12), pal::ink.alpha(0.45));  // fuel flap
    dent(P, 45, -7.6, 3.0);
    dent(P, -5, 7, 3.5);
    dent(P, -60, 1, 2.6);
    P.fill(wobble(ellipsePoly(52, -6.9, 4.2, 1.2, 14), P.rng, 0.5, 2), Color::hex(0x9b9480).alpha(0.8));  // filler
    rustSpots(cr, P.rng, -55, -4, 8, 3, 3, 2.2);
    for (const Poly& w : windows) window(P, w);
  };
  L.part = [](const Painter& P, const std::string&) { rustSpots(P.cr, P.rng, 0, 7, 75, 2, 4, 1.2); };
  L.cabin = [](const Painter& P) {
    seatBack(P, -36, -17.5, 5, -10, false);  // the rear bench
    seatBack(P, -9, -19.4, 4.6, -10, true);
    steeringWheel(P, 12, -14.5, 4.6);
  };
  return L;
}

Look jeep(bool armoured) {
  Look L;
  L.paint = armoured ? Color::hex(0x51574a) : Color::hex(0x5f6839);
  L.parts = {{"spare", Color::hex(0x3a322c)}};
  if (!armoured) L.windows = {roundRect(-70, -28, 18, 13.5, 2.5), roundRect(-44, -28, 18, 13.5, 2.5), polyOf({-16.5, -29.2, 15.4, -29.2, 19.0, -13, -16.5, -13})};
  else L.windows = {roundRect(-67, -23, 15, 3.8, 1.2), roundRect(-43, -23, 15, 3.8, 1.2), polyOf({-12.5, -24.5, 15.1, -24.5, 16.2, -19.5, -12.5, -19.5})};
  const auto windows = L.windows;
  L.shell = [armoured, windows](const Painter& P) {
    cairo_t* cr = P.cr;
    if (!armoured) {
      // The canvas top: khaki cloth down to the belt, with folds and a stitched hem.
      Poly top = polyOf({-77.4, -34, 16.6, -34, 20.2, -31.4, 21.4, -6.4, -77.4, -6.4});
      cairo_save(cr);
      P.clip(top);
      setLinear(cr, -80, 0, 22, 0, {{0, Color::hex(0x9b8d63)}, {1, Color::hex(0x776b4a)}});
      cairo_paint(cr);
      for (int i = 0; i < 9; ++i) {
        double x = -73 + i * 10.6 + P.rng.range(-1.5, 1.5);
        strokeLine(cr, wobbleLine({x, -33.5}, {x + P.rng.range(-1.5, 1.5), -7}, P.rng, 0.7), 0.7, pal::ink.alpha(0.16));
      }
      cairo_restore(cr);
      P.line({-77, -7.4, 19.2, -7.4}, 0.5, pal::ink.alpha(0.5));
      for (double x = -75; x < 18; x += 2.2) P.line({x, -8.6, x + 1.1, -8.6}, 0.35, pal::paper.alpha(0.4));
      P.line({-77.4, -6.3, 21.4, -6.3}, 1.1, pal::ink.alpha(0.85));
      // The windscreen frame: painted metal, the glass seen edge-on.
      Poly frame = polyOf({16.6, -34, 20.2, -31.4, 24.2, -6.2, 20.4, -6.2});
      P.fill(frame, Color::hex(0x5f6839).lighter(0.05));
      P.line({18.4, -32.4, 22, -7}, 0.6, pal::paper.alpha(0.5));
      P.outline(frame, P.ink * 0.45);
    } else {
      // Armour plates riveted over the body, seams and bolts.
      P.seam({-77, -24.5, 15, -24.5});
      P.seam({-77, -17.5, 16.6, -17.5});
      P.seam({-48, -33.5, -48, 3.6});
      P.seam({-22, -33.5, -22, 3.6});
      for (double y : {-31.8, -19.2, -8.5}) rivets(P, -74, y, 14, y, 16);
      rivets(P, 27, -4.2, 75, -2.0, 9);
      // A mesh over the windscreen.
      Poly mesh = polyOf({16.4, -33.6, 20.0, -31.6, 23.6, -7.0, 20.0, -7.0});
      P.fill(mesh, pal::ink.alpha(0.55));
      cairo_save(cr);
      P.clip(mesh);
      for (double y = -34; y < -6; y += 1.6) P.line({14, y, 26, y + 2}, 0.35, pal::concrete.alpha(0.8));
      cairo_restore(cr);
      P.outline(mesh, P.ink * 0.45);
      stencil(P, "03", -41, -4.2, 7.5, pal::paper.alpha(0.55));
      P.fill(rectPoly(-11.5, -15, 26, 6), pal::ochre.alpha(0.25));  // a sign of earlier paint
      P.line({-11, -12, 13, -12}, 0.6, pal::ink.alpha(0.4));
    }
    weather(P, -8, armoured ? 14 : 10);
    P.seam({24, -6.3, 77, -3.4}, 1.0);                    // bonnet edge
    P.seam({-21.6, -6, -21.6, 4.0});                      // rear door
    P.seam({21.0, -5.8, 21.0, 29.5});                     // front door front edge
    P.seam({-21.6, -6, -21.6, 10, -13.8, 31.0, 20.6, 31.0});  // front door rear and sill
    P.seam({-74.6, -6, -74.6, 12});                       // tailgate
    P.line({-77, -1, 26, -1}, 0.6, pal::paper.alpha(0.25));
    handle(P, -18.5, -3.4, 5.0);
    handle(P, -44.5, -3.4, 5.0);
    rectLamp(P, -77.0, -1.2, 2.0, 4.2, Color::hex(0x9a3a2a));
    lamp(P, 77.6, 0.2, 2.8, 3.2, armoured ? pal::ink.lighter(0.25) : pal::sunGlow.mix(pal::paper, 0.2));
    for (double y = -1.8; y < 10; y += 2.4) P.line({80.0, y, 80.6, y + 0.2}, 0.8, pal::ink.alpha(0.7));  // grille slots
    P.fill(roundRect(75.6, 11.0, 5.6, 3.6, 0.8), Color::hex(0x3b3630));  // bumper
    P.outline(roundRect(75.6, 11.0, 5.6, 3.6, 0.8), P.ink * 0.4);
    if (!armoured) {
      // A jerrycan strapped on the rear quarter.
      Poly can = roundRect(-70, -4.4, 9, 7.4, 1);
      P.part(can, Color::hex(0x4e5830));
      P.line({-69, -0.8, -62, -0.8}, 0.5, pal::ink.alpha(0.6));
    }
    dent(P, 55, -4.6, 3.4);
    dent(P, -1, 16, 4.2);
    dent(P, -58, -1, 3.0);
    for (const Poly& w : windows) window(P, w, armoured ? 0.75 : 0.5);
  };
  L.part = [](const Painter& P, const std::string&) {
    // The spare wheel seen from behind the car: tread blocks on a dark tyre.
    for (double y = -19; y < 12.5; y += 2.4) P.line({-81.6, y, -77.6, y + 0.8}, 0.8, pal::ink.alpha(0.8));
    P.line({-79.2, -19.6, -79.2, 12.4}, 0.5, pal::concrete.alpha(0.5));
  };
  L.cabin = [](const Painter& P) {
    seatBack(P, -66, -22, 6, -12, false);
    seatBack(P, -40, -22, 6, -12, false);
    seatBack(P, -9, -25.5, 6, -12, true);
    steeringWheel(P, 13, -19, 6);
  };
  return L;
}

Look sedan() {  // the fastback sedan, shown at 0.45
  Look L;
  L.paint = Color::hex(0x7d3d33).desaturate(0.15);
  L.windows = {polyOf({-48, -13.2, -29.5, -23.6, -22.2, -24.6, -22.2, -13.2}), polyOf({-19.2, -24.9, -2.4, -24.9, -2.4, -13.2, -19.2, -13.2}),
               polyOf({0.6, -24.9, 13.4, -24.9, 30.2, -13.2, 0.6, -13.2})};
  const auto windows = L.windows;
  L.shell = [windows](const Painter& P) {
    weather(P, -10, 12);
    P.seam({-22.4, -26.2, -1.0, -26.4, 12.2, -26.2}, 0.8);                  // roof edge
    P.line({-84, -9.2, -22, -11.6, 33, -11.6, 84, -3.6}, 0.6, pal::paper.alpha(0.45));  // belt trim
    P.seam({-21, -13.2, -21, 8, -15.2, 24.4, -0.6, 24.4});                  // rear door
    P.seam({-0.6, -26, -0.6, 24.4, 26.2, 24.4, 40.2, -0.2, 39.2, -10.4});    // front door
    P.seam({46, -4.8, 74, -2.6});                                          // bonnet
    P.seam({-84, -7.4, -60, -15.2});                                       // tailgate
    handle(P, -17.2, -9.6, 4.4);
    handle(P, 3.0, -9.6, 4.4);
    P.line({-85, 4, -54, 4}, 0.8, pal::ink.alpha(0.5));                     // rubbing strip
    P.line({-14, 4, 33, 4}, 0.8, pal::ink.alpha(0.5));
    rectLamp(P, -88.0, -6.2, 2.6, 8.0, Color::hex(0xa8382a));
    rectLamp(P, 85.0, -1.6, 3.4, 4.0, pal::sunGlow.mix(pal::paper, 0.25));
    rectLamp(P, 86.2, 3.0, 2.2, 1.8, pal::ochre.lighter(0.2));
    P.fill(roundRect(-88.4, 12, 7, 4, 1), Color::hex(0x2e2a26));             // black bumpers
    P.fill(roundRect(81.6, 9, 7, 4, 1), Color::hex(0x2e2a26));
    dent(P, 60, -3.4, 3.2);
    dent(P, -9, 12, 4.0);
    dent(P, 10, 2, 2.8);
    rustSpots(P.cr, P.rng, -70, -3, 8, 3, 4, 2.0);
    for (const Poly& w : windows) window(P, w);
  };
  L.cabin = [](const Painter& P) {
    seatBack(P, -36, -21, 5, -12, true);
    seatBack(P, -6, -22.5, 5, -12, true);
    steeringWheel(P, 18, -17, 5);
  };
  return L;
}

Look saloon() {  // the three-box saloon, shown at 0.45
  Look L;
  L.paint = Color::hex(0xcfc4a4);
  L.windows = {polyOf({-29.6, -12.4, -22.6, -23.6, -2.0, -24.0, -2.0, -12.4}), polyOf({1.2, -24.0, 13.0, -24.0, 24.6, -12.4, 1.2, -12.4})};
  const auto windows = L.windows;
  L.shell = [windows](const Painter& P) {
    weather(P, -9, 16);
    P.seam({-24.4, -25.2, -5, -25.5, 13.4, -25.2}, 0.8);                     // roof gutter
    // The rear window seen edge-on, in its chrome frame.
    Poly rear = polyOf({-35.0, -10.8, -25.2, -25.8, -23.6, -25.8, -33.0, -10.8});
    P.fill(rear, Color::hex(0x4a5560).mix(pal::skyMid, 0.4).alpha(0.8));
    P.line({-35.0, -10.8, -25.2, -25.8}, 0.6, pal::concrete.lighter(0.5));
    P.line({-86, -8.7, -35.5, -9.8, 31, -7.6, 86, -4.7}, 0.7, pal::concrete.lighter(0.45));  // chrome belt
    P.seam({-28.6, -11, -28.6, -1.2, -13.2, 23.8, 0, 23.8});                 // rear door
    P.seam({0, -24.8, 0, 23.8, 23.6, 23.8, 29.4, 12, 29.4, -7.8});           // front door
    P.seam({-84, -7.9, -38, -8.9});                                          // boot lid
    P.seam({34, -6.5, 76, -4.5});                                            // bonnet
    handle(P, -25.5, -9.4, 4.4);
    handle(P, 3.0, -9.4, 4.4);
    // Chrome bumpers with rubber strips, the grille's chrome edge, big lamps.
    for (Poly b : {roundRect(-90.9, 3.0, 8.5, 4.4, 1.2), roundRect(82.6, 2.4, 8.3, 4.4, 1.2)}) {
      P.fill(b, pal::concrete.lighter(0.45));
      P.outline(b, P.ink * 0.45);
    }
    P.line({-90.5, 5.4, -82.6, 5.4}, 0.9, pal::ink.alpha(0.7));
    P.line({83, 4.8, 90.6, 4.8}, 0.9, pal::ink.alpha(0.7));
    rectLamp(P, -89.6, -6.6, 3.2, 7.6, Color::hex(0xa43a2c));
    rectLamp(P, 87.4, -3.4, 3.2, 4.6, pal::sunGlow.mix(pal::paper, 0.3));
    P.line({90.4, -4.2, 90.4, 1.8}, 0.9, pal::concrete.lighter(0.5));
    stencil(P, "2107", -76, -1.5, 3.4, pal::concrete.lighter(0.3).alpha(0.6));
    P.line({-80, 9.5, -58, 9.5}, 0.8, pal::ink.alpha(0.45));                 // rubbing strips
    P.line({-20, 9.5, 34, 9.5}, 0.8, pal::ink.alpha(0.45));
    dent(P, 55, -4, 3.4);
    dent(P, 10, 10, 4.2);
    dent(P, -45, 2, 3.0);
    rustSpots(P.cr, P.rng, -50, -5, 10, 3, 5, 2.4);
    rustSpots(P.cr, P.rng, 62, -3, 8, 2, 3, 2.0);
    for (const Poly& w : windows) window(P, w);
  };
  L.cabin = [](const Painter& P) {
    seatBack(P, -21.5, -21.5, 5, -12, true);
    seatBack(P, 6.0, -22.6, 5, -12, true);
    steeringWheel(P, 19, -16.5, 5);
  };
  return L;
}

Look motorbike() {
  Look L;
  const Color red = Color::hex(0x93302a), chrome = Color::hex(0xb3ada0), dark = Color::hex(0x2d2723);
  L.parts = {{"light", Color::hex(0xa63a2c)},  {"fender", red},  {"rack", dark},  {"seat", Color::hex(0x332a25)}, {"cover", red}, {"tank", red}, {"frame", dark}, {"bar", chrome}, {"lamp", chrome},
             {"engine", Color::hex(0x8d8a80)}, {"pipe", chrome}, {"fork", chrome}};
  L.behind = [chrome, dark](const Painter& P) {
    // The fork below its piece and the swing arm reach into the wheels' discs; they are
    // drawn in front of the wheels, inside the pieces and the discs only.
    const Pt fa = P.s.frontWheel, ra = P.s.rearWheel;
    P.part(polyOf({26.0, -8.6, 28.6, -8.6, fa.x + 1.4, fa.y, fa.x - 1.2, fa.y}), chrome);
    P.line({27.4, -7.5, fa.x, fa.y - 2}, 0.5, pal::paper.alpha(0.6));
    P.part(polyOf({-6, 4.0, -4.6, 8.8, ra.x + 1, ra.y + 1.6, ra.x - 0.6, ra.y - 1.6}), dark);
    for (Pt hub : {fa, ra}) {
      P.part(ellipsePoly(hub.x, hub.y, 3.2, 3.2, 16), chrome);
      P.fill(ellipsePoly(hub.x, hub.y, 0.9, 0.9, 10), pal::ink);
    }
    P.part(roundRect(-1, 10.5, 6, 1.8, 0.6), dark);  // foot peg
    P.part(polyOf({25.0, -20.4, 26.6, -20.4, 26.6, -17.0, 25.0, -17.0}), chrome);  // handlebar riser
  };
  L.part = [red, chrome](const Painter& P, const std::string& part) {
    cairo_t* cr = P.cr;
    if (part == "tank") {
      Poly panel = ellipsePoly(9.5, -13.6, 6.2, 3.0, 20);
      P.part(panel, chrome.lighter(0.1), P.ink * 0.4);
      P.fill(ellipsePoly(9.5, -13.6, 2.6, 1.4, 14), red.darker(0.2));
      P.line({-3, -15.4, 15, -18.6}, 0.6, pal::paper.alpha(0.5));
      P.fill(ellipsePoly(6, -18.8, 1.5, 0.7, 10), chrome);  // filler cap
    } else if (part == "seat") {
      P.line({-39, -12.2, -6, -12.6}, 0.5, pal::paper.alpha(0.25));
      P.line({-36, -14.6, -9, -14.8}, 0.6, pal::paper.alpha(0.3));
    } else if (part == "engine") {
      for (double y = -8; y < -2.4; y += 1.3) P.line({-3.4, y, 12.4, y}, 0.5, pal::ink.alpha(0.6));  // cylinder fins
      P.part(ellipsePoly(3.5, 4.2, 4.6, 4.2, 20), Color::hex(0xa09d93), P.ink * 0.45);
      P.fill(ellipsePoly(3.5, 4.2, 1.2, 1.2, 10), pal::ink.alpha(0.6));
      rustSpots(cr, P.rng, 4, 8, 8, 2, 2, 1.4);
    } else if (part == "pipe") {  // two exhaust pipes side by side
      P.line({-10.4, 15.5, 12.4, 15.5}, 0.7, pal::ink.alpha(0.75));
      P.line({-9.4, 12.6, 12, 12.6}, 0.5, pal::paper.alpha(0.7));
      P.line({-8, 16.8, 10.6, 16.8}, 0.5, pal::paper.alpha(0.7));
      rustSpots(cr, P.rng, -2, 16, 6, 3, 3, 1.2);
    } else if (part == "lamp") {
      P.fill(ellipsePoly(38.6, -13.8, 1.6, 3.6, 14), pal::sunGlow.mix(pal::paper, 0.3));
      P.fill(ellipsePoly(35, -16.2, 1.6, 0.9, 10), pal::paper.alpha(0.6));
    } else if (part == "cover") {
      stencil(P, "350", -16.6, 0, 3.2, pal::paper.alpha(0.7));
    } else if (part == "fender") {
      rustSpots(cr, P.rng, -40, -6, 6, 2, 2, 1.2);
      rustSpots(cr, P.rng, 40, -8, 5, 1, 1, 1.0);
    }
  };
  return L;
}

Look lookOf(int n) {
  switch (n) {
  case 1: return hatchback();
  case 2: return jeep(false);
  case 3: return jeep(true);
  case 4: return motorbike();
  case 5: return sedan();
  case 6: return saloon();
  }
  throw std::runtime_error("no look for vehicle " + std::to_string(n));
}

// ---- the pictures -------------------------------------------------------------------------

std::string carDir(int n) { return playDir() + "cars/" + std::to_string(n) + "/"; }

void drawBody(Context& ctx, int n) {
  const Shape s = loadShape(ctx, n);
  const Look L = lookOf(n);
  Canvas c(s.model->bodyWidth, s.model->bodyHeight);
  cairo_t* cr = c.cr();
  cairo_translate(cr, s.model->bodyWidth / 2.0, s.model->bodyHeight / 2.0);
  cairo_scale(cr, 1 / s.k, 1 / s.k);
  Rng rng = ctx.rng("body");
  const double ink = 1.25;
  Painter P{cr, rng, s, ink};
  const Group all = s.group([](const std::string&) { return true; });
  if (L.behind) {
    cairo_save(cr);
    cairo_new_path(cr);
    for (const Piece* p : all) tracePoly(cr, p->pts);
    for (Pt w : {s.rearWheel, s.frontWheel}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, w.x, w.y, s.wheelR + 1, 0, 2 * M_PI);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    L.behind(P);
    cairo_restore(cr);
  }
  // The shell first, then every other part over it; each part painted, detailed inside
  // its own clip, then lit and inked along its own outer edges.
  const Group shell = s.group(isShell);
  auto paint = [&](const Group& g, Color fill, const std::function<void()>& details) {
    if (g.empty()) return;
    cairo_save(cr);
    clipGroup(cr, g);
    setLinear(cr, -s.W / 2, 0, s.W / 2, 0, {{0, fill.lighter(0.12)}, {0.55, fill}, {1, fill.darker(0.18)}});
    cairo_paint(cr);
    setLinear(cr, 0, -s.H / 2, 0, s.H / 2, {{0, pal::paper.alpha(0.12)}, {0.4, pal::paper.alpha(0)}, {0.8, pal::ink.alpha(0.08)}, {1, pal::ink.alpha(0.2)}});
    cairo_paint(cr);
    if (details) details();
    cairo_restore(cr);
    groupBand(cr, g, -ink * 1.6, -ink * 1.3, pal::ink.alpha(0.22));
    groupBand(cr, g, ink * 0.9, ink * 0.8, fill.lighter(0.4).alpha(0.7));
    inkGroup(cr, rng, g, ink);
  };
  paint(shell, L.paint, [&] {
    if (L.shell) L.shell(P);
  });
  for (const std::string& part : s.parts()) {
    if (isShell(part)) continue;
    auto it = L.parts.find(part);
    Color fill = it == L.parts.end() ? L.paint : it->second;
    paint(s.group([&](const std::string& p) { return p == part; }), fill, [&] {
      if (L.part) L.part(P, part);
    });
  }
  if (L.front) L.front(P);
  cairo_identity_matrix(cr);
  mottle(c, 10, 3, 0.05, ctx.seed("dirt"), 3);
  grain(c, 0.035, ctx.seed("grain"));
  ctx.png(c, carDir(n) + "body.png");
}

void drawLocker(Context& ctx, int n) {
  const Shape s = loadShape(ctx, n);
  const Look L = lookOf(n);
  const CarDef& model = *s.model;
  Canvas c(model.lockerWidth, model.lockerHeight);
  cairo_t* cr = c.cr();
  cairo_translate(cr, model.lockerWidth / 2.0, model.lockerHeight / 2.0);
  cairo_scale(cr, 1 / s.k, 1 / s.k);
  // The back layer's centre sits (lockerWidth - bodyWidth) / 2 from the body's (both are
  // placed by their natural widths); from here on, draw in the body's frame.
  cairo_translate(cr, (model.bodyWidth - model.lockerWidth) / 2.0, 0);
  Rng rng = ctx.rng("locker");
  Painter P{cr, rng, s, 1.25};
  // Wheel wells: dark, deepest at the top, only where the body leaves a gap.
  for (Pt w : {s.rearWheel, s.frontWheel}) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, -s.W / 2, -s.H / 2, s.W, s.H);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_arc(cr, w.x, w.y, s.wheelR + 7, 0, 2 * M_PI);
    cairo_pattern_t* pat = cairo_pattern_create_radial(w.x, w.y, s.wheelR * 0.6, w.x, w.y, s.wheelR + 7);
    addStop(pat, 0, pal::ink.lighter(0.04));
    addStop(pat, 0.85, pal::ink.lighter(0.08));
    addStop(pat, 1, pal::ink.alpha(0));
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // The cabin behind the windows (a little larger than the windows, so that no gap shows).
  farWindows(P, L.windows);
  for (const Poly& w : L.windows) {
    cairo_save(cr);
    P.clip(w);
    if (L.cabin) L.cabin(P);
    cairo_restore(cr);
  }
  cairo_identity_matrix(cr);
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, carDir(n) + "locker.png");
}

/// A wheel for a spinning picture: lit all round (it turns), tread blocks on the tyre,
/// a rim with holes or spokes so that the spin shows.
struct WheelLook {
  Color tyre = Color::hex(0x36302b), rim = Color::hex(0x8f8a7e), hub = Color::hex(0xa9a496);
  int treads = 24;
  double rimR = 0.62;  ///< of the tyre's radius
  int holes = 0, bolts = 4, spokes = 0;
  bool hubcap = true;
  double capR = 0.38;  ///< of the rim's radius
};

void drawWheel(Context& ctx, int n, const WheelLook& w) {
  const CarDef& model = *tarvik::findCar(n);
  const int size = model.wheelWidth;
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("wheel");
  const double cx = size / 2.0, cy = size / 2.0, R = size / 2.0 - 0.5;
  const double u = R / 22.0;  // line widths scale with the wheel
  // Tyre with tread blocks round its edge.
  Poly tyre;
  const int steps = w.treads * 2;
  for (int i = 0; i < steps; ++i) {
    double a0 = 2 * M_PI * i / steps, a1 = 2 * M_PI * (i + 1) / steps, rr = (i % 2 == 0) ? R : R * 0.92;
    tyre.push_back({cx + std::cos(a0) * rr, cy + std::sin(a0) * rr});
    tyre.push_back({cx + std::cos(a1) * rr, cy + std::sin(a1) * rr});
  }
  fillPoly(cr, tyre, w.tyre);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx, cy, R * 0.6, cx, cy, R);
  addStop(shade, 0, pal::ink.alpha(0.0));
  addStop(shade, 1, pal::ink.alpha(0.35));
  cairo_set_source(cr, shade);
  cairo_pattern_destroy(shade);
  cairo_fill(cr);
  cairo_restore(cr);
  for (int i = 0; i < w.treads; ++i) {  // sipes across the blocks
    double a = 2 * M_PI * (i + 0.25) / w.treads;
    strokeLine(cr, polyOf({cx + std::cos(a) * R * 0.8, cy + std::sin(a) * R * 0.8, cx + std::cos(a) * R * 0.98, cy + std::sin(a) * R * 0.98}), 0.8 * u, pal::ink.alpha(0.7));
  }
  inkOutline(cr, tyre, 1.4 * u);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, R * 0.8, 0, 2 * M_PI);
  setColor(cr, pal::paper.alpha(0.08));
  cairo_set_line_width(cr, 1.2 * u);
  cairo_stroke(cr);
  // Rim.
  const double rr = R * w.rimR;
  Poly rim = ellipsePoly(cx, cy, rr, rr, 48);
  fillPoly(cr, rim, w.rim);
  cairo_save(cr);
  tracePoly(cr, rim);
  cairo_clip(cr);
  cairo_pattern_t* lit = cairo_pattern_create_radial(cx, cy, rr * 0.2, cx, cy, rr);
  addStop(lit, 0, pal::paper.alpha(0.25));
  addStop(lit, 0.7, pal::paper.alpha(0.0));
  addStop(lit, 1, pal::ink.alpha(0.3));
  cairo_set_source(cr, lit);
  cairo_pattern_destroy(lit);
  cairo_paint(cr);
  rustSpots(cr, rng, cx, cy, rr * 0.8, rr * 0.8, 6, rr * 0.14);
  cairo_restore(cr);
  inkOutline(cr, rim, 1.2 * u);
  if (w.spokes > 0) {
    fillPoly(cr, ellipsePoly(cx, cy, rr * 0.9, rr * 0.9, 40), w.tyre.darker(0.3));
    for (int i = 0; i < w.spokes; ++i) {
      double a = 2 * M_PI * i / w.spokes, b = a + (i % 2 ? 0.35 : -0.35);
      strokeLine(cr, polyOf({cx + std::cos(a) * rr * 0.22, cy + std::sin(a) * rr * 0.22, cx + std::cos(b) * rr * 0.9, cy + std::sin(b) * rr * 0.9}), 0.55 * u, w.rim.lighter(0.25));
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, rr * 0.9, 0, 2 * M_PI);
    setColor(cr, w.rim);
    cairo_set_line_width(cr, 1.6 * u);
    cairo_stroke(cr);
  }
  for (int i = 0; i < w.holes; ++i) {
    double a = 2 * M_PI * i / w.holes + 0.3;
    Poly hole = ellipsePoly(cx + std::cos(a) * rr * 0.62, cy + std::sin(a) * rr * 0.62, rr * 0.15, rr * 0.15, 16);
    fillPoly(cr, hole, pal::ink.lighter(0.05));
    inkOutline(cr, hole, 0.8 * u);
  }
  if (w.hubcap) {
    Poly cap = ellipsePoly(cx, cy, rr * w.capR, rr * w.capR, 32);
    drawShape(cr, cap, {.fill = w.hub, .rim = 1.0 * u, .rimMix = 0.5, .shade = 1.4 * u, .outline = 1.0 * u});
    if (w.capR > 0.5) {  // a pressed ring and a dent in a big hub cap
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, rr * w.capR * 0.7, 0, 2 * M_PI);
      setColor(cr, pal::ink.alpha(0.35));
      cairo_set_line_width(cr, 0.8 * u);
      cairo_stroke(cr);
      fillPoly(cr, ellipsePoly(cx + rr * 0.3, cy - rr * 0.2, rr * 0.1, rr * 0.06, 10), pal::ink.alpha(0.25));
    }
  }
  for (int i = 0; i < w.bolts; ++i) {
    double a = 2 * M_PI * i / w.bolts;
    fillPoly(cr, ellipsePoly(cx + std::cos(a) * rr * 0.24, cy + std::sin(a) * rr * 0.24, 1.1 * u, 1.1 * u, 10), pal::ink.alpha(0.8));
  }
  fillPoly(cr, ellipsePoly(cx, cy, 1.0 * u, 1.0 * u, 10), pal::ink);
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, carDir(n) + "wheel.png");
}

WheelLook wheelOf(int n) {
  WheelLook w;
  switch (n) {
  case 1:
    w.rim = Color::hex(0x8f8a7f);
    w.hub = Color::hex(0xbdb8aa);
    w.capR = 0.74;
    break;
  case 2:
    w.rim = Color::hex(0x5a6236);
    w.hub = Color::hex(0x4f5630);
    w.treads = 16;
    w.holes = 6;
    w.bolts = 5;
    w.rimR = 0.58;
    break;
  case 3:
    w.rim = Color::hex(0x4d5346);
    w.hub = Color::hex(0x3e433a);
    w.treads = 16;
    w.holes = 0;
    w.bolts = 8;
    w.rimR = 0.58;
    break;
  case 4:
    w.rim = Color::hex(0xb8b2a5);
    w.hub = Color::hex(0xb8b2a5);
    w.treads = 30;
    w.spokes = 24;
    w.rimR = 0.82;
    w.hubcap = false;
    w.bolts = 0;
    break;
  case 5:
    w.rim = Color::hex(0x8d8a84);
    w.hub = Color::hex(0xa8a59c);
    w.holes = 6;
    break;
  case 6:
    w.rim = Color::hex(0x9f9b92);
    w.hub = Color::hex(0xc4bfb2);
    w.holes = 0;
    w.bolts = 4;
    w.rimR = 0.64;
    break;
  }
  return w;
}

struct VehicleArt {
  std::vector<Register> regs;
  VehicleArt() {
    for (const CarDef& model : tarvik::kCars) {
      const int n = model.number;
      const std::string g = "vehicles";
      regs.emplace_back(g, "body " + std::to_string(n), [n](Context& ctx) { drawBody(ctx, n); });
      if (model.hasLocker) regs.emplace_back(g, "locker " + std::to_string(n), [n](Context& ctx) { drawLocker(ctx, n); });
      regs.emplace_back(g, "wheel " + std::to_string(n), [n](Context& ctx) { drawWheel(ctx, n, wheelOf(n)); });
    }
  }
};
const VehicleArt kVehicleArt;

}  // namespace
}  // namespace assetgen
