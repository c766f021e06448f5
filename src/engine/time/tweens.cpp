/*
 * Moves display objects towards target values. Progress is computed from the clock's time rather
 * than added up per update. to() appends an entry, the cancel methods just set `done`, and
 * update() applies the entries and erases the finished ones at its end, so indices hold while
 * callbacks add or cancel tweens.
 */
#include "engine/time/tweens.h"

#include <algorithm>

namespace engine {

namespace {
double ease(Easing e, double t) {
    switch (e) {
    case Easing::Linear: return t;
    case Easing::OutQuad: return 1 - (1 - t) * (1 - t);
    case Easing::InQuad: return t * t;
    case Easing::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}
} // namespace

Tweens::Id Tweens::to(const ObjectPtr& target, TweenDef params) {
    Id id = nextId_++;
    tweens_.push_back({id, target, std::move(params), clock_.now()});
    return id;
}

void Tweens::cancel(Id id) {
    for (auto& t : tweens_)
        if (t.id == id) t.done = true;
}

void Tweens::cancelAll(const DisplayObject* target) {
    for (auto& t : tweens_)
        if (t.target.lock().get() == target) t.done = true;
}

void Tweens::update() {
    const double now = clock_.now();
    // Tweens added by a callback below wait for the next update.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].done) continue;
        auto obj = tweens_[i].target.lock();
        if (notExist(obj)) {
            tweens_[i].done = true;
            continue;
        }
        Tween& tw = tweens_[i];
        double begin = tw.startMs + tw.params.delay;
        if (now + 1e-6 < begin) continue;
        if (!tw.started) {
            // The starting values are read once the delay has passed, not in to(), so the tween
            // sets out from wherever the object is by then.
            tw.started = true;
            auto add = [&](const std::optional<double>& to, double DisplayObject::* field) {
                if (to) tw.values.push_back({field, (*obj).*field, *to});
            };
            add(tw.params.x, &DisplayObject::x);
            add(tw.params.y, &DisplayObject::y);
            add(tw.params.xScale, &DisplayObject::xScale);
            add(tw.params.yScale, &DisplayObject::yScale);
            add(tw.params.rotation, &DisplayObject::rotation);
            add(tw.params.alpha, &DisplayObject::alpha);
        }
        // A time of 0 or less jumps straight to the end and avoids the division.
        double p = tw.params.time <= 0 ? 1.0 : std::clamp((now - begin) / tw.params.time, 0.0, 1.0);
        double e = ease(tw.params.easing, p);
        // From 100 to 200 with OutQuad at p = 0.5, e is 0.75 and the field becomes 175.
        for (const auto& v : tw.values) (*obj).*(v.field) = v.from + (v.to - v.from) * e;
        if (p >= 1.0) {
            // Set before the callback, since `tw` may dangle once the vector has grown.
            tw.done = true;
            if (tw.params.onComplete) {
                auto fn = tw.params.onComplete;  // the vector may grow inside the callback
                dispatch_.run(fn);
            }
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.done; }), tweens_.end());
}

} // namespace engine
