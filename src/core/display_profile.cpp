#include "core/display_profile.h"

#include <array>

namespace tarvik {
namespace {

bool contains(std::string_view text, std::string_view part) {
    return isStringThere(text, part).has_value();
}

// Screens higher than this many physical pixels are the tall (16:9) Apple handhelds.
constexpr int kTallScreen = 960;

struct ProfileColumn {
    double dWidth, dHeight, wQ, hQ, gearQ, scaleCarMenu, scaleQ, offsetQ, offsetCar, qBg;
};

enum Column { kIPhone, kAndroid, kIPad, kTallIPhone };

// One column per device kind; the first column is the 960 x 640 reference layout.
constexpr std::array<ProfileColumn, 4> kProfiles = {{
    //  dWidth dHeight wQ      hQ    gearQ scaleCarMenu scaleQ offsetQ offsetCar qBg
    {960, 640, 1, 1, 1, 1.6, 1.5, 290, 3, 1},               // iPhone
    {800, 480, 1.2, 1.33, 1.29, 1.3, 1.2, 95, 1.3, 1.2},    // Android
    {1024, 768, 0.9375, 0.83, 1, 1.6, 1.7, 520, 4, 0.83},   // iPad
    {1136, 640, 0.85, 1, 1, 1.6, 1.55, 300, 3, 0.85},       // tall iPhone
}};

Column profileColumn(const std::string& platform, std::string_view model, int screenHeight) {
    if (platform == "Android") {
        return kAndroid;
    }
    if (contains(model, "iPad")) {
        return kIPad;
    }
    if (contains(model, "iPhone") && screenHeight > kTallScreen) {
        return kTallIPhone;
    }
    return kIPhone;
}

struct ContentRule {
    std::string_view model;      ///< contained in the model text; "" is in every text
    std::string_view alsoModel;  ///< a second name that matches too, "" for none
    bool tallOnly;
    ContentSize size;

    bool matches(std::string_view text, int screenHeight) const {
        const bool named = contains(text, model) || (!alsoModel.empty() && contains(text, alsoModel));
        return named && (!tallOnly || screenHeight > kTallScreen);
    }
};

// Tested in order, the first match holds; the last row matches every model. A tall iPod
// keeps the 960 x 640 content of its profile (see docs/DECISIONS.md).
constexpr std::array<ContentRule, 4> kContentRules = {{
    {"iPhone", "", true, {640, 1136, ContentScaling::Crop}},
    {"iPhone", "iPod", false, {640, 960, ContentScaling::Crop}},
    {"iPad", "", false, {768, 1024, ContentScaling::Crop}},
    {"", "", false, {480, 800, ContentScaling::Stretch}},
}};

} // namespace

std::optional<std::size_t> isStringThere(std::string_view text, std::string_view part) {
    const std::size_t at = text.find(part);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return at;
}

DisplayProfile makeDisplayProfile(std::string_view model, int screenHeight,
                                  const std::optional<std::string>& debugPlatform) {
    DisplayProfile profile;
    if (contains(model, "iPhone") || contains(model, "iPad") || contains(model, "iPod")) {
        if (contains(model, "iPad")) {
            profile.device = "iPad";
        } else if (contains(model, "iPod")) {
            profile.device = "iPod";
        } else if (screenHeight > kTallScreen) {
            profile.device = "iPhone5";
        } else {
            profile.device = "iPhone";
        }
        profile.platform = "iPhone OS";
    } else {
        // Every device that is not an Apple handheld or tablet, whatever its system.
        profile.device = "Android";
        profile.platform = "Android";
    }
    if (debugPlatform) {
        profile.platform = *debugPlatform;
    }

    const ProfileColumn& column = kProfiles[profileColumn(profile.platform, model, screenHeight)];
    profile.dWidth = column.dWidth;
    profile.dHeight = column.dHeight;
    profile.wQ = column.wQ;
    profile.hQ = column.hQ;
    profile.gearQ = column.gearQ;
    profile.scaleCarMenu = column.scaleCarMenu;
    profile.scaleQ = column.scaleQ;
    profile.offsetQ = column.offsetQ;
    profile.offsetCar = column.offsetCar;
    profile.qBg = column.qBg;
    return profile;
}

ContentSize contentSizeFor(std::string_view model, int screenHeight) {
    for (const ContentRule& rule : kContentRules) {
        if (rule.matches(model, screenHeight)) {
            return rule.size;
        }
    }
    return kContentRules.back().size;
}

} // namespace tarvik
