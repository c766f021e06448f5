#pragma once
// Everything the command line and the environment can set. Parsing never exits the
// process: it reports a clear message and the caller decides.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app_context.h"
#include "engine/platform/platform.h"

namespace tarvik {

struct LaunchOptions {
    bool help = false, version = false;
    std::string dataDir;            ///< documents directory (data.db); empty: XDG default
    std::string model;              ///< device model; empty: the desktop
    int screenHeight = 0;           ///< physical portrait height; 0: from the model
    std::string deviceName;         ///< empty: the user's name and host
    int windowWidth = 0, windowHeight = 0;  ///< 0: a window that fits the screen
    bool fullscreen = false;
    bool headless = false;
    long frames = -1;               ///< stop after this many frames; -1: run until quit
    std::string scene;              ///< first scene instead of the main menu
    std::string screenshot;         ///< PNG written after the last frame
    std::optional<std::uint32_t> seed;
    std::string record, replay;     ///< input tape files
    std::string digestKey;          ///< empty: the built-in key
    int race = 0, car = 0;          ///< start this race with this vehicle at once
    bool autopilot = false;
    /// --items: item id and count, set for this run only (the save is kept in memory).
    std::vector<std::pair<int, int>> items;
    /// Which renderer draws the window: auto (the GPU unless it is a software rasteriser),
    /// gpu or software. From --renderer, else env TARVIK_RENDERER.
    engine::RendererChoice renderer = engine::RendererChoice::Auto;
    /// --frame-log: one line per frame (end time and CPU time) written here at exit.
    std::string frameLog;
    AppOptions app;
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  ///< empty when the command line was fine
};

/// `env` looks up an environment variable (nullptr when unset); tests pass their own.
ParseResult parseLaunchOptions(const std::vector<std::string>& args, const char* (*env)(const char*) = nullptr);

/// The text of --help.
std::string usageText();

} // namespace tarvik
