#pragma once
// `damper`: the volume slider of the options screen. A knob on a track of `lscale` steps;
// the group's own position is the left end of the track, the knob stands at
// value x step inside it. Dragging the knob moves it with the finger and snaps it to a
// step whenever the value changes. The finger that took the knob keeps it until it is
// lifted, however fast it moves (the knob captures it); a touch on the track moves the
// knob there and keeps it in the same way.
#include <functional>
#include <memory>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"

namespace engine {
class Engine;
}

namespace tarvik {

class Damper;
using DamperPtr = std::shared_ptr<Damper>;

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
    engine::RectPtr track;    ///< the transparent touch area under the knob, lw wide

    /// Puts the knob at v x step and reports v to onChange.
    void setValue(double v);
    double getValue() const { return value; }
    /// The knob's touch handler: a touch that begins takes the knob, a move puts it under
    /// the finger (held within the track's ends), a lift lets it go.
    bool moveSlider(const engine::TouchEvent& event);
    /// The track's: as the knob's, and the knob jumps to where the touch began.
    bool touchTrack(const engine::TouchEvent& event);

private:
    friend DamperPtr newDamper(engine::Engine& engine, const DamperOptions& options);
    void follow(double contentX);
    void hold(engine::DisplayObject* by, const engine::TouchEvent& event);
    engine::Engine* engine_ = nullptr;
};

/// Builds a slider; calls onChange once with the initial value.
DamperPtr newDamper(engine::Engine& engine, const DamperOptions& options);

} // namespace tarvik
