#pragma once
// Race 1: the road out of the ruined town at dawn. No hazard, no isComplete, no free;
// everything it has is its table (data/tracks/track1.json).
#include <memory>
#include <string>

#include "tracks/track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround1(TrackContext& context, std::string& error);

} // namespace tarvik
