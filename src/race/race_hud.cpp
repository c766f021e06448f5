/*
 * Builds the plate, clock text and progress line once, then changes only the parts that move. The
 * constructor keeps handles to the text, the marker and the filled bar, and each update places
 * marker and bar from the same left end, so they stay together.
 */
#include "race/race_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/race_clock_box.h"
#include "engine/display/display.h"

namespace tarvik {

namespace {
const engine::Color kInk{0.17, 0.14, 0.13, 0.55};            // the dark ink, see-through
const engine::Color kLight = engine::Color::rgb255(239, 230, 210);
const engine::Color kTrack = engine::Color::rgb255(120, 110, 92);
const engine::Color kDone = engine::Color::rgb255(214, 160, 74);  // dusty apricot
constexpr double kMargin = kRaceClockMargin, kTop = kRaceClockTop;
} // namespace

RaceHud::RaceHud(engine::Display& d, engine::Group& hud, double width) {
    group_ = d.newGroup(&hud);
    group_->name = "raceHud";
    const double right = width - kMargin;
    left_ = right - kLineWidth;
    auto plate = d.newRect(group_.get(), right - kLineWidth / 2 - 4, kRaceClockPlateMiddle, kRaceClockPlate, kRaceClockPlateHeight);
    plate->fill = kInk;
    time_ = d.newText(group_.get(), "0:00.0", right, kTop + 14, {22, kLight, 0, engine::TextAlign::Right});
    time_->anchorX = 1;
    time_->name = "raceTime";
    auto line = d.newRect(group_.get(), left_ + kLineWidth / 2, kTop + 38, kLineWidth, 4);
    line->fill = kTrack;
    done_ = d.newRect(group_.get(), left_, kTop + 38, 0.01, 4);
    done_->fill = kDone;
    // Anchored at its left edge, so a new width extends the bar only to the right.
    done_->anchorX = 0;
    auto flag = d.newRect(group_.get(), right, kTop + 38, 3, 12);  // the finish
    flag->fill = kLight;
    marker_ = d.newCircle(group_.get(), left_, kTop + 38, 5);
    marker_->fill = kDone;
    marker_->strokeColor = kLight;
    marker_->strokeWidth = 1.5;
    marker_->name = "raceProgress";
}

void RaceHud::update(double seconds, double progress) {
    const int tenths = static_cast<int>(std::floor(std::max(0.0, seconds) * 10));
    // The text is set only when the tenth changes; the initial -1 makes the first update write it.
    if (tenths != shownTenths_) {
        shownTenths_ = tenths;
        char buf[24];
        // For example, 75.48 s gives 754 tenths: 1 minute, 75 % 60 = 15 seconds, 4 tenths, shown
        // as "1:15.4".
        std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
        time_->setText(buf);
    }
    // A vehicle behind the start gives negative progress; clamping keeps the marker on the line.
    const double p = std::clamp(progress, 0.0, 1.0);
    marker_->x = left_ + p * kLineWidth;
    done_->setSize(std::max(0.01, p * kLineWidth), 4);
}

} // namespace tarvik
