/*
 * Compares the caller's clock with the last switch; however long the gap, one step switches at
 * most once.
 */
#include "tracks/hazards/blink_list.h"

#include <algorithm>

namespace tarvik {

bool BlinkList::step(double nowMs) {
    if (nowMs - referenceMs_ <= periodMs_) return false;
    referenceMs_ = nowMs;
    shown_ = !shown_;
    for (auto& s : sensors) s.setShown(shown_);
    return true;
}

// With a period of 2000 ms and 500 ms gone, this gives about 1516.7 ms.
double BlinkList::msToSwitch(double nowMs) const {
    constexpr double kFrameMs = 1000.0 / 60.0;
    return std::max(0.0, periodMs_ - (nowMs - referenceMs_)) + kFrameMs;
}

} // namespace tarvik
