#pragma once
// A clock of its own for a part of the game that can be paused (a race): its timers,
// tweens and frame listeners move only when it is ticked, one frame per tick, while the
// engine's clock goes on for everything else (the pause overlay's own animation).
#include "engine/time/clock.h"
#include "engine/time/tweens.h"

namespace engine {

struct LocalTime {
    explicit LocalTime(DispatchQueue& dispatch) : clock(dispatch), tweens(clock, dispatch) {}

    /// One frame: time moves on, due timers fire, tweens move, frame listeners run.
    void tick() {
        clock.advance();
        clock.fireTimers();
        tweens.update();
        clock.fireFrameListeners();
    }

    Clock clock;
    Tweens tweens;
};

} // namespace engine
