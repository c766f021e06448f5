#pragma once
// Race 10: the road into the last city. No hazard, no clean-up.
// Its scenery and ground are its table (data/tracks/track10.json); a win writes the
// story progress.
#include <memory>
#include <string>

#include "tracks/track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround10(TrackContext& context, std::string& error);

} // namespace tarvik
