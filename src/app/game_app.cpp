#include "app/game_app.h"

#include "app/install_paths.h"
#include "app/quoted_text.h"

#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/scene_list.h"
#include "engine/system/on_demand_library.h"

namespace tarvik {

std::string documentsDirectory(const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarvik";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tarvik";
    return ".tarvik";
}

RunPaths runPaths() {
    return findRunPaths(executableDir(), [](const char* name) -> const char* { return std::getenv(name); }, TARVIK_DEFAULT_RESOURCE_DIR,
                        TARVIK_DEFAULT_DATA_DIR);
}

namespace {

double monotonicMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

engine::SystemInfo systemInfoFor(const LaunchOptions& o) {
    engine::SystemInfo s;
    if (!o.model.empty()) s.model = o.model;
    bool apple = s.model.find("iPhone") != std::string::npos || s.model.find("iPod") != std::string::npos;
    s.screenHeight = o.screenHeight > 0 ? o.screenHeight : s.model.find("iPad") != std::string::npos ? 1024 : apple ? 960 : 1200;
    s.screenWidth = s.screenHeight * 2 / 3;
    if (!o.deviceName.empty()) s.deviceName = o.deviceName;
    else {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0 && host[0]) s.deviceName = host;
    }
    s.platformName = "Linux";
    s.documentsDir = documentsDirectory(o.dataDir);
    const RunPaths paths = runPaths();
    s.resourceDir = paths.resourceDir;
    s.dataDir = paths.dataDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(s.resourceDir) / "media", ec))
        std::fprintf(stderr,
                     "tarvik: no media folder under %s; pictures and sounds will be missing "
                     "(TARVIK_RESOURCE_DIR names the folder that holds media/)\n",
                     s.resourceDir.c_str());
    return s;
}

} // namespace

std::unique_ptr<GameApp> GameApp::create(const LaunchOptions& options, std::string& error) {
    // A window opens the sound device and the online probe soon: their libraries are
    // opened meanwhile. Headless runs open them only if something calls them.
    if (!options.headless) engine::openOnDemandLibrariesSoon();
    addScenes(sceneList());
    std::unique_ptr<GameApp> app(new GameApp());
    app->options_ = options;
    engine::SystemInfo system = systemInfoFor(options);

    std::error_code ec;
    std::filesystem::create_directories(system.documentsDir, ec);
    if (ec) std::fprintf(stderr, "tarvik: cannot make the folder %s (%s)\n", system.documentsDir.c_str(), ec.message().c_str());

    // The display settings hold before any game code runs.
    ContentSize content = contentSizeFor(system.model, system.screenHeight);
    engine::EngineOptions eo;
    eo.platform.headless = options.headless;
    eo.platform.contentWidth = content.landscapeWidth();
    eo.platform.contentHeight = content.landscapeHeight();
    // On the desktop every profile keeps its shape in any window: letterboxed, never
    // stretched or cropped.
    eo.platform.scaleMode = engine::ScaleMode::Fit;
    eo.platform.fullscreen = options.fullscreen;
    eo.platform.renderer = options.renderer;
    eo.platform.resourceDir = system.resourceDir;
    if (options.windowWidth > 0) {
        eo.platform.windowWidth = options.windowWidth;
        eo.platform.windowHeight = options.windowHeight;
    } else {
        eo.platform.windowWidth = 1200;
        eo.platform.windowHeight = 1200 * eo.platform.contentHeight / eo.platform.contentWidth;
    }
    eo.recordingAudio = options.headless;
    app->engine_ = engine::Engine::create(eo, system, error);
    if (!app->engine_) return nullptr;
    auto& eng = *app->engine_;
    Tape tape;
    if (!options.replay.empty() && !readTape(options.replay, tape, error)) return nullptr;
    // A replay runs on the recorded seed, so that it meets the same random numbers.
    const std::uint32_t seed = tape.seed      ? *tape.seed
                               : options.seed ? *options.seed
                                              : static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    eng.random.seed(seed);

    // The app-wide objects, in start-up order.
    app->settings_ = std::make_unique<Settings>(eng.system, options.digestKey);
    app->core_ = std::make_unique<Core>(eng, *app->settings_, options.app);
    app->core_->context.options.raceCar = options.car;
    app->core_->context.options.autopilot = options.autopilot;
    installAppServices(app->core_->context, app->services_);

    if (!options.replay.empty()) app->player_.emplace(std::move(tape.events));
    if (!options.record.empty()) {
        app->recorder_.emplace();
        if (!app->recorder_->open(options.record, eng, seed, error)) return nullptr;
    }
    return app;
}

