#pragma once
// Where the race clock (race/race_hud.cpp) sits in the top-right corner of a race, so that
// the hazards' labels, built before it, keep clear of it.

namespace tarvik {

inline constexpr double kRaceClockMargin = 14;  ///< from the right edge to the clock's line
inline constexpr double kRaceClockTop = 106;    ///< below the gas clock (bold 76/q, top right)
inline constexpr double kRaceClockLine = 150;   ///< the width of its progress line
inline constexpr double kRaceClockPlate = kRaceClockLine + 20;
inline constexpr double kRaceClockPlateHeight = 48;
inline constexpr double kRaceClockPlateMiddle = kRaceClockTop + 22;  ///< the plate's centre line
/// The bottom of the clock's plate (content units): a label wholly below it may run on.
inline constexpr double kRaceClockBottom = kRaceClockPlateMiddle + kRaceClockPlateHeight / 2;

/// The left edge of the clock's plate on a screen `width` wide (content units).
constexpr double raceClockLeft(double width) { return width - kRaceClockMargin - kRaceClockLine / 2 - 4 - kRaceClockPlate / 2; }

} // namespace tarvik
