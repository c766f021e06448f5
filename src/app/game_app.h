#pragma once
// The application: builds the engine and the app-wide objects in start-up order, hands
// the screen to the director and runs the frame loop. Tests boot the same object
// headless through the harness.
#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "app/install_paths.h"
#include "app/launch_options.h"
#include "app/save_watch.h"
#include "app/session_tape.h"
#include "core/app_context.h"
#include "core/director.h"
#include "core/focus_ring.h"
#include "core/functions.h"
#include "core/loader.h"
#include "core/online_probe.h"
#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {

class GameApp {
public:
    /// Builds everything up to (not including) the first scene. nullptr with a reason
    /// in `error` when no window or surface can be made or a tape cannot be read.
    static std::unique_ptr<GameApp> create(const LaunchOptions& options, std::string& error);
    ~GameApp();

    /// Finishes start-up: the save store, the dialog script, the first scene.
    void start();
    /// Runs frames until the player quits or --frames is reached; returns the exit code.
    int run();
    /// One frame (tests drive frames themselves).
    bool frame(bool draw);

    AppContext& context() { return core_->context; }
    engine::Engine& engine() { return *engine_; }
    Settings& settings() { return *settings_; }
    Director& director() { return core_->director; }
    engine::Group& topContainer() { return *top_; }
    const LaunchOptions& options() const { return options_; }

private:
    GameApp() = default;
    LaunchOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Settings> settings_;
    /// The context and the objects it names, built together: the context's references
    /// are bound first and used only once every member is built.
    struct Core {
        Core(engine::Engine& e, Settings& s, const AppOptions& o)
            : context{e, s, director, loader, functions, online, focus, o},
              director(context),
              loader(context),
              functions(context),
              online(o.probeUrl),
              focus(e) {}
        AppContext context;
        Director director;
        Loader loader;
        Functions functions;
        OnlineProbe online;
        FocusRing focus;
    };
    std::unique_ptr<Core> core_;
    AppServices services_;
    engine::GroupPtr top_;
    std::optional<TapeRecorder> recorder_;
    std::optional<TapePlayer> player_;
    std::unique_ptr<SaveWatch> saveWatch_;
    engine::EventBus::Id exitListener_ = 0;
    // --frame-log: the end of a frame on the monotonic clock and the CPU time it took.
    struct FrameMark {
        double endMs, cpuMs;
    };
    std::optional<FrameMark> coverShown_;  // the loading screen shown before the first scene
};

/// The documents directory: `dataDir` if given, else $XDG_DATA_HOME/tarvik, else
/// ~/.local/share/tarvik.
std::string documentsDirectory(const std::string& dataDir);

/// Where this run takes its media and data from (see findRunPaths).
RunPaths runPaths();

} // namespace tarvik
