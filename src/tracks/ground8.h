#pragma once
// Race 8: the old farm with the crate stacks in its yard.
// Its scenery and ground are its table (data/tracks/track8.json); a win writes the
// story progress.
#include <memory>
#include <string>

#include "tracks/track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround8(TrackContext& context, std::string& error);

} // namespace tarvik
