#include "core/display_profile.h"

#include <array>

namespace tarvik {
namespace {

bool contains(std::string_view text, std::string_view part) { return isStringThere(text, part).has_value(); }

// Screens higher than this many physical pixels are the tall (16:9) Apple handhelds.
constexpr int kTallScreen = 960;

const display::Divisors& divisorsFor(const std::string& platform, std::string_view model, int screenHeight) {
    if (platform == "Android") {
        return display::kAndroid;
    }
    if (contains(model, "iPad")) {
        return display::kIPad;
    }
    if (contains(model, "iPhone") && screenHeight > kTallScreen) {
        return display::kTallIPhone;
    }
    return display::kIPhone;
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

DisplayProfile makeDisplayProfile(std::string_view model, int screenHeight, const std::optional<std::string>& debugPlatform) {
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

    const display::Divisors& column = divisorsFor(profile.platform, model, screenHeight);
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