GameApp::~GameApp() {
    saveWatch_.reset();
    if (!engine_) return;
    if (core_ && core_->director.currentScene()) {
        core_->director.currentScene()->unloadMe();
    }
    engine_->events.removeEventListener(exitListener_);
}

void GameApp::start() {
    auto& eng = *engine_;
    auto& ctx = core_->context;
    top_ = eng.display().newGroup(&eng.display().stage());
    top_->name = "app";
    eng.audio().reserveChannels(2);
    // On the desktop the application-exit notice ends the run (the loop stops).
    exitListener_ = eng.events.addEventListener("applicationExit", [&eng] { eng.requestQuit(); });
    settings_->store.init();
    settings_->applySavedVolumes(eng.audio());
    if (!options_.items.empty()) {
        // A run with an inventory of its own: nothing it does may reach the save file.
        settings_->store.keepInMemory();
        for (const auto& [id, count] : options_.items) settings_->store.setItemCount(id, count);
    }
    saveWatch_ = std::make_unique<SaveWatch>(eng, settings_->store);
    std::string first = options_.scene.empty() ? std::string(scene::kMainMenu.text) : options_.scene;
    if (options_.race > 0) {
        settings_->currentRace = options_.race;
        first = scene::kPlay.text;
    }
    // In a window the main menu's loading screen shows at once, before the menu is built
    // under it (its pictures, the music, the online check that may wait on the network).
    // No time passes for it and no input is read, so runs and tapes stay the same.
    LoadingOverlayPtr cover;
    if (!options_.headless && first == scene::kMainMenu.text) {
        cover = core_->loader.cover();
        const double cpu0 = monotonicMs(CLOCK_PROCESS_CPUTIME_ID);
        eng.showNow();
        coverShown_ = {monotonicMs(CLOCK_MONOTONIC), monotonicMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0};
    }
    // What the first scene needs and the loading screen does not.
    core_->functions.loadSharedSounds();
    startAppServices(ctx, services_);
    top_->insert(core_->director.directorView);
    if (!core_->director.changeScene(first) && first != scene::kMainMenu.text) core_->director.changeScene(scene::kMainMenu);
    if (cover) cover->stop();  // the menu's own loading screen, the same, covers it now
}

bool GameApp::frame(bool draw) {
    if (player_) player_->feed(*engine_);
    return engine_->runFrame(draw);
}

int GameApp::run() {
    const bool draw = !options_.headless;
    // --frame-log: what a benchmark outside the process cannot see, the end of every
    // frame on the monotonic clock and the CPU time the whole process spent on it.
    std::vector<FrameMark> marks;
    if (coverShown_) marks.push_back(*coverShown_);  // the loading screen shown during start-up
    const bool logFrames = !options_.frameLog.empty();
    const double readyMs = monotonicMs(CLOCK_MONOTONIC);
    long n = 0;
    while (options_.frames < 0 || n < options_.frames) {
        const double cpu0 = logFrames ? monotonicMs(CLOCK_PROCESS_CPUTIME_ID) : 0;
        const bool more = frame(draw);
        if (logFrames) marks.push_back({monotonicMs(CLOCK_MONOTONIC), monotonicMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0});
        if (!more) break;
        ++n;
    }
    if (logFrames) {
        if (FILE* f = std::fopen(options_.frameLog.c_str(), "w")) {
            std::fprintf(f, "# ready_ms %.3f\n# frame end_ms cpu_ms\n", readyMs);
            for (size_t i = 0; i < marks.size(); ++i) std::fprintf(f, "%zu %.3f %.4f\n", i, marks[i].endMs, marks[i].cpuMs);
            std::fclose(f);
        } else {
            std::fprintf(stderr, "tarvik: could not write the frame log %s\n", options_.frameLog.c_str());
        }
    }
    if (!options_.screenshot.empty() && !engine_->saveScreenshot(options_.screenshot)) {
        std::fprintf(stderr, "tarvik: could not write the screenshot %s\n", quotedForLog(options_.screenshot).c_str());
        return 1;
    }
    if (recorder_ && recorder_->failed()) return 1;  // said when it happened
    return 0;
}

} // namespace tarvik
