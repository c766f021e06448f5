#pragma once
// The race's heads-up: the elapsed time and a progress line from start to finish with
// the vehicle's place on it, small, at the top right just under the height of the gas
// clock, clear of the bar button at the top left and the hazards' labels on the left.
#include "core/race_clock_box.h"
#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/display/text.h"

namespace engine {
class Display;
}

namespace tarvik {

class RaceHud {
public:
    /// Builds into `hud`, whose units are the content's (`width` wide).
    RaceHud(engine::Display& display, engine::Group& hud, double width);

    /// `seconds` of race time; `progress` from 0 (start) to 1 (finish).
    void update(double seconds, double progress);

    const engine::TextPtr& timeText() const { return time_; }
    const engine::CirclePtr& marker() const { return marker_; }
    static constexpr double kLineWidth = kRaceClockLine;

private:
    engine::GroupPtr group_;
    engine::TextPtr time_;
    engine::CirclePtr marker_;
    engine::RectPtr done_;
    double left_ = 0;
    int shownTenths_ = -1;
};

} // namespace tarvik
