#pragma once
// Tweens move an object's x, y, scale, rotation or alpha to target values over a time on
// the virtual clock, after an optional delay, then call onComplete. A tween whose object
// has been removed ends quietly without calling back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/time/clock.h"

namespace engine {

enum class Easing { Linear, OutQuad, InQuad, InOutQuad };

struct TweenDef {
    double time = 500;   ///< ms
    double delay = 0;    ///< ms
    std::optional<double> x, y, xScale, yScale, rotation, alpha;
    Easing easing = Easing::Linear;
    std::function<void()> onComplete;
};

class Tweens {
public:
    using Id = std::uint64_t;
    Tweens(Clock& clock, DispatchQueue& dispatch) : clock_(clock), dispatch_(dispatch) {}

    Id to(const ObjectPtr& target, TweenDef params);
    void cancel(Id id);
    void cancelAll(const DisplayObject* target);
    size_t active() const { return tweens_.size(); }
    /// Applies every tween at the clock's current time.
    void update();

private:
    struct Value {
        double DisplayObject::* field;
        double from, to;
    };
    struct Tween {
        Id id;
        std::weak_ptr<DisplayObject> target;
        TweenDef params;
        double startMs;
        bool started = false, done = false;
        std::vector<Value> values;
    };
    Clock& clock_;
    DispatchQueue& dispatch_;
    Id nextId_ = 1;
    std::vector<Tween> tweens_;
};

} // namespace engine
