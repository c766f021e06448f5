#pragma once
// `settings`: the one app-wide object that holds the save store and the display profile
// side by side, the race number shared between scenes and the image path helpers.
#include "core/display_profile.h"
#include "store/save_store.h"

#include <string>

namespace engine {
class Audio;
struct SystemInfo;
} // namespace engine

namespace tarvik {

struct Settings {
    /// Classifies the device from `system.model` and `system.screenHeight`; the save file is
    /// "data.db" in `system.documentsDir`, the player's name comes from `system.deviceName`.
    /// The file is opened by store.init(). An empty key stands for the built-in one.
    explicit Settings(const engine::SystemInfo& system, std::string digestKey = kDefaultDigestKey);

    SaveStore store;         ///< the saved game and its file
    DisplayProfile profile;  ///< the device's layout constants, fixed at start-up

    /// The race to drive next, 1 to 10; not saved.
    int currentRace = 1;

    /// "media/" + platform + "/" + the saved language + "/", e.g. "media/Android/rus/".
    std::string getImgPath() const;
    /// "media/" + platform + "/total/".
    std::string getImgPathTotal() const;
    /// "media/play/": the race scene, the vehicles and the tracks.
    std::string getImgPathPlay() const;

    /// Sets the master volume to the saved sound volume and channel 1 (music) to the saved
    /// music volume; the application does it once the store is open.
    void applySavedVolumes(engine::Audio& audio) const;
};

} // namespace tarvik
