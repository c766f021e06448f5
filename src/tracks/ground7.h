#pragma once
// Race 7: the swamp with its rising bubbles.
// Its scenery and ground are its table (data/tracks/track7.json); a win writes the
// story progress.
#include <memory>
#include <string>

#include "tracks/track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround7(TrackContext& context, std::string& error);

} // namespace tarvik
