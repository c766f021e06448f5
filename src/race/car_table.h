#pragma once
// The six vehicles as data: one row per vehicle, read by the one vehicle design
// (vehicle.cpp) and by the asset generator, which draws the pictures to these sizes and
// puts the wheel wells where the pivots hang. Lengths are content pixels as shown (after
// the display scale), speeds degrees per second, densities and torques Box2D's units.
// Header only, so that the asset generator can read it without linking the game.
#include <array>
#include <cstdint>

namespace tarvik {

/// What a press of a pedal does while the other pedal is held.
enum class PedalRule {
    Exclusive,  ///< the pedal held first wins; the other press is ignored (1, 4, 5, 6)
    Takeover,   ///< a press or release first clears the other pedal's flag (2)
    Both,       ///< no exclusion; both flags may be set (3)
};

/// What the motor regulation compares with `maxSpeed`.
enum class Regulation {
    Measured,   ///< the rear wheel joint's measured speed: climbs, then hovers (1, 3, 4, 5, 6)
    Commanded,  ///< the rear motor's commanded speed: climbs, then stays (2)
};

/// The commanded speeds a pedal press starts from.
enum class StartSpeed {
    Own,   ///< each motor its own joint's speed
    Rear,  ///< both motors the rear wheel joint's speed
};

struct PivotOffset {
    double x;  ///< from the body's centre
    double y;  ///< from the body's bottom edge (body y + H/2); negative is higher
};

struct CarDef {
    int number;
    bool hasLocker;              ///< the back layer, welded behind the body
    double lockerDensity;
    std::uint16_t lockerCategory, lockerMask;
    double displayScale;         ///< of body, back layer and wheels
    PivotOffset rearPivot, frontPivot;
    double wheelDensity;         ///< of the pivots and the wheels
    bool pistonBodyFirst;        ///< piston joints: (body, pivot) instead of (pivot, body)
    bool revolutePivotFirst;     ///< revolute joints: (pivot, wheel) instead of (wheel, pivot)
    double maxSpeed;             ///< degrees per second of the rear wheel joint
    double gasTorque, brakeTorque;
    StartSpeed gasStart, brakeStart;
    PedalRule pedals;
    Regulation regulation;
    bool hasRider;
    // The pictures, in pixels of the image files (shown at displayScale).
    int bodyWidth, bodyHeight;
    int lockerWidth, lockerHeight;
    int wheelWidth;              ///< the wheel's radius is wheelWidth x displayScale / 2 - 1
};

inline constexpr double kMotorStep = 25;          ///< `inc`: commanded speed change per frame
inline constexpr double kPivotRadius = 5;         ///< the pivots' bodies
inline constexpr double kPivotDrawnRadius = 3;    ///< the pivots' invisible circles
inline constexpr double kWheelFriction = 5.8, kWheelBounce = 0.2;
inline constexpr double kSuspensionThreshold = -100;  ///< newtons, horizontal, on the piston's second body
inline constexpr double kFrontTravel = 2, kRearTravel = 4, kCompressedTravel = -1;  ///< pixels

// clang-format off: the table keeps its columns.
inline constexpr std::array<CarDef, 6> kCars = {{
    // n  locker density cat mask scale  rear pivot   front pivot  wheel  piston rev.   max   gas  brake  gas start         brake start        pedals                regulation              rider  body      locker    wheel
    {1, true, 5, 1, 0xFFFF, 1.0,  {-38, -1}, {47, -2}, 8.2,  false, false, 1000, 200, 200, StartSpeed::Own, StartSpeed::Own,  PedalRule::Exclusive, Regulation::Measured,  false, 144, 46,  138, 44,  48},
    {2, true, 3, 1, 0xFFFF, 1.0,  {-41, -1}, {58, -2}, 8.2,  false, true,  1200, 200, 200, StartSpeed::Own, StartSpeed::Rear, PedalRule::Takeover,  Regulation::Commanded, false, 164, 67,  160, 63,  48},
    {3, true, 5, 2, 3,      1.0,  {-55, 0},  {54, 0},  10.2, true,  false, 1300, 200, 200, StartSpeed::Rear, StartSpeed::Rear, PedalRule::Both,     Regulation::Measured,  false, 164, 67,  160, 63,  48},
    {4, false, 0, 0, 0,     1.0,  {-29, -6}, {37, -8}, 8.2,  false, false, 1600, 200, 200, StartSpeed::Own, StartSpeed::Rear, PedalRule::Exclusive, Regulation::Measured,  true,  99, 43,   0, 0,     36},
    {5, true, 1, 1, 0xFFFF, 0.45, {-45, 0},  {60, 0},  8.2,  false, false, 1500, 200, 200, StartSpeed::Own, StartSpeed::Rear, PedalRule::Exclusive, Regulation::Measured,  false, 394, 122, 380, 112, 96},
    {6, true, 1, 1, 0xFFFF, 0.45, {-44, -2}, {64, -2}, 8.2,  false, false, 1500, 200, 250, StartSpeed::Own, StartSpeed::Rear, PedalRule::Exclusive, Regulation::Measured,  false, 404, 118, 390, 108, 96},
}};
// clang-format on

/// The row of vehicle `number`, or nullptr when there is no such vehicle.
inline constexpr const CarDef* findCar(int number) {
    for (const auto& c : kCars)
        if (c.number == number) return &c;
    return nullptr;
}

/// The wheel's radius in content pixels for a wheel picture `wheelWidthPx` wide.
inline constexpr double wheelRadius(const CarDef& c, double wheelWidthPx) { return wheelWidthPx * c.displayScale / 2 - 1; }

} // namespace tarvik
