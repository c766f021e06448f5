// The ten tracks: each is its table (data/tracks/track<N>.json) and, where the table
// names one, its hazard.
#include "core/app_context.h"
#include "engine/engine.h"
#include "tracks/table_track.h"
#include "tracks/track.h"

namespace tarvik {

namespace {
constexpr int kRaces = 10;
} // namespace

std::unique_ptr<Track> makeTrack(int race, TrackContext& context, std::string& error) {
    if (race < 1 || race > kRaces) {
        error = "there is no track for race " + std::to_string(race);
        return nullptr;
    }
    auto track = std::make_unique<TableTrack>(context, race);
    if (!track->ok()) {
        error = track->error();
        return nullptr;
    }
    return track;
}

} // namespace tarvik
