#include "scenes/damper.h"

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

bool Damper::moveSlider(const engine::TouchEvent& event) {
    if (event.phase != engine::TouchPhase::Moved) return true;
    // The track's left end on screen (the group's position in content coordinates).
    const double left = localToContent({0, 0}).x;
    if (event.x < left || event.x > left + lw) return true;
    slider->x = event.x - left;
    if (step <= 0) return true;
    const double v = std::floor(slider->x / step + 0.5);  // an exact half goes up
    if (v != getValue()) setValue(v);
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
    d->slider = engine.display().newImage(d.get(), "media/menu/total/slider.png");
    d->slider->anchorX = 0.5;  // top centre
    d->slider->anchorY = 0;
    d->slider->x = 0;
    d->slider->y = 0;
    d->slider->name = "slider_knob";
    std::weak_ptr<Damper> weak = d;
    d->slider->onTouch = [weak](const engine::TouchEvent& e) {
        auto self = weak.lock();
        return self ? self->moveSlider(e) : true;
    };
    d->setValue(options.value);
    return d;
}

} // namespace tarvik
