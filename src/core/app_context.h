#pragma once
// The app-wide objects, handed by reference to every scene, track and vehicle. The
// application (src/app) owns them for the whole run; nothing here is a global.
#include <string>

namespace engine {
class Engine;
}

namespace tarvik {

struct Settings;
struct OnlineProbe;
class Director;
class Loader;
class Functions;
class FocusRing;
class Countdown;
class DialogRunner;
class Banners;

/// Addresses and commands that the player's machine may need to change; each also has
/// a command-line flag and an environment variable (see the README).
struct AppOptions {
    std::string probeUrl = "http://www.example.com/";
    std::string bannerServer = "http://www.kelvora.com";
    std::string browserCommand = "xdg-open";
    /// Set by --race N --car M: the vehicle to drive instead of the saved one (not saved).
    int raceCar = 0;
    /// Set by --autopilot: the race scene drives by itself and reports the result.
    bool autopilot = false;
};

struct AppContext {
    engine::Engine& engine;
    Settings& settings;
    Director& director;
    Loader& loader;
    Functions& functions;
    OnlineProbe& online;              ///< asked before the maker's pages are shown
    FocusRing& focus;                 ///< keyboard and gamepad on the screens
    AppOptions options;
    Countdown* countdown = nullptr;   ///< the race and quest clock
    DialogRunner* dialog = nullptr;   ///< the dialog: runner, board and story actions
    Banners* banners = nullptr;       ///< the promotion views
};

} // namespace tarvik
