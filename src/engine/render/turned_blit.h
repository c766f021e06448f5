#pragma once
// Turned (rotated or sheared) pictures drawn on the CPU straight into a 32-bit target, as
// SDL 2's software renderer draws the textured triangles of SDL_RenderGeometry: the same
// whole-pixel corners and texel corners, the same pixels inside each triangle (the
// top-left rule), the same nearest texel per pixel centre, and the same blend. Where SDL's
// generic triangle loop blends every pixel at some 20 ns, these rows skip transparent
// texels, copy opaque ones and blend only the rest.
#include <SDL2/SDL.h>

namespace engine::turned_blit {

/// A picture of pictureW x pictureH texels, straight-alpha ARGB8888, of which only the box
/// (x, y, w, h) is held: texel (tx, ty) of the box at pixels[(ty - y) * pitch + tx - x].
/// Every texel outside the box is fully transparent.
struct Texels {
    const Uint32* pixels = nullptr;
    int pitch = 0;  // in pixels
    int x = 0, y = 0, w = 0, h = 0;
    int pictureW = 0, pictureH = 0;
};

/// A 32-bit target (ARGB8888 or RGB888): only the pixels inside `clip` change. `alpha`:
/// the top byte holds alpha (composed as SDL composes it); otherwise it is written 0.
struct Target {
    Uint32* pixels = nullptr;
    int pitch = 0;  // in pixels
    SDL_Rect clip{};
    bool alpha = true;
};

/// Draws `count` triangles, vertices v[idx[3k]], v[idx[3k + 1]], v[idx[3k + 2]] (texture
/// coordinates 0..1 over the whole picture), textured with `texels` at the vertices' alpha
/// `alpha` (their colour white), with SDL_BLENDMODE_BLEND.
void drawTriangles(const Texels& texels, const SDL_Vertex* v, const int* idx, int count, Uint8 alpha, const Target& target);

/// The target's pixel after SDL's blend of texel `s` at vertex alpha `alpha` over `d`.
Uint32 blendOne(Uint32 s, Uint32 d, Uint8 alpha, bool targetAlpha);

} // namespace engine::turned_blit
