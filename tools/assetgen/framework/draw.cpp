/*
 * Builds outlines as lists of points, paints them through cairo and reworks whole canvases pixel
 * by pixel. A shape is made, roughened if wanted, traced into a path and then filled, stroked or
 * used as a clip; rim light and shade both come from overlapping a shape with a shifted copy of
 * itself. Randomness comes from the caller's Rng or a seed, so adding or reordering draws changes
 * what later calls take from the same stream. Code that writes pixels directly ends with
 * markDirty, because cairo does not notice such writes by itself.
 */
#include "framework/draw.h"

#include <algorithm>
#include <cmath>

#include "framework/noise.h"

namespace assetgen {

Poly rectPoly(double x, double y, double w, double h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

// The first point is not repeated at the end; closing the ring is left to tracePoly.
Poly ellipsePoly(double cx, double cy, double rx, double ry, int segments) {
  Poly p;
  p.reserve(static_cast<size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    double a = 2.0 * M_PI * i / segments;
    p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return p;
}

Poly polyOf(std::initializer_list<double> xy) {
  Poly p;
  const double* v = xy.begin();
  // A last value without a partner is dropped: {1, 2, 3} gives the single point (1, 2).
  for (size_t i = 0; i + 1 < xy.size(); i += 2) p.push_back({v[i], v[i + 1]});
  return p;
}

Poly translated(const Poly& p, double dx, double dy) {
  Poly q = p;
  for (Pt& pt : q) {
    pt.x += dx;
    pt.y += dy;
  }
  return q;
}

Poly scaled(const Poly& p, double sx, double sy, double cx, double cy) {
  Poly q = p;
  for (Pt& pt : q) {
    pt.x = cx + (pt.x - cx) * sx;
    pt.y = cy + (pt.y - cy) * sy;
  }
  return q;
}

// The noise is read by distance walked along the outline, so the push runs on smoothly from one
// edge to the next. `step` must be above zero.
Poly wobble(const Poly& p, Rng& rng, double amp, double step, bool closed) {
  if (p.size() < 2) return p;
  Noise1 noise(rng.next(), 64);
  double phase = rng.range(0, 64);
  Poly out;
  size_t edges = closed ? p.size() : p.size() - 1;
  double along = 0;
  for (size_t i = 0; i < edges; ++i) {
    Pt a = p[i], b = p[(i + 1) % p.size()];
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    // A zero-length edge has no sideways direction, and dividing by its length would put NaN into
    // the outline.
    if (len < 1e-9) continue;
    double nx = -dy / len, ny = dx / len;
    // An edge of 20 px with step 9 gives 3 pieces, with points at 0, 1/3 and 2/3; its end is added
    // as the start of the next edge.
    int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    // Corners stay put (k = 0 of each edge keeps a smaller push), so shapes keep their size.
    for (int k = 0; k < n; ++k) {
      double t = static_cast<double>(k) / n;
      // One noise cell spans 40 px of outline. With amp 2 a corner moves at most 0.6 px and other
      // points at most 2 px.
      double d = amp * noise.fbm(phase + (along + t * len) / 40.0, 2) * (k == 0 ? 0.3 : 1.0);
      out.push_back({a.x + dx * t + nx * d, a.y + dy * t + ny * d});
    }
    along += len;
  }
  // Each edge adds only its start, so an open line needs its end added here, and that point stays
  // unmoved.
  if (!closed) out.push_back(p.back());
  return out;
}

Poly wobbleLine(Pt a, Pt b, Rng& rng, double amp, double step) { return wobble(Poly{a, b}, rng, amp, step, false); }

// Adds to the current path and does not clear it, so that callers can lay two polygons into one
// even-odd path. Whoever wants a single shape must start from an empty path.
void tracePoly(cairo_t* cr, const Poly& p, bool closed) {
  if (p.empty()) return;
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
  if (closed) cairo_close_path(cr);
}

void fillPoly(cairo_t* cr, const Poly& p) {
  cairo_new_path(cr);
  tracePoly(cr, p);
  cairo_fill(cr);
}

void fillPoly(cairo_t* cr, const Poly& p, Color c) {
  setColor(cr, c);
  fillPoly(cr, p);
}

// The stroke is centred on the outline: a width of 2.5 reaches 1.25 px outside the shape. Save and
// restore keep the width and join from leaking into later strokes.
void inkOutline(cairo_t* cr, const Poly& p, double width, bool closed, Color c) {
  cairo_save(cr);
  cairo_new_path(cr);
  tracePoly(cr, p, closed);
  setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void strokeLine(cairo_t* cr, const Poly& p, double width, Color c) { inkOutline(cr, p, width, false, c); }

void edgeBand(cairo_t* cr, const Poly& p, double dx, double dy, Color c) {
  cairo_save(cr);
  cairo_new_path(cr);
  tracePoly(cr, p);
  cairo_clip(cr);
  cairo_new_path(cr);
  tracePoly(cr, p);
  // Under the even-odd rule the area covered by both copies stays empty. A square over x 0..10
  // moved by 3 leaves 0..3 painted, while the overhang at 10..13 is cut off by the clip.
  tracePoly(cr, translated(p, dx, dy));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColor(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

void rimLight(cairo_t* cr, const Poly& p, Color c, double width) { edgeBand(cr, p, width * 0.8, width * 0.6, c); }

void shadeRight(cairo_t* cr, const Poly& p, Color c, double width) {
  // Three bands of growing width build a soft edge without a blur.
  Color step = c.alpha(c.a / 3.0);
  // The bands overlap, so the outer edge gets all three. With alpha 0.35 each adds about 0.117,
  // which builds up to about 0.31 at the edge.
  for (int i = 1; i <= 3; ++i) {
    double w = width * i / 3.0;
    edgeBand(cr, p, -w * 0.8, -w * 0.5, step);
  }
}

// The order matters: shade and rim lie on the fill, and the ink goes last to cover their outer
// edges.
void drawShape(cairo_t* cr, const Poly& p, const ShapeStyle& s) {
  fillPoly(cr, p, s.fill);
  if (s.shade > 0) shadeRight(cr, p, pal::ink.alpha(s.shadeAlpha), s.shade);
  if (s.rim > 0) rimLight(cr, p, s.fill.lighter(s.rimMix), s.rim);
  if (s.outline > 0) inkOutline(cr, p, s.outline);
}

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<std::pair<double, Color>> stops) {
  cairo_pattern_t* pat = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const auto& [off, c] : stops) addStop(pat, off, c);
  cairo_set_source(cr, pat);
  // This gives up only our own reference; the context holds another for as long as the gradient is
  // its source.
  cairo_pattern_destroy(pat);
}

// Draws a circle in a vertically scaled space, so r 100 with ry 50 becomes a flat ellipse. `r`
// must be above zero, and the path should be empty on entry, since an arc joins on to an open one.
void radialGlow(cairo_t* cr, double cx, double cy, double r, Color inner, double ry) {
  if (ry <= 0) ry = r;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.0, ry / r);
  cairo_pattern_t* pat = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
  addStop(pat, 0, inner);
  // A straight fade would still have 60% here; 45% gives a tighter core and a longer, fainter
  // tail.
  addStop(pat, 0.4, inner.alpha(inner.a * 0.45));
  addStop(pat, 1, inner.alpha(0));
  cairo_set_source(cr, pat);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  cairo_restore(cr);
}

namespace {

inline uint32_t clampChannel(int v, int hi) { return static_cast<uint32_t>(std::clamp(v, 0, hi)); }

// Adds `delta` (in 1/256 of the pixel's alpha) to each colour channel of a premultiplied pixel.
inline uint32_t shiftPixel(uint32_t px, int delta256) {
  int a = static_cast<int>(px >> 24);
  if (a == 0) return px;
  // At alpha 128 a delta of 64 becomes 32, so half-clear pixels get half the grain. Clamping to
  // `a` below keeps the premultiplied rule that no colour exceeds alpha.
  int d = delta256 * a / 256;
  uint32_t r = clampChannel(static_cast<int>((px >> 16) & 0xff) + d, a);
  uint32_t g = clampChannel(static_cast<int>((px >> 8) & 0xff) + d, a);
  uint32_t b = clampChannel(static_cast<int>(px & 0xff) + d, a);
  return (px & 0xff000000u) | (r << 16) | (g << 8) | b;
}

// Multiplies the colour channels of a premultiplied pixel by f (1 keeps it).
inline uint32_t scalePixel(uint32_t px, double f) {
  int a = static_cast<int>(px >> 24);
  if (a == 0) return px;
  auto ch = [&](int shift) { return clampChannel(static_cast<int>(((px >> shift) & 0xff) * f + 0.5), a) << shift; };
  return (px & 0xff000000u) | ch(16) | ch(8) | ch(0);
}

}  // namespace

void grain(Canvas& c, double amount, uint64_t seed) {
  Rng rng(seed);
  uint32_t* px = c.pixels();
  int stride = c.stridePixels();
  // Amount 0.1 gives scale 51, so v * 51 / 256 runs from -25 to 25, about a tenth of full
  // brightness either way.
  int scale = static_cast<int>(amount * 512);
  for (int y = 0; y < c.height(); ++y) {
    uint32_t* row = px + static_cast<size_t>(y) * static_cast<size_t>(stride);
    uint64_t bits = 0;
    for (int x = 0; x < c.width(); ++x) {
      // One 64-bit draw serves eight pixels, a byte each. Clear pixels use up their byte too, so
      // the pattern depends on seed and size, not on the picture.
      if ((x & 7) == 0) bits = rng.next();
      int v = static_cast<int>(bits & 0xff) - 128;  // -128..127
      bits >>= 8;
      row[x] = shiftPixel(row[x], v * scale / 256);
    }
  }
  c.markDirty();
}

void mottle(Canvas& c, int cellsX, int cellsY, double amount, uint64_t seed, int octaves) {
  Noise2 noise(seed, cellsX, cellsY, octaves);
  uint32_t* px = c.pixels();
  int stride = c.stridePixels();
  // With 4 cells over 400 px, column 400 would land on 4, which the noise wraps to 0; that is why
  // the left and right edges meet.
  double sx = static_cast<double>(cellsX) / c.width(), sy = static_cast<double>(cellsY) / c.height();
  for (int y = 0; y < c.height(); ++y) {
    uint32_t* row = px + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int x = 0; x < c.width(); ++x) {
      if ((row[x] >> 24) == 0) continue;
      double n = noise.fbm(x * sx, y * sy, octaves);
      row[x] = scalePixel(row[x], 1.0 + amount * n);
    }
  }
  c.markDirty();
}

void vignette(Canvas& c, double amount) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, w / h, 1.0);
  // In the scaled space a corner lies about 0.71 h from the centre, nearly 90% of the way from the
  // clear inner circle to the rim, so it gets about 0.9 of `amount`.
  double r = h * 0.75;
  cairo_pattern_t* pat = cairo_pattern_create_radial(0, 0, r * 0.45, 0, 0, r);
  addStop(pat, 0, pal::ink.alpha(0));
  addStop(pat, 1, pal::ink.alpha(amount));
  cairo_set_source(cr, pat);
  cairo_paint(cr);
  cairo_pattern_destroy(pat);
  cairo_restore(cr);
}

