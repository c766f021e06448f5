/*
 * Keeps timers and frame listeners and runs them through the dispatch queue, on time that moves
 * one frame at a time. Cancelling a timer just marks it; marked entries leave the vector at the
 * end of fireTimers(), so a callback may cancel any timer while the loop runs.
 */
#include "engine/time/clock.h"

#include <algorithm>

#include "engine/listener_marks.h"

namespace engine {

Clock::Id Clock::performWithDelay(double delayMs, std::function<void()> fn, int iterations) {
    Id id = nextId_++;
    timers_.push_back({id, now() + delayMs, delayMs, iterations, std::move(fn)});
    return id;
}

void Clock::cancel(Id id) {
    for (auto& t : timers_)
        if (t.id == id) t.cancelled = true;
}

bool Clock::isPending(Id id) const {
    for (const auto& t : timers_)
        if (t.id == id && !t.cancelled) return true;
    return false;
}

void Clock::fireTimers() {
    // The tolerance absorbs rounding, so a timer due exactly on a frame does not slip to the next
    // one.
    const double t = now() + 1e-6;
    // Collect the due ones first: timers created while firing wait for a later frame.
    std::vector<Id> due;
    for (const auto& tm : timers_)
        if (!tm.cancelled && tm.due <= t) due.push_back(tm.id);
    std::stable_sort(due.begin(), due.end(), [this](Id a, Id b) {
        auto find = [this](Id id) {
            return std::find_if(timers_.begin(), timers_.end(), [id](const Timer& x) { return x.id == id; })->due;
        };
        return find(a) < find(b);
    });
    for (Id id : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& x) { return x.id == id; });
        // An earlier callback of this same round may have cancelled it.
        if (it == timers_.end() || it->cancelled) continue;
        // Copied, because the callback may add timers and so move the vector's entries.
        auto fn = it->fn;
        if (it->remaining == 1) it->cancelled = true;
        else {
            if (it->remaining > 1) --it->remaining;
            // Counted from the old due time, so lateness does not add up. The floor makes a delay
            // of 0 still move on, by 8.33 ms.
            it->due += std::max(it->delay, kFrameMs * 0.5);
        }
        dispatch_.run(fn);
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& x) { return x.cancelled; }), timers_.end());
}

Clock::Id Clock::addFrameListener(std::function<void()> fn) {
    Id id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void Clock::removeFrameListener(Id id) { markRemoved(listeners_, id); }

void Clock::fireFrameListeners() {
    size_t n = listeners_.size();  // listeners added meanwhile start next frame
    for (size_t i = 0; i < n; ++i) {
        if (listeners_[i].removed) continue;
        auto fn = listeners_[i].fn;
        dispatch_.run(fn);
    }
    dropRemoved(listeners_);
}

} // namespace engine
