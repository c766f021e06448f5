#pragma once
// Dangers that come and go together: every `periodMs` of the game's clock the whole
// list switches between shown (and active) and hidden (and inactive). All start shown.
#include <vector>

#include "tracks/hazards/hazard_sensor.h"

namespace tarvik {

class BlinkList {
public:
    BlinkList() = default;
    BlinkList(double periodMs, double nowMs) : periodMs_(periodMs), referenceMs_(nowMs) {}

    std::vector<HazardSensor> sensors;

    /// Tested once per frame: when more than the period has passed since the last
    /// switch, switches the list. True when it switched.
    bool step(double nowMs);
    bool shown() const { return shown_; }
    /// The time left until the list switches next (it switches on the first frame past
    /// its period).
    double msToSwitch(double nowMs) const;
    double periodMs() const { return periodMs_; }

private:
    double periodMs_ = 0;
    double referenceMs_ = 0;
    bool shown_ = true;
};

} // namespace tarvik
