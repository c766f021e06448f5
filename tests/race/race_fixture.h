#pragma once
// Boots the game headless straight into race N with vehicle M, as `--race N --car M`.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "race/race_scene.h"
#include "support/harness.h"

namespace tarvik::test {

/// A device as the command line names it; empty model: the desktop (Android profile).
struct Device {
    const char* name;
    const char* model;
    int screenHeight;
};
inline constexpr Device kDevices[] = {
    {"iPhone", "iPhone", 960},
    {"Android", "", 0},
    {"iPad", "iPad", 1024},
    {"TallIPhone", "iPhone", 1136},
};

inline HarnessOptions raceOptions(int race, int car, const Device& device = kDevices[0], std::vector<std::string> more = {}) {
    HarnessOptions o;
    o.model = device.model;
    o.screenHeight = device.screenHeight;
    o.extraArgs = {"--race", std::to_string(race), "--car", std::to_string(car)};
    o.extraArgs.insert(o.extraArgs.end(), more.begin(), more.end());
    return o;
}

/// The race scene that the harness is showing, or null.
inline RaceScene* raceScene(Harness& h) { return dynamic_cast<RaceScene*>(h.director().currentScene()); }

/// Puts the vehicle's body (and nothing else) at a world point, at rest.
inline void placeBody(RaceScene& scene, double x, double y) {
    scene.car().body->setPosition({x, y});
    scene.car().body->setLinearVelocity({0, 0});
    scene.car().body->setAngularVelocity(0);
}

/// Points the game at an empty data folder for the life of the object (no track tables).
struct EmptyDataFolder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvik-empty-data";
    std::string saved;
    bool had = false;
    EmptyDataFolder() {
        std::filesystem::create_directories(dir);
        if (const char* d = std::getenv("TARVIK_DATA_FILES")) {
            saved = d;
            had = true;
        }
        setenv("TARVIK_DATA_FILES", dir.c_str(), 1);
    }
    ~EmptyDataFolder() {
        if (had) setenv("TARVIK_DATA_FILES", saved.c_str(), 1);
        else unsetenv("TARVIK_DATA_FILES");
    }
};

} // namespace tarvik::test
