#include "tracks/countdown.h"

#include <cmath>

#include "core/app_context.h"
#include "core/functions.h"
#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {

Countdown::~Countdown() {
    if (running_) app_.engine.clock.removeFrameListener(tick_);
}

std::string Countdown::displayText(int min, int sec) {
    const char* separator = (sec % 2 != 0) ? ":" : " ";
    return lpad(std::to_string(min), 2, "0") + separator + lpad(std::to_string(sec), 2, "0");
}

void Countdown::newCountdown(engine::Group* group, double x, double y, const CountdownOptions& options) {
    engine::TextStyle style;
    style.fontSize = static_cast<int>(std::lround(76 / app_.settings.profile.qBg));
    style.color = {0, 1, 0, 1};
    label_ = app_.engine.display().newText(group, "01:00", x, y, style);
    // Placed by its top-left corner; a wider text grows to the right.
    label_->anchorX = 0;
    label_->anchorY = 0;
    label_->name = "countdown";
    min = options.m.value_or(1);
    sec = options.s.value_or(0);
    onComplete = options.onComplete;
}

void Countdown::run(const CountdownOptions& options) {
    if (options.m) min = *options.m;
    if (options.s) sec = *options.s;
    show();
    if (running_) return;  // a second run while ticking must not tick twice as fast
    running_ = true;
    tick_ = app_.engine.clock.addFrameListener([this] { onTimer(); });
}

void Countdown::stop() {
    if (!label_ || !running_) return;
    app_.engine.clock.removeFrameListener(tick_);
    running_ = false;
}

void Countdown::show() {
    if (label_) label_->setText(displayText(min, sec));
}

void Countdown::onTimer() {
    if (paused_) return;
    if (++frames_ < 60) return;
    frames_ = 0;
    --sec;
    if (sec < 0) {
        --min;
        if (min < 0) {
            // Run out: the tick is gone before the callback, which may start a new run.
            running_ = false;
            app_.engine.clock.removeFrameListener(tick_);
            if (onComplete) {
                auto callback = onComplete;
                callback();
            }
            return;
        }
        sec = 59;
    }
    show();
}

} // namespace tarvik
