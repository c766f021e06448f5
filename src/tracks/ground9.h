#pragma once
// Race 9: the power depot over its electrified ground.
// Its scenery and ground are its table (data/tracks/track9.json); a win writes the
// story progress.
#include <memory>
#include <string>

#include "tracks/track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround9(TrackContext& context, std::string& error);

} // namespace tarvik
