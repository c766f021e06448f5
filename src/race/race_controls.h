#pragma once
// The four race controls (gas, brake, tilt left, tilt right) and leaving for the bar,
// driven alike by the on-screen buttons, the keyboard, a gamepad and the autopilot.
// docs/CONTROLS.md lists the keys.
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tarvik {

enum class Control { Gas, Brake, TiltLeft, TiltRight, Leave };

/// Where the controls act (the race scene).
class ControlSink {
public:
    virtual ~ControlSink() = default;
    virtual void press(Control c) = 0;
    virtual void release(Control c) = 0;
};

/// The control a key (keyboard or gamepad, as the engine names them) drives, if any.
std::optional<Control> controlForKey(const std::string& keyName);

/// Turns key downs and ups into presses and releases: a control is pressed when its
/// first key goes down and released when its last key comes up, so holding two keys
/// of one pedal (or a key repeat) never presses twice. Releasing one tilt key while
/// the other is still held tilts the other way again.
class KeyboardDriver {
public:
    explicit KeyboardDriver(ControlSink& sink) : sink_(sink) {}
    /// True when the key is one of the race's (the key is then claimed).
    bool onKey(const std::string& keyName, bool down);

private:
    ControlSink& sink_;
    std::map<Control, std::set<std::string>> held_;
};

} // namespace tarvik
