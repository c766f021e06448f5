// What the danger pictures and sounds of races 5 to 9 share: sprite sheets drawn frame
// by frame, bright warning glows that read against a dark track, and short effects
// (hiss, crackle, gurgle, crack) built from filtered noise.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "framework/canvas.h"
#include "framework/color.h"
#include "framework/context.h"
#include "framework/sound.h"

namespace assetgen::hazard {

/// A sheet of `frames` frames of w x h laid left to right; `draw(cr, k)` paints frame k
/// (0-based) into a w x h box at the origin.
void writeSheet(Context& ctx, const std::string& rel, int w, int h, int frames, const std::function<void(cairo_t*, int)>& draw);

/// A jagged bolt from a to b (a lightning line), drawn with a glow.
void bolt(cairo_t* cr, Rng& rng, double ax, double ay, double bx, double by, double width, Color core, Color glow);

// ---- sounds ------------------------------------------------------------------------

/// Band-passed noise with an envelope: hisses, rushes and roars.
Mono noiseBand(Rng& rng, double seconds, double lowHz, double highHz, const std::function<double(double)>& env);
/// An electric crackle: random clicks and a buzz at `hz`.
Mono crackle(Rng& rng, double seconds, double clicksPerSecond, double hz, const std::function<double(double)>& env);
/// A mono effect written as an MP3 at -3 dBFS with short fades.
void writeEffect(Context& ctx, const std::string& rel, Mono m);

}  // namespace assetgen::hazard
