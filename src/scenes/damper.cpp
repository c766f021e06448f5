/*
 * A stepped slider in which newDamper wires a knob over a transparent track and the touch handlers
 * of both feed the same two helpers. The first, hold, captures the finger when a touch begins and
 * frees it at the end; follow turns the finger's position into a step. Since follow calls setValue
 * only when the step changes, a drag within one step does not call onChange again.
 */
#include "scenes/damper.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace tarvik {

namespace {
// A volume of 0.3 gives 3.0000000000000004 steps; a step count is meant as the 3 it is.
double cleanNumber(double v) { return std::round(v * 1e9) / 1e9; }
} // namespace

void Damper::setValue(double v) {
    value = cleanNumber(v);
    slider->x = value * step;
    if (onChange) onChange(value);
}

// The knob stays under the finger until the step number changes, then snaps. With a step of 10 and
// a value of 3, a finger at 34 leaves the knob at 34, while 35 gives floor(3.5 + 0.5) = 4 and
// setValue puts it at 40.
void Damper::follow(double contentX) {
    // The track's left end on screen (the group's position in content coordinates).
    const double left = localToContent({0, 0}).x;
    slider->x = std::clamp(contentX - left, 0.0, lw);
    // A track narrower than its number of steps has step 0, which must not reach the division.
    if (step <= 0) return;
    const double v = std::floor(slider->x / step + 0.5);  // an exact half goes up
    if (v != getValue()) setValue(v);
}

void Damper::hold(engine::DisplayObject* by, const engine::TouchEvent& event) {
    if (!engine_) return;
    const bool down = event.phase == engine::TouchPhase::Began;
    if (down || event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled)
        engine_->touch.setFocus(down ? by : nullptr, event.id);
}

bool Damper::moveSlider(const engine::TouchEvent& event) {
    hold(slider.get(), event);
    if (event.phase == engine::TouchPhase::Moved) follow(event.x);
    return true;
}

bool Damper::touchTrack(const engine::TouchEvent& event) {
    hold(track.get(), event);
    if (event.phase == engine::TouchPhase::Began || event.phase == engine::TouchPhase::Moved) follow(event.x);
    return true;
}

DamperPtr newDamper(engine::Engine& engine, const DamperOptions& options) {
    auto d = std::make_shared<Damper>();
    d->x = options.x;
    d->y = options.y;
    d->lscale = options.scale > 0 ? options.scale : 1;
    d->lw = options.width;
    d->lh = options.height;
    d->step = static_cast<int>(std::floor(d->lw / d->lscale));
    d->onChange = options.onChange;
    d->engine_ = &engine;
    d->slider = engine.display().newImage(d.get(), "media/menu/total/slider.png");
    d->slider->anchorX = 0.5;  // top centre
    d->slider->anchorY = 0;
    d->slider->x = 0;
    d->slider->y = 0;
    d->slider->name = "slider_knob";
    // Under the knob, as tall as the knob (or the given height): taps on the track.
    const double trackHeight = std::max(d->lh, d->slider->height());
    d->track = engine.display().newRect(nullptr, 0, 0, d->lw, trackHeight);
    d->track->anchorX = 0;
    d->track->anchorY = 0;
    d->track->alpha = 0;
    d->track->name = "slider_track";
    d->insert(0, d->track);
    // The group's own children store these handlers, so a shared pointer captured here would form
    // a cycle and keep the slider alive forever.
    std::weak_ptr<Damper> weak = d;
    d->slider->onTouch = [weak](const engine::TouchEvent& e) {
        auto self = weak.lock();
        return self ? self->moveSlider(e) : true;
    };
    d->track->onTouch = [weak](const engine::TouchEvent& e) {
        auto self = weak.lock();
        return self ? self->touchTrack(e) : true;
    };
    // Comes last because setValue moves the knob and needs both slider and step.
    d->setValue(options.value);
    return d;
}

} // namespace tarvik
