#include "core/settings.h"

#include "engine/audio/audio.h"
#include "engine/system/system_info.h"

#include <utility>

namespace tarvik {

Settings::Settings(const engine::SystemInfo& system, std::string digestKey)
    : store(system.documentsDir, system.deviceName, digestKey.empty() ? std::string(kDefaultDigestKey) : std::move(digestKey)),
      profile(makeDisplayProfile(system.model, system.screenHeight)) {}

std::string Settings::getImgPath() const {
    // The language is read at each call, so a change in the options holds for every image
    // loaded afterwards.
    return profile.imgpath + "/" + profile.platform + "/" + store.game.lng + "/";
}

std::string Settings::getImgPathTotal() const { return profile.imgpath + "/" + profile.platform + "/total/"; }

std::string Settings::getImgPathPlay() const { return profile.imgpath + "/play/"; }

void Settings::applySavedVolumes(engine::Audio& audio) const {
    audio.setMasterVolume(store.game.sound);
    audio.setVolume(store.game.music, 1);
}

} // namespace tarvik
