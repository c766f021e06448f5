#include "core/settings.h"

#include "engine/net/http.h"
#include "engine/system/system_info.h"

#include <utility>

namespace tarvik {

namespace {
// An empty flag or variable means "not given": the built-in value holds.
std::string orDefault(std::string value, const char* fallback) {
    return value.empty() ? std::string(fallback) : std::move(value);
}
} // namespace

Settings::Settings(const engine::SystemInfo& system, std::string digestKey, std::string probe)
    : SaveStore(system.documentsDir, system.deviceName,
                orDefault(std::move(digestKey), kDefaultDigestKey)),
      DisplayProfile(makeDisplayProfile(system.model, system.screenHeight)),
      probeUrl(orDefault(std::move(probe), kDefaultProbeUrl)) {}

std::string Settings::getImgPath() const {
    // The language is read at each call, so a change in the options holds for every image
    // loaded afterwards.
    return imgpath + "/" + platform + "/" + game.lng + "/";
}

std::string Settings::getImgPathTotal() const { return imgpath + "/" + platform + "/total/"; }

std::string Settings::getImgPathPlay() const { return imgpath + "/play/"; }

bool Settings::isOnline() const { return engine::httpGet(probeUrl, probeTimeoutMs).status == 200; }

} // namespace tarvik
