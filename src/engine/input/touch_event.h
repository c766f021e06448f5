#pragma once
#include <string>

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

const char* phaseName(TouchPhase phase);  ///< "began", "moved", "ended", "cancelled"

/// One phase of one finger, in content coordinates.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            ///< current point
    double xStart = 0, yStart = 0;  ///< where this touch began
    long id = 0;                    ///< the finger; the mouse is finger 0
    DisplayObject* target = nullptr;///< the object whose handler is being called
};

/// A key press or release. `keyName` is a lower-case name ("left", "a", "space"); the
/// Escape key and the Android back key are both reported as "back".
struct KeyEvent {
    std::string keyName;
    bool down = true;
};

} // namespace engine