namespace {

// One box pass along a line of `n` premultiplied pixels spaced `step` apart.
void boxLine(uint32_t* line, int n, int step, int r, bool wrap, std::vector<uint32_t>& tmp) {
  // The line is overwritten in place while the window still needs the old values, hence the copy.
  // The caller passes the buffer in so it can be reused between lines.
  tmp.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) tmp[static_cast<size_t>(i)] = line[static_cast<ptrdiff_t>(i) * step];
  // Reads past an end come from the other end when wrapping, or else repeat the edge pixel, so
  // borders do not fade towards transparent.
  auto at = [&](int i) -> uint32_t {
    if (wrap) return tmp[static_cast<size_t>(((i % n) + n) % n)];
    return tmp[static_cast<size_t>(std::clamp(i, 0, n - 1))];
  };
  int sum[4] = {0, 0, 0, 0};
  for (int i = -r; i <= r; ++i) {
    uint32_t p = at(i);
    for (int c = 0; c < 4; ++c) sum[c] += static_cast<int>((p >> (8 * c)) & 0xff);
  }
  int width = 2 * r + 1;
  for (int i = 0; i < n; ++i) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= static_cast<uint32_t>(sum[c] / width) << (8 * c);
    line[static_cast<ptrdiff_t>(i) * step] = out;
    // Sliding the window adds one pixel and drops one, so the cost per pixel does not grow with
    // the radius.
    uint32_t add = at(i + r + 1), sub = at(i - r);
    for (int c = 0; c < 4; ++c) {
      sum[c] += static_cast<int>((add >> (8 * c)) & 0xff) - static_cast<int>((sub >> (8 * c)) & 0xff);
    }
  }
}

}  // namespace

