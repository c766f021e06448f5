#pragma once
// Race 3: the radioactive zone, driven under its emissions.
// Its scenery and ground are its table (data/tracks/track3.json); a win writes the
// story progress.
#include <memory>
#include <string>

#include "tracks/track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround3(TrackContext& context, std::string& error);

} // namespace tarvik
