#pragma once
// The one minutes-and-seconds clock of the whole application (race 2's gas time, the
// quests' torch batteries and gas). It counts down in whole seconds on the frame tick
// and calls back once it has shown 00 00 for a second. The separator blinks: ":" on odd
// seconds, a space on even ones.
#include <functional>
#include <optional>
#include <string>

#include "engine/display/text.h"
#include "engine/time/clock.h"
#include "engine/non_copyable.h"

namespace engine {
class Group;
}

namespace tarvik {

struct AppContext;

/// What a caller may give to newCountdown and run; fields left empty keep their value.
struct CountdownOptions {
    std::optional<int> m;                 ///< whole minutes
    std::optional<int> s;                 ///< whole seconds
    std::function<void()> onComplete;     ///< newCountdown only: called when the clock runs out
};

class Countdown : engine::NonCopyable {
public:
    explicit Countdown(AppContext& app) : app_(app) {}
    ~Countdown();

    /// A new label "01:00" with its top-left corner at (x, y) in `group`; 1 minute, 0
    /// seconds, then the given fields. Does not start the clock. Forgets any earlier label.
    void newCountdown(engine::Group* group, double x, double y, const CountdownOptions& options = {});
    /// Takes the given minutes and seconds, shows the time at once and starts ticking.
    void run(const CountdownOptions& options = {});
    /// Stops ticking if a label exists and the clock runs; keeps the time and the text.
    void stop();

    /// Holds the clock where it is (a paused race) or lets it go on; the time, the text
    /// and the frames counted in the current second are kept.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    /// The text shown for `min` and `sec`, e.g. "00:59", "00 58", "100 00".
    static std::string displayText(int min, int sec);

    int min = 1, sec = 0;
    std::function<void()> onComplete;
    bool isRunning() const { return running_; }
    /// Frames counted in the current second; only the tick changes it.
    int frameCounter() const { return frames_; }
    const engine::TextPtr& label() const { return label_; }

private:
    void onTimer();
    void show();
    AppContext& app_;
    engine::TextPtr label_;
    bool running_ = false;
    bool paused_ = false;
    int frames_ = 0;
    engine::Clock::Id tick_ = 0;
};

} // namespace tarvik
