// SDL events as the game hears them: fingers, keys and gamepads. Events are pushed into
// SDL's queue and drained by the platform, as a real window's would be.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {
namespace {

// Scripted SDL events go into the queue through the push helpers, one pollEvents call carries them
// through the platform into a recorder, and the test compares the resulting lines of text in
// order. Whatever the platform drops simply leaves no line, so an exact match of the whole list
// also proves that ignored events stayed silent. Fingers and held keys span several events, so the
// order of pushes within a test matters. The fixture makes a new headless platform of 400 by 200
// content units for each test.
struct Recorder : InputSink {
    std::vector<std::string> seen;
    // The casts cut off fractions. Finger positions whose lines are compared, such as 0.25f, are
    // exact in binary, so 0.25 × 400 records as 100 and not 99.
    void onTouch(TouchPhase phase, double x, double y, long id) override {
        seen.push_back(std::string(phaseName(phase)) + " " + std::to_string(id) + " " + std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(y)));
    }
    void onKey(const KeyEvent& key) override { seen.push_back(key.keyName + (key.down ? " down" : " up")); }
    void onQuit() override { seen.push_back("quit"); }
};

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        o.contentWidth = 400;
        o.contentHeight = 200;
        std::string error;
        platform = makeSdlPlatform(o, error);
        ASSERT_NE(platform, nullptr) << error;
        // Starting SDL can queue events of its own, such as devices being found; dropping them
        // leaves only what the test pushes. This must come after the platform is made.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Each call starts with an empty recorder, so the result holds only what this poll delivered.
    std::vector<std::string> drain() {
        Recorder r;
        platform->pollEvents(r);
        return r.seen;
    }
    // SDL copies the event into its queue, so passing a local is fine. It returns 1 when queued, 0
    // when filtered out and a negative value on error. A failed ASSERT here leaves only this
    // helper; the test goes on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // SDL marks mouse events it makes up from touches by setting which to SDL_TOUCH_MOUSEID; the
    // default 0 stands for a real mouse.
    static void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // Positions are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    static void key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        push(e);
    }
    static void padButton(Uint32 type, Uint8 button, SDL_JoystickID pad = 7) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = pad;
        e.cbutton.button = button;
        push(e);
    }
    // Sticks run from -32768 to 32767 and triggers from 0 to 32767.
    static void padAxis(Uint8 axis, Sint16 value, SDL_JoystickID pad = 7) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = axis;
        e.caxis.value = value;
        push(e);
    }
    std::unique_ptr<Platform> platform;
};

using Seen = std::vector<std::string>;

TEST_F(Input, LeftMouseButtonIsFingerZeroAndTouchMiceAreIgnored) {
    mouseMove(5, 5);                                      // no button held: nothing
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT);
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouseMove(30, 40);
    mouseMove(31, 41, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONUP, 50, 60);
    mouseButton(SDL_MOUSEBUTTONUP, 50, 60);               // a second release is no touch
    EXPECT_EQ(drain(), (Seen{"began 0 10,20", "moved 0 30,40", "ended 0 50,60"}));
}

// Id 0 belongs to the mouse, so fingers count from 1 whatever SDL calls them. The second finger
// lands at 0.25 × 400 = 100 and 0.75 × 200 = 150.
TEST_F(Input, FingersGetSmallIdsOfTheirOwnInContentCoordinates) {
    finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 1002, 0.25f, 0.75f);
    finger(SDL_FINGERMOTION, 1002, 0.5f, 0.25f);
    finger(SDL_FINGERUP, 1001, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 1003, 1.0f, 1.0f);   // takes the free id 1 again
    finger(SDL_FINGERMOTION, 9999, 0.1f, 0.1f); // never went down: ignored
    EXPECT_EQ(drain(), (Seen{"began 1 200,100", "began 2 100,150", "moved 2 200,50", "ended 1 200,100", "began 1 400,200"}));
}

TEST_F(Input, KeysComeByLowerCaseNameWithoutRepeats) {
    key(SDL_KEYDOWN, SDLK_LEFT);
    // The repeat flag alone makes this press silent.
    key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, true);
    key(SDL_KEYUP, SDLK_LEFT);
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYDOWN, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    // Escape and the system back key share the name "back", so this release pairs with the press
    // of Escape above.
    key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
    key(SDL_KEYDOWN, SDLK_F11);  // full screen: not forwarded
    key(SDL_KEYUP, SDLK_F11);
    EXPECT_EQ(drain(), (Seen{"left down", "left up", "a down", "space down", "return down", "back down", "back up"}));
}

TEST_F(Input, GamepadButtonsAndThresholdedAxesAreKeys) {
    padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);  // past half way: down
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15000);  // between release and press points: held
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 5000);   // let go
    // Stick and d-pad feed the same key: the two presses and two releases that follow give a
    // single "pad_left down" and a single "pad_left up".
    padAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // already held by the stick
    padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    // SDL's stick Y axis grows downwards, so the positive end is "pad_down".
    padAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE);  // not ours
    EXPECT_EQ(drain(), (Seen{"pad_a down", "pad_a up", "pad_rt down", "pad_rt up", "pad_left down", "pad_left up", "pad_down down",
                             "pad_start down"}));
}

TEST_F(Input, ARemovedGamepadLetsGoOfItsKeysAndQuitIsHeard) {
    padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B, 3);
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 3);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal, which is the instance id, the same number the button and axis events carried;
    // it must match the 3 above for the held keys to be released.
    removed.cdevice.which = 3;
    push(removed);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Nothing pushed a release for either control: both "up" lines come from the removal, in the
    // order the keys were pressed and ahead of the quit.
    EXPECT_EQ(drain(), (Seen{"pad_b down", "pad_lt down", "pad_b up", "pad_lt up", "quit"}));
}

} // namespace
} // namespace engine
