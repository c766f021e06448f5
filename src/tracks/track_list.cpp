// The list of tracks by race number: one line per track unit.
#include "tracks/ground1.h"
#include "tracks/track.h"

namespace tarvik {

namespace {
struct Entry {
    int race;
    TrackFactory make;
};
constexpr Entry kTracks[] = {
    {1, &makeGround1},
};
} // namespace

TrackFactory findTrack(int race) {
    for (const auto& e : kTracks)
        if (e.race == race) return e.make;
    return nullptr;
}

std::unique_ptr<Track> makeTrack(int race, TrackContext& context, std::string& error) {
    TrackFactory make = findTrack(race);
    if (!make) {
        error = "there is no track for race " + std::to_string(race) + " yet";
        return nullptr;
    }
    auto track = make(context, error);
    if (!track && error.empty()) error = "the track of race " + std::to_string(race) + " could not be built";
    return track;
}

} // namespace tarvik
