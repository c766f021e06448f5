#pragma once
// `settings`: the one app-wide object that holds the save store and the display profile,
// the race number shared between scenes, the image path helpers and the online probe.
#include "core/display_profile.h"
#include "store/save_store.h"

#include <filesystem>
#include <string>

namespace engine {
struct SystemInfo;
}

namespace tarvik {

/// Answers a plain GET with status 200; the application may pass another address.
inline constexpr const char* kDefaultProbeUrl = "http://example.com/";
inline constexpr int kDefaultProbeTimeoutMs = 3000;

struct Settings : SaveStore, DisplayProfile {
    /// Classifies the device from `system.model` and `system.screenHeight`; the save file is
    /// "data.db" in `system.documentsDir`, the player's name comes from `system.deviceName`.
    /// The file is opened by init(). An empty key or address stands for the built-in one.
    explicit Settings(const engine::SystemInfo& system,
                      std::string digestKey = kDefaultDigestKey,
                      std::string probeUrl = kDefaultProbeUrl);

    /// The race to drive next, 1 to 10; not saved.
    int currentRace = 1;
    /// The address `isOnline()` asks, and how long it waits.
    std::string probeUrl;
    int probeTimeoutMs = kDefaultProbeTimeoutMs;

    /// "media/" + platform + "/" + the saved language + "/", e.g. "media/Android/rus/".
    std::string getImgPath() const;
    /// "media/" + platform + "/total/".
    std::string getImgPathTotal() const;
    /// "media/play/": the race scene, the vehicles and the tracks.
    std::string getImgPathPlay() const;
    /// One blocking GET of `probeUrl`: true only when it answers with status 200.
    bool isOnline() const;
};

} // namespace tarvik
