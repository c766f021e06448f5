// A drawing surface: a cairo ARGB32 image with its context.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/color.h"

namespace assetgen {

class Canvas {
 public:
  /// A fully transparent canvas of w x h pixels.
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return w_; }
  int height() const { return h_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

  void fill(Color c);
  /// Paints another canvas with its top-left corner at (x, y).
  void paint(const Canvas& other, double x, double y, double alpha = 1.0);
  /// Copies the rectangle (x, y, w, h) into a new canvas.
  std::unique_ptr<Canvas> crop(int x, int y, int w, int h) const;

  /// Premultiplied ARGB pixels, row by row (flushes pending drawing first).
  uint32_t* pixels();
  const uint32_t* pixels() const;
  int stridePixels() const;
  void markDirty();

  /// Bytes of a PNG file.
  std::vector<uint8_t> encodePng() const;
  /// Bytes of a baseline JPEG file (the image is flattened on `matte`).
  std::vector<uint8_t> encodeJpg(int quality, Color matte = pal::ink) const;

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace assetgen
