// The list of tracks by race number: one line per track unit.
#include "tracks/ground1.h"
#include "tracks/ground10.h"
#include "tracks/ground2.h"
#include "tracks/ground3.h"
#include "tracks/ground4.h"
#include "tracks/ground5.h"
#include "tracks/ground6.h"
#include "tracks/ground7.h"
#include "tracks/ground8.h"
#include "tracks/ground9.h"
#include "tracks/track.h"

namespace tarvik {

namespace {
struct Entry {
    int race;
    TrackFactory make;
};
constexpr Entry kTracks[] = {
    {1, &makeGround1},
    {2, &makeGround2},
    {3, &makeGround3},
    {4, &makeGround4},
    {5, &makeGround5},
    {6, &makeGround6},
    {7, &makeGround7},
    {8, &makeGround8},
    {9, &makeGround9},
    {10, &makeGround10},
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
