#include "tracks/hazards/blink_list.h"

namespace tarvik {

bool BlinkList::step(double nowMs) {
    if (nowMs - referenceMs_ <= periodMs_) return false;
    referenceMs_ = nowMs;
    shown_ = !shown_;
    for (auto& s : sensors) s.setShown(shown_);
    return true;
}

} // namespace tarvik
