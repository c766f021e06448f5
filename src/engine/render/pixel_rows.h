#pragma once
// Rows of 32-bit pixels composed on the CPU exactly as SDL 2's own software blits compose
// them, several pixels at a time. The partial redraws of an idle screen draw their changed
// rectangles with these instead of SDL's per-pixel loops (a menu's sky under a mostly
// transparent picture costs several times less), and only where a check against SDL on
// this machine found every result the same (sameAsSdl).
#include <SDL2/SDL.h>

namespace engine::pixel_rows {

/// Straight-alpha ARGB8888 `src` blended over `dst`: alpha 0 leaves the pixel, 255 copies
/// the source, otherwise each colour byte becomes (s × a >> 8) + (d × (255 − a) >> 8) and
/// the top byte (s × 255 >> 8) + (d × (255 − a) >> 8), as SDL's blend of a picture with
/// its own alpha does on x86.
void blend(const Uint32* src, Uint32* dst, int n);

/// An opaque picture copied without blending: dst = src & mask (the target's colour bits).
void copy(const Uint32* src, Uint32* dst, int n, Uint32 mask);

/// What copy() needs for a target of `format`, and whether both rows give exactly what
/// SDL's blits give there (checked over every alpha and a spread of source and target
/// values; about a millisecond, so asked once per renderer). Targets other than 32-bit RGB888 or ARGB8888 never match.
struct Match {
    bool same = false;
    Uint32 copyMask = 0;
};
Match sameAsSdl(Uint32 format);

} // namespace engine::pixel_rows
