#pragma once
// `damper`: the volume slider of the options screen. A knob on a track of `lscale` steps;
// the group's own position is the left end of the track, the knob stands at
// value x step inside it. Dragging the knob moves it with the finger and snaps it to a
// step whenever the value changes; the knob does not capture the finger, so it follows
// only while the finger stays on it.
#include <functional>
#include <memory>

#include "engine/display/group.h"
#include "engine/display/image.h"

namespace engine {
class Engine;
}

namespace tarvik {

struct DamperOptions {
    double value = 5;   ///< initial step
    int scale = 10;     ///< number of steps
    double x = 0, y = 0;
    double width = 100; ///< track width in pixels
    double height = 0;  ///< kept, no effect on layout
    std::function<void(double)> onChange;
};

class Damper : public engine::Group {
public:
    double value = 0;    ///< current step, 0 to lscale
    int lscale = 10;     ///< steps over the width
    double lw = 100;     ///< width in pixels
    double lh = 0;       ///< height in pixels
    int step = 10;       ///< pixels per step: the whole part of lw / lscale
    std::function<void(double)> onChange;
    engine::ImagePtr slider;  ///< the knob

    /// Puts the knob at v x step and reports v to onChange.
    void setValue(double v);
    double getValue() const { return value; }
    /// The knob's touch handler: moves only, inside the track's span.
    bool moveSlider(const engine::TouchEvent& event);
};

using DamperPtr = std::shared_ptr<Damper>;

/// Builds a slider; calls onChange once with the initial value.
DamperPtr newDamper(engine::Engine& engine, const DamperOptions& options);

} // namespace tarvik
