#pragma once
// Turns SDL's input events into what the game hears: the left mouse button is finger 0,
// touch fingers get small ids of their own from 1 up, keys come by lower-case name, and
// gamepad buttons, triggers and the left stick come as "pad_*" keys with a down and an up.
#include <SDL2/SDL.h>

#include <array>
#include <functional>
#include <map>

#include "engine/platform/platform.h"
#include "engine/platform/sdl_window_mapping.h"

namespace engine {

class SdlInput {
public:
    /// Asked for when F11 goes down (the key itself is not forwarded).
    std::function<void()> onToggleFullscreen;

    /// Handles one event; `map` takes window pixels to content, and the window size
    /// scales the normalised finger positions. Returns false for events it ignores.
    bool handle(const SDL_Event& e, InputSink& sink, const WindowMapping& map, int windowWidth, int windowHeight);
    /// Ends every touch in progress as cancelled (the window lost the focus, so no
    /// release will come) and lets go of every gamepad key.
    void cancelAll(InputSink& sink);
    /// A gamepad went away: its held keys go up.
    void releasePad(SDL_JoystickID pad, InputSink& sink);

    /// Lower-case key name, "back" for Escape and the Android back key, "" when unnamed.
    static std::string keyName(SDL_Keycode sym, SDL_Scancode scancode);

private:
    enum PadKey { A, B, X, Y, Left, Right, Up, Down, LT, RT, Back, Start, kPadKeys };
    enum Source : unsigned { FromButton = 1, FromAxis = 2, FromShoulder = 4 };
    struct Pad {
        std::array<unsigned, kPadKeys> held{};
    };
    void padPress(SDL_JoystickID pad, int key, unsigned source, bool down, InputSink& sink);
    void padAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value, InputSink& sink);

    bool mouseDown_ = false;
    std::map<SDL_FingerID, long> fingers_;  // SDL's finger -> our id while it is down
    std::map<long, Point> lastPoint_;       // last content point of each active finger (mouse = 0)
    std::map<SDL_JoystickID, Pad> pads_;
};

} // namespace engine
