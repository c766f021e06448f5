#pragma once
// The numbers that adapt a layout authored for a 960 x 640 landscape screen to each kind
// of screen. The game's display profile picks one set at start-up; the asset generator
// draws each platform's full-screen pictures at its content size and places their layout
// by its divisors, so both read this one header (it needs nothing else).

namespace tarvik::display {

struct Divisors {
    double dWidth, dHeight;  ///< content size in landscape
    double wQ, hQ;           ///< divisors of x positions and widths, of y positions and heights
    double gearQ;            ///< divisor of the layout of the quest 4 puzzle
    double scaleCarMenu;     ///< scale of the vehicle preview in the garage
    double scaleQ;           ///< zoom of the race world
    double offsetQ;          ///< upward shift of the race world, content pixels
    double offsetCar;        ///< the vehicle body's top edge starts at y = 100 * offsetCar
    double qBg;              ///< divisor of the sizes of race background layers
};

//                                   dWidth dHeight wQ    hQ    gearQ scaleCarMenu scaleQ offsetQ offsetCar qBg
inline constexpr Divisors kIPhone{960, 640, 1, 1, 1, 1.6, 1.5, 290, 3, 1};  ///< the reference layout
inline constexpr Divisors kAndroid{800, 480, 1.2, 1.33, 1.29, 1.3, 1.2, 95, 1.3, 1.2};
inline constexpr Divisors kIPad{1024, 768, 0.9375, 0.83, 1, 1.6, 1.7, 520, 4, 0.83};
inline constexpr Divisors kTallIPhone{1136, 640, 0.85, 1, 1, 1.6, 1.55, 300, 3, 0.85};

} // namespace tarvik::display
