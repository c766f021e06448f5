#pragma once
// What the result card says about an ended race, in both languages: the ending in
// words, the time and the best time of this race with this vehicle.
#include <optional>
#include <string>
#include <vector>

namespace tarvik {

struct RaceResult {
    bool won = false;
    double seconds = 0;                 ///< the race's time
    std::optional<double> bestSeconds;  ///< the best win of this race with this vehicle, this one included
    bool newBest = false;               ///< this win set the best time
};

/// The card's title for an ending: "won" or a loss cause as the result line names it
/// ("fell", "flipped", "gas", "emission", "hits", "fire", "short"; others: a plain loss).
std::string resultTitle(const std::string& ending, bool russian);
/// The lines under the title: the time, then the best time (or that this one is new).
std::vector<std::string> resultLines(const RaceResult& result, bool russian);
/// "12.34 s" / "12.34 с".
std::string secondsText(double seconds, bool russian);

} // namespace tarvik
