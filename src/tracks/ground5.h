#pragma once
// Race 5: the anomaly field.
// Its scenery and ground are its table (data/tracks/track5.json); a win writes the
// story progress.
#include <memory>
#include <string>

#include "tracks/track.h"

namespace tarvik {

std::unique_ptr<Track> makeGround5(TrackContext& context, std::string& error);

} // namespace tarvik