void blur(Canvas& c, int radius, bool wrapX) {
  if (radius <= 0) return;
  uint32_t* px = c.pixels();
  int stride = c.stridePixels();
  // Radius 8 gives r 4, a box of 9 px, and three passes reach 12 px to each side. The minimum of 1
  // keeps radius 1 from doing nothing.
  int r = std::max(1, radius / 2);
  std::vector<uint32_t> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < c.height(); ++y) boxLine(px + static_cast<ptrdiff_t>(y) * stride, c.width(), 1, r, wrapX, tmp);
    // Columns go through the same routine with the row stride as step, and they do not wrap,
    // whatever `wrapX` says.
    for (int x = 0; x < c.width(); ++x) boxLine(px + x, c.height(), stride, r, false, tmp);
  }
  c.markDirty();
}

void tint(Canvas& c, Color color) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // ATOP keeps the alpha already on the canvas, so empty areas stay empty.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  setColor(cr, color);
  cairo_paint(cr);
  cairo_restore(cr);
}

void rivet(cairo_t* cr, double x, double y, double r) {
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, x + r * 0.35, y + r * 0.35, r, 0, 2 * M_PI);
  setColor(cr, pal::ink.alpha(0.55));
  cairo_fill(cr);
  // The highlight sits up and to the left, opposite the shadow disc drawn before it, which makes
  // the head look raised.
  cairo_pattern_t* pat = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0, x, y, r);
  addStop(pat, 0, pal::paper.mix(pal::lightRust, 0.5));
  addStop(pat, 1, pal::rust.darker(0.4));
  cairo_set_source(cr, pat);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  cairo_restore(cr);
}

