/*
 * Loads race 1 as a plain table track; a failed load gives null and the reason in `error`.
 */
#include "tracks/ground1.h"

#include "tracks/table_track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround1(TrackContext& context, std::string& error) {
    auto track = std::make_unique<TableTrack>(context, 1);
    if (!track->ok()) {
        error = track->error();
        return nullptr;
    }
    return track;
}

} // namespace tarvik
