/*
 * Lays a caption out with pango, shrinks the type until it fits its box and paints it in layers:
 * shadow, outline, fill, then wear. Measuring and drawing go through the same fitting code, which
 * leaves the layout configured at the chosen size. Drawing then only has to work out the position
 * and the paint.
 */
#include "framework/text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

#include "framework/draw.h"
#include "framework/rng.h"

namespace assetgen {
namespace {

// Fixed font options: outlines unhinted, so that sizes scale smoothly and the
// same text renders the same way at every size.
void applyFontOptions(PangoLayout* layout) {
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), opts);
  cairo_font_options_destroy(opts);
  // The options were changed on the context behind the layout's back, so it must be told to drop
  // its cached measurements.
  pango_layout_context_changed(layout);
}

// Owns one reference and releases it when the scope ends. Do not copy it, or the reference would
// be released twice.
struct Layout {
  PangoLayout* layout;
  ~Layout() { g_object_unref(layout); }
};

void configure(PangoLayout* layout, std::string_view text, double size, Box box, const TextStyle& st) {
  PangoFontDescription* desc = pango_font_description_from_string(st.condensed ? "DejaVu Sans Condensed Bold" : "DejaVu Sans Bold");
  // Absolute size means pixels rather than points, in pango units of 1/1024: 28 becomes 28672.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  PangoAlignment al = st.align == Align::Left ? PANGO_ALIGN_LEFT : st.align == Align::Right ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_CENTER;
  pango_layout_set_alignment(layout, al);
  if (st.wrap) {
    pango_layout_set_width(layout, static_cast<int>(box.w * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_line_spacing(layout, static_cast<float>(st.lineSpacing));
  } else {
    // Without a width pango does not wrap and has no box to align in, so drawText places the block
    // itself.
    pango_layout_set_width(layout, -1);
  }
}

TextFit measure(PangoLayout* layout, double size) {
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  return TextFit{size, static_cast<double>(logical.width), static_cast<double>(logical.height)};
}

// One line may exceed the box height by a quarter of its size, as the logical height includes room
// above and below the letters. At size 28 that is 7 pixels.
bool fits(const TextFit& f, Box box, const TextStyle& st) { return f.width <= box.w + 0.01 && f.height <= box.h + 0.01 + (st.wrap ? 0 : f.size * 0.25); }

// The largest size <= style.size at which the text fits; the layout is left configured for it.
TextFit fitInto(PangoLayout* layout, std::string_view text, Box box, const TextStyle& st) {
  double size = st.size;
  configure(layout, text, size, box, st);
  TextFit f = measure(layout, size);
  // Each round shrinks by 3% or by the worse overflow ratio, whichever is smaller: 300 pixels in a
  // 200 pixel box takes size 28 to 18.7. Text still too large at minSize is returned as it is and
  // will overflow.
  for (int i = 0; i < 40 && !fits(f, box, st) && size > st.minSize; ++i) {
    double byW = f.width > box.w ? box.w / f.width : 1.0;
    double byH = f.height > box.h ? box.h / f.height : 1.0;
    size = std::max(st.minSize, std::min(size * 0.97, size * std::min(byW, byH)));
    configure(layout, text, size, box, st);
    f = measure(layout, size);
  }
  return f;
}

}  // namespace

TextFit fitText(std::string_view text, Box box, const TextStyle& style) {
  // Pango needs a cairo context to create a layout; one pixel is enough because nothing is
  // painted.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  Layout l{pango_cairo_create_layout(cr)};
  applyFontOptions(l.layout);
  TextFit f = fitInto(l.layout, text, box, style);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return f;
}

TextFit drawText(cairo_t* cr, std::string_view text, Box box, const TextStyle& st) {
  Layout l{pango_cairo_create_layout(cr)};
  applyFontOptions(l.layout);
  TextFit f = fitInto(l.layout, text, box, st);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(l.layout, &ink, &logical);
  double x = box.x;
  // Wrapped text is already aligned by pango within the box width, so only single-line text is
  // shifted here.
  if (!st.wrap) {
    if (st.align == Align::Center) x = box.x + (box.w - logical.width) / 2.0 - logical.x;
    if (st.align == Align::Right) x = box.x + box.w - logical.width - logical.x;
    if (st.align == Align::Left) x = box.x - logical.x;
  }
  // Centre the letters' ink vertically: Latin and Cyrillic then sit alike.
  double y = box.y + (box.h - ink.height) / 2.0 - ink.y;
  cairo_save(cr);
  if (st.shadow) {
    cairo_move_to(cr, x + st.shadowOffset, y + st.shadowOffset);
    setColor(cr, st.shadowColor);
    pango_cairo_show_layout(cr, l.layout);
  }
  if (st.outline > 0) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, l.layout);
    setColor(cr, st.outlineColor);
    // The stroke is centred on the letter edge and the fill later covers its inner half, so
    // doubling leaves `outline` pixels visible outside.
    cairo_set_line_width(cr, st.outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  // Stroking cleared the path and its current point, which is where pango starts drawing.
  cairo_move_to(cr, x, y);
  if (st.gradientTo.a > 0) {
    // The gradient spans the ink rather than the box, so the letters show both end colours in
    // full.
    setLinear(cr, 0, y + ink.y, 0, y + ink.y + ink.height, {{0, st.color}, {1, st.gradientTo}});
  } else {
    setColor(cr, st.color);
  }
  pango_cairo_show_layout(cr, l.layout);
  if (st.wear > 0) {
    // Worn paint on the letters, the same for the same text.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, l.layout);
    // Limits the wear to the letter shapes until the restore below.
    cairo_clip(cr);
    Rng rng(seedOf(text));
    double bx = x + ink.x, by = y + ink.y, bw = ink.width, bh = ink.height;
    // Counts grow with the text width: 240 pixels at wear 0.5 get 10 spots and 40 scratches.
    rustSpots(cr, rng, bx + bw / 2, by + bh / 2, bw / 2, bh / 2, static_cast<int>(bw / 12 * st.wear), f.size * 0.04);
    scratches(cr, rng, bx, by, bw, bh, static_cast<int>(bw / 3 * st.wear), 0.5);
  }
  cairo_restore(cr);
  return f;
}

}  // namespace assetgen
