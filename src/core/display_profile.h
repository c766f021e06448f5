#pragma once
// The display profile: the device class and the handful of constants that adapt a layout
// authored for a 960 x 640 landscape screen to the device. Computed once at start-up from
// the device model text and the screen's height in physical pixels.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/display_divisors.h"

namespace tarvik {

/// The position of `part` within `text` (counted from 0), or nothing when it does not occur.
/// Every containment test of the device classification uses it.
std::optional<std::size_t> isStringThere(std::string_view text, std::string_view part);

struct DisplayProfile {
    std::string platform = "iPhone OS";  ///< "iPhone OS" or "Android": the platform's asset folder
    std::string device = "iPhone";       ///< "iPhone", "iPhone5", "iPad", "iPod" or "Android"
    // The numbers of the device's kind of screen, from core/display_divisors.h.
    double dWidth = display::kIPhone.dWidth;              ///< content width in landscape
    double dHeight = display::kIPhone.dHeight;            ///< content height in landscape
    double wQ = display::kIPhone.wQ;                      ///< divisor of x positions and widths authored for 960
    double hQ = display::kIPhone.hQ;                      ///< divisor of y positions and heights authored for 640
    double gearQ = display::kIPhone.gearQ;                ///< divisor of the layout of the quest 4 puzzle
    double scaleCarMenu = display::kIPhone.scaleCarMenu;  ///< scale of the vehicle preview in the garage
    double scaleQ = display::kIPhone.scaleQ;              ///< zoom of the race world
    double offsetQ = display::kIPhone.offsetQ;            ///< upward shift of the race world, content pixels
    double offsetCar = display::kIPhone.offsetCar;        ///< the vehicle body's top edge starts at y = 100 * offsetCar
    double qBg = display::kIPhone.qBg;                    ///< divisor of the sizes of race background layers
    std::string imgpath = "media";  ///< root folder of all images and sounds
};

/// Classifies the device and picks its profile. `debugPlatform`, a development switch,
/// replaces the platform after classification (the device stays); the game passes nothing.
DisplayProfile makeDisplayProfile(std::string_view model, int screenHeight, const std::optional<std::string>& debugPlatform = std::nullopt);

enum class ContentScaling {
    Crop,     ///< uniform, filling the whole screen, overflow cropped
    Stretch,  ///< stretched to the screen on each axis separately
};

/// The display settings fixed at launch. Sizes are portrait, as the platform takes them;
/// the game runs in landscape with the long side horizontal.
struct ContentSize {
    int width;
    int height;
    ContentScaling scaling;

    int landscapeWidth() const { return width > height ? width : height; }
    int landscapeHeight() const { return width > height ? height : width; }
    bool operator==(const ContentSize&) const = default;
};

/// Content size and scaling for the device model and screen height (physical pixels).
ContentSize contentSizeFor(std::string_view model, int screenHeight);

} // namespace tarvik
