/*
 * Turns SDL events one at a time into calls on an InputSink, keeping enough state to match touch
 * and gamepad releases to their presses. Mouse and finger positions go through the window mapping
 * first, and lastPoint_ holds an entry for each touch in progress so that cancelAll can end them
 * without an SDL event. Gamepad buttons and axes meet in padPress, which merges several physical
 * controls into one named key, while releasePad drops a whole pad at once.
 */
#include "engine/platform/sdl_input.h"

#include <cctype>
#include <string>
#include <vector>

namespace engine {

namespace {

// Indexed by PadKey, so both lists must keep the same order and length; a key added to the enum
// alone would read past the end.
const char* const kPadNames[] = {"pad_a",  "pad_b",    "pad_x",  "pad_y",  "pad_left", "pad_right",
                                 "pad_up", "pad_down", "pad_lt", "pad_rt", "pad_back", "pad_start"};

// A trigger or stick counts as pressed past half way and as released below 40 %, so a
// stick resting near the threshold does not chatter.
constexpr double kPressAt = 0.5;
constexpr double kReleaseBelow = 0.4;

} // namespace

std::string SdlInput::keyName(SDL_Keycode sym, SDL_Scancode scancode) {
    // Tested before the lookup, which would give Escape its own name; the scancode catches a back
    // button whose keycode differs.
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK || scancode == SDL_SCANCODE_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(sym);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool SdlInput::handle(const SDL_Event& e, InputSink& sink, const WindowMapping& map, int windowWidth, int windowHeight) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touch screens also produce mouse events; the fingers already told us.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        Point p = map.toContent(e.button.x, e.button.y);
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down == mouseDown_) return false;  // a release without a press (or twice down)
        mouseDown_ = down;
        if (down) lastPoint_[0] = p;
        else lastPoint_.erase(0);
        sink.onTouch(down ? TouchPhase::Began : TouchPhase::Ended, p.x, p.y, 0);
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
        Point p = map.toContent(e.motion.x, e.motion.y);
        lastPoint_[0] = p;
        sink.onTouch(TouchPhase::Moved, p.x, p.y, 0);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window: 0.25 across an 800 pixel window
        // becomes 200 before the mapping.
        Point p = map.toContent(e.tfinger.x * static_cast<float>(windowWidth), e.tfinger.y * static_cast<float>(windowHeight));
        auto it = fingers_.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            if (it != fingers_.end()) return false;
            // Finds the lowest free id. The scan restarts after a clash because fingers_ is
            // ordered by SDL's id, not ours: with ids stored as 2, 1 the first pass moves from 1
            // to 2, and only the second sees that 2 is taken too.
            long id = 1;
            for (bool taken = true; taken;) {
                taken = false;
                for (const auto& f : fingers_)
                    if (f.second == id) {
                        taken = true;
                        ++id;
                        break;
                    }
            }
            fingers_[e.tfinger.fingerId] = id;
            lastPoint_[id] = p;
            sink.onTouch(TouchPhase::Began, p.x, p.y, id);
            return true;
        }
        if (it == fingers_.end()) return false;
        long id = it->second;
        if (e.type == SDL_FINGERMOTION) {
            lastPoint_[id] = p;
            sink.onTouch(TouchPhase::Moved, p.x, p.y, id);
        } else {
            fingers_.erase(it);
            lastPoint_.erase(id);
            sink.onTouch(TouchPhase::Ended, p.x, p.y, id);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return false;
        if (e.key.keysym.sym == SDLK_F11) {
            if (e.type == SDL_KEYDOWN && onToggleFullscreen) onToggleFullscreen();
            return true;
        }
        std::string name = keyName(e.key.keysym.sym, e.key.keysym.scancode);
        if (name.empty()) return false;
        sink.onKey({name, e.type == SDL_KEYDOWN});
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int key = -1;
        // The d-pad shares its keys with the left stick, and the shoulders share theirs with the
        // triggers; the source bit keeps them apart.
        unsigned source = FromButton;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: key = A; break;
        case SDL_CONTROLLER_BUTTON_B: key = B; break;
        case SDL_CONTROLLER_BUTTON_X: key = X; break;
        case SDL_CONTROLLER_BUTTON_Y: key = Y; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = Left; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = Right; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: key = Up; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = Down; break;
        case SDL_CONTROLLER_BUTTON_BACK: key = Back; break;
        case SDL_CONTROLLER_BUTTON_START: key = Start; break;
        // Pads without analogue triggers: the shoulder buttons stand in for them.
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            key = LT;
            source = FromShoulder;
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            key = RT;
            source = FromShoulder;
            break;
        default: return false;
        }
        padPress(e.cbutton.which, key, source, e.type == SDL_CONTROLLERBUTTONDOWN, sink);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: padAxis(e.caxis.which, e.caxis.axis, e.caxis.value, sink); return true;
    default: return false;
    }
}

void SdlInput::padPress(SDL_JoystickID pad, int key, unsigned source, bool down, InputSink& sink) {
    // A key name is down while any of its sources (button, stick, shoulder) holds it.
    unsigned& held = pads_[pad].held[key];
    const bool was = held != 0;
    if (down) held |= source;
    else held &= ~source;
    const bool now = held != 0;
    // Only a change between none and some is sent. D-pad left, then stick left, makes held 1, then
    // 3; letting go of the d-pad leaves 2 and sends nothing, so the up waits for the stick.
    if (was != now) sink.onKey({kPadNames[key], now});
}

void SdlInput::padAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value, InputSink& sink) {
    const double v = value / 32767.0;
    auto threshold = [&](int key, double amount) {
        // Looks at the axis bit alone, so a held d-pad does not hide the stick's own state. A
        // press needs a raw amount of at least 16384, a release at most 13106; in between the key
        // stays as it was.
        const bool held = pads_[pad].held[key] & FromAxis;
        if (!held && amount > kPressAt) padPress(pad, key, FromAxis, true, sink);
        else if (held && amount < kReleaseBelow) padPress(pad, key, FromAxis, false, sink);
    };
    switch (axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: threshold(LT, v); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: threshold(RT, v); break;
    case SDL_CONTROLLER_AXIS_LEFTX:
        // Each direction gets its own signed amount, so one event can swap keys: a jump from
        // -20000 to 20000 lifts Left, then presses Right.
        threshold(Left, -v);
        threshold(Right, v);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        threshold(Up, -v);
        threshold(Down, v);
        break;
    default: break;
    }
}

void SdlInput::releasePad(SDL_JoystickID pad, InputSink& sink) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) return;
    // Copied and erased before the sink is told, so pads_ is already up to date during the calls.
    // A later button-up for this pad finds nothing held and sends nothing.
    Pad p = it->second;
    pads_.erase(it);
    for (int k = 0; k < kPadKeys; ++k)
        if (p.held[k]) sink.onKey({kPadNames[k], false});
}

void SdlInput::cancelAll(InputSink& sink) {
    // The state is emptied before the callbacks run, hence the copy. A mouse or finger release
    // that still arrives afterwards matches no press and is ignored.
    auto points = lastPoint_;
    lastPoint_.clear();
    fingers_.clear();
    mouseDown_ = false;
    for (const auto& [id, p] : points) sink.onTouch(TouchPhase::Cancelled, p.x, p.y, id);
    // The ids are collected first because releasePad erases from pads_, which would invalidate the
    // loop's iterator.
    std::vector<SDL_JoystickID> pads;
    for (const auto& kv : pads_) pads.push_back(kv.first);
    for (auto id : pads) releasePad(id, sink);
}

} // namespace engine
