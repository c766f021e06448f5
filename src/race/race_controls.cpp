#include "race/race_controls.h"

namespace tarvik {

std::optional<Control> controlForKey(const std::string& k) {
    // Right and left as in every side-scrolling driving game; up and down lean the car
    // back (nose up) and forward (nose down). The gamepad: triggers for the pedals,
    // the stick or pad sideways for leaning, like a trials bike.
    static const std::map<std::string, Control> keys = {
        {"right", Control::Gas},      {"d", Control::Gas},          {"pad_rt", Control::Gas},   {"pad_a", Control::Gas},
        {"left", Control::Brake},     {"a", Control::Brake},        {"pad_lt", Control::Brake}, {"pad_x", Control::Brake},
        {"up", Control::TiltLeft},    {"w", Control::TiltLeft},     {"q", Control::TiltLeft},   {"pad_left", Control::TiltLeft},
        {"down", Control::TiltRight}, {"s", Control::TiltRight},    {"e", Control::TiltRight},  {"pad_right", Control::TiltRight},
        {"back", Control::Leave},     {"pad_back", Control::Leave},
    };
    auto it = keys.find(k);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

bool KeyboardDriver::onKey(const std::string& keyName, bool down) {
    auto control = controlForKey(keyName);
    if (!control) return false;
    if (*control == Control::Leave) {
        if (down) sink_.release(Control::Leave);
        return true;
    }
    auto& keys = held_[*control];
    if (down) {
        bool first = keys.empty();
        if (!keys.insert(keyName).second) return true;  // already held
        if (first) sink_.press(*control);
        return true;
    }
    if (keys.erase(keyName) == 0 || !keys.empty()) return true;
    sink_.release(*control);
    const Control other = *control == Control::TiltLeft    ? Control::TiltRight
                          : *control == Control::TiltRight ? Control::TiltLeft
                                                           : *control;
    if (other != *control && !held_[other].empty()) sink_.press(other);
    return true;
}

} // namespace tarvik
