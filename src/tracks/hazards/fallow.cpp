/*
 * Scatters haze pictures over a box and keeps each one fading by a chain of tweens. `newFallow`
 * starts a mark's first rise to full alpha; when that ends, `pulse` starts the next fade and names
 * itself as its completion. The callbacks hold marks weakly, so they keep no removed mark alive,
 * but they hold `tweens` by reference, so it must outlive them.
 */
#include "tracks/hazards/fallow.h"

#include <cmath>
#include <memory>

#include "engine/display/display.h"
#include "engine/system/random.h"
#include "engine/time/tweens.h"

namespace tarvik {

namespace {
constexpr double kPulseMs = 2000;
constexpr double kFaint = 0.1;

/// The next step of a mark's pulse, once its tween has ended. A removed mark stops.
void pulse(engine::Tweens& tweens, const std::weak_ptr<engine::DisplayObject>& weak) {
    auto mark = weak.lock();
    if (engine::notExist(mark)) return;
    // The tween leaves the alpha at its target; a little slack for the arithmetic.
    double target;
    // The alpha itself tells the direction: 0.1 goes up, 1 goes down. A value in between, such as
    // 0.5, ends the pulse.
    if (mark->alpha <= kFaint + 1e-9) target = 1;
    else if (mark->alpha >= 1 - 1e-9) target = kFaint;
    else return;
    engine::TweenDef fade;
    fade.time = kPulseMs;
    fade.alpha = target;
    fade.onComplete = [&tweens, weak] { pulse(tweens, weak); };
    tweens.to(mark, std::move(fade));
}
} // namespace

void newFallow(engine::Display& display, engine::Tweens& tweens, engine::Random& random, engine::Group& group, double x, double y,
               double width, double height) {
    // For x = -480 and width = 960 the left edge falls between -330 and 480.
    const int left0 = static_cast<int>(std::lround(x + 150)), left1 = static_cast<int>(std::lround(x + width));
    const int top0 = static_cast<int>(std::lround(y + 150)), top1 = static_cast<int>(std::lround(y + height));
    for (int i = 0; i < kFallowMarks; ++i) {
        const int left = random.range(left0, left1);
        const int top = random.range(top0, top1);
        auto mark = display.newImage(&group, kFallowImage);
        mark->anchorX = 0;
        mark->anchorY = 0;
        mark->x = left;
        mark->y = top;
        mark->name = "fallow";
        mark->alpha = random.range(1, 9) / 10.0;
        engine::TweenDef fade;
        // A mark starting at 0.3 takes 600 ms to reach full, one at 0.9 takes 1800 ms.
        fade.time = kPulseMs * mark->alpha;
        fade.alpha = 1;
        fade.onComplete = [&tweens, weak = std::weak_ptr<engine::DisplayObject>(mark)] { pulse(tweens, weak); };
        tweens.to(mark, std::move(fade));
    }
}

} // namespace tarvik
