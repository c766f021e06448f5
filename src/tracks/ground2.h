#pragma once
// Race 2: the poisoned woods, crossed under the gas.
// Its scenery and ground are its table (data/tracks/track2.json); a win writes the
// story progress.
#include <memory>
#include <string>

#include "tracks/track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround2(TrackContext& context, std::string& error);

} // namespace tarvik