// Spots spread over the whole rectangle, and their specks and runs can leave it, so callers clip
// first. The number of random draws differs from spot to spot.
void rustSpots(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, int count, double size) {
  for (int i = 0; i < count; ++i) {
    double x = cx + rng.range(-rx, rx), y = cy + rng.range(-ry, ry);
    double s = size * rng.range(0.35, 1.0);
    // A ragged patch with a darker pitted core, a few specks around it and
    // sometimes a run down the surface.
    Poly blob = wobble(ellipsePoly(x, y, s, s * rng.range(0.5, 0.9), 16), rng, s * 0.45, s * 0.45);
    Color c = (rng.chance(0.5) ? pal::rust : pal::lightRust).alpha(rng.range(0.25, 0.5));
    fillPoly(cr, blob, c);
    if (rng.chance(0.6)) fillPoly(cr, scaled(blob, 0.5, 0.45, x + s * 0.1, y), pal::darkUmber.alpha(0.3));
    int specks = rng.between(1, 5);
    for (int k = 0; k < specks; ++k) {
      // Specks start beyond the patch's nominal radius, and the 0.6 px floor keeps them from
      // vanishing at small sizes.
      double a = rng.range(0, 2 * M_PI), d = s * rng.range(1.1, 2.2), r = std::max(0.6, s * rng.range(0.1, 0.25));
      fillPoly(cr, ellipsePoly(x + std::cos(a) * d, y + std::sin(a) * d * 0.7, r, r * 0.8, 8), c.alpha(c.a * 0.8));
    }
    if (rng.chance(0.25)) {
      double len = s * rng.range(1.5, 4.0);
      // The run fades to nothing at its lower end, so the rectangle shows no hard edge there.
      setLinear(cr, 0, y, 0, y + len, {{0, c}, {1, c.alpha(0)}});
      cairo_rectangle(cr, x - s * 0.15, y, std::max(1.0, s * 0.3), len);
      cairo_fill(cr);
    }
  }
}

void scratches(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, double alpha) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i < count; ++i) {
    double x0 = x + rng.range(0, w), y0 = y + rng.range(0, h);
    // Scratches lie within 0.5 radians of level or upright. Only the start is held inside the
    // rectangle, so a line can stick out by up to 18 px.
    double len = rng.range(4, 18), ang = rng.range(-0.5, 0.5) + (rng.chance(0.5) ? 0 : M_PI / 2);
    setColor(cr, (rng.chance(0.6) ? pal::paper : pal::ink).alpha(alpha * rng.range(0.5, 1.0)));
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x0 + len * std::cos(ang), y0 + len * std::sin(ang));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace assetgen
