#pragma once
// The four display profiles that screen tests run on (Android, iPhone, iPad, tall
// iPhone) and the harness options that open a scene on one of them.
#include <string>

#include "support/harness.h"

namespace tarvik::test {

struct DeviceProfile {
    const char* model;  ///< empty: the desktop, which gets the Android profile
    int screenHeight;
    const char* device;  ///< the profile's `device` name
};

inline constexpr DeviceProfile kDeviceProfiles[] = {
    {"", 0, "Android"}, {"iPhone3,1", 960, "iPhone"}, {"iPad2,1", 1024, "iPad"}, {"iPhone5,2", 1136, "iPhone5"}};

inline HarnessOptions onDevice(const DeviceProfile& p, const std::string& scene) {
    return {.model = p.model, .screenHeight = p.screenHeight, .scene = scene};
}

} // namespace tarvik::test
