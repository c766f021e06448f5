/*
 * Draws on a cairo image in memory and encodes it as PNG or JPEG. Context drawing and direct pixel
 * access share one surface, so pixels() flushes pending drawing first, and direct writes must be
 * followed by markDirty(). PNG bytes arrive through a cairo callback. JPEG goes through an opaque
 * second canvas and an SDL stream whose callbacks fill a vector.
 */
#include "framework/canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// An SDL stream that writes into a growing byte vector, so that SDL_image can
// encode JPEG into memory.
struct MemoryStream {
  // Borrowed from encodeJpg, which keeps the vector alive until encoding ends.
  std::vector<uint8_t>* bytes;
  size_t pos = 0;
};

Sint64 memSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<MemoryStream*>(rw->hidden.unknown.data1)->bytes->size()); }
// A whence other than RW_SEEK_SET or RW_SEEK_CUR counts from the end: offset -10 in 100 bytes
// gives 90. A negative target fails and leaves pos as it was; one past the end is accepted, and
// the next write grows the vector.
Sint64 memSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->pos) : static_cast<Sint64>(m->bytes->size());
  Sint64 p = base + offset;
  if (p < 0) return -1;
  m->pos = static_cast<size_t>(p);
  return p;
}
size_t memRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Overwrites from pos and grows only when needed: with 100 bytes and pos 90, writing 20 resizes to
// 110 and leaves pos at 110.
size_t memWrite(SDL_RWops* rw, const void* data, size_t size, size_t num) {
  auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
  size_t n = size * num;
  if (m->pos + n > m->bytes->size()) m->bytes->resize(m->pos + n);
  std::memcpy(m->bytes->data() + m->pos, data, n);
  m->pos += n;
  return num;
}
// Frees only the SDL_RWops; the MemoryStream lives on encodeJpg's stack.
int memClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
  if (w <= 0 || h <= 0) throw std::invalid_argument("canvas size must be positive");
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr_ = cairo_create(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo cannot make a canvas");
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::fill(Color c) {
  cairo_save(cr_);
  // SOURCE replaces the pixels, alpha included. With the default OVER, a transparent fill would
  // leave the old drawing in place.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  setColor(cr_, c);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::paint(const Canvas& other, double x, double y, double alpha) {
  cairo_save(cr_);
  cairo_set_source_surface(cr_, other.surface(), x, y);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

std::unique_ptr<Canvas> Canvas::crop(int x, int y, int w, int h) const {
  auto c = std::make_unique<Canvas>(w, h);
  // The negative offset moves source pixel (x, y) to (0, 0). Areas outside the source stay
  // transparent.
  cairo_set_source_surface(c->cr(), surface_, -x, -y);
  cairo_paint(c->cr());
  return c;
}

uint32_t* Canvas::pixels() {
  cairo_surface_flush(surface_);
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
}

const uint32_t* Canvas::pixels() const {
  cairo_surface_flush(surface_);
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_));
}

// Cairo gives the stride in bytes, at 4 per pixel. Step between rows by this value, not by
// width(), as rows may be padded.
int Canvas::stridePixels() const { return cairo_image_surface_get_stride(surface_) / 4; }

void Canvas::markDirty() { cairo_surface_mark_dirty(surface_); }

std::vector<uint8_t> Canvas::encodePng() const {
  std::vector<uint8_t> out;
  cairo_surface_flush(surface_);
  if (cairo_surface_write_to_png_stream(surface_, appendBytes, &out) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cairo cannot encode PNG");
  }
  return out;
}

std::vector<uint8_t> Canvas::encodeJpg(int quality, Color matte) const {
  // Flatten onto the matte first: JPEG has no alpha channel.
  Canvas flat(w_, h_);
  // Forcing alpha to 1 makes the result opaque, so premultiplied and straight colours are equal
  // and SDL can read the pixels unconverted.
  flat.fill(matte.alpha(1.0));
  flat.paint(*this, 0, 0);
  cairo_surface_flush(flat.surface());
  // SDL borrows the pixels without copying, so flat must outlive s.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(flat.surface()), w_, h_, 32, cairo_image_surface_get_stride(flat.surface()), SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw std::runtime_error(std::string("SDL cannot wrap the canvas: ") + SDL_GetError());
  std::vector<uint8_t> out;
  MemoryStream mem{&out};
  SDL_RWops* rw = SDL_AllocRW();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = memSize;
  rw->seek = memSeek;
  rw->read = memRead;
  rw->write = memWrite;
  rw->close = memClose;
  rw->hidden.unknown.data1 = &mem;
  // The 1 makes SDL_image close the stream, which frees rw through memClose; freeing it here as
  // well would be a double free.
  int rc = IMG_SaveJPG_RW(s, rw, 1, quality);
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error(std::string("SDL_image cannot encode JPEG: ") + IMG_GetError());
  return out;
}

}  // namespace assetgen
