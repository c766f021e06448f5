#pragma once
// The one virtual clock: every frame advances it by 1000/60 ms, live or headless, so
// timers and "system time" give the same answers in tests as in play.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/time/dispatch_queue.h"

namespace engine {

class Clock {
public:
    using Id = std::uint64_t;
    static constexpr double kFrameMs = 1000.0 / 60.0;

    explicit Clock(DispatchQueue& dispatch) : dispatch_(dispatch) {}

    /// Milliseconds since start on the virtual clock.
    double now() const { return static_cast<double>(frame_) * 1000.0 / 60.0; }
    std::uint64_t frame() const { return frame_; }

    /// One-shot (iterations 1), repeating n times, or forever (iterations 0).
    /// A timer fires on the first frame at or after its due time.
    Id performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1);
    void cancel(Id id);
    bool isPending(Id id) const;

    Id addFrameListener(std::function<void()> fn);
    void removeFrameListener(Id id);

    /// Moves time on by one frame.
    void advance() { ++frame_; }
    /// Fires the timers that are due, in order of due time (then of creation).
    void fireTimers();
    /// Calls every frame listener, in order of registration.
    void fireFrameListeners();

private:
    struct Timer {
        Id id;
        double due, delay;
        int remaining;  // 0: forever
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Listener {
        Id id;
        std::function<void()> fn;
        bool removed = false;
    };
    DispatchQueue& dispatch_;
    std::uint64_t frame_ = 0;
    Id nextId_ = 1;
    std::vector<Timer> timers_;
    std::vector<Listener> listeners_;
};

} // namespace engine
