#pragma once
// Race 6: the burning factory, its smoke and its fires.
// Its scenery and ground are its table (data/tracks/track6.json); a win writes the
// story progress.
#include <memory>
#include <string>

#include "tracks/track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround6(TrackContext& context, std::string& error);

} // namespace tarvik
