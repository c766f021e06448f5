#pragma once
// A track as data: data/tracks/track<N>.json holds its scenery (background and front
// group layers, the drift guard, the layer whose height getBgHeight returns) and the
// surface profile of its ground. Read once when the track is made.
#include <optional>
#include <string>

#include "tracks/scenery_layers.h"
#include "tracks/surface_profile.h"

namespace tarvik {

struct TrackTable {
    int race = 0;
    LayerSpec background;            ///< applied to the background group
    LayerSpec front;                 ///< applied to the front group (its scale, shift and motion too)
    std::string bgHeightLayer;       ///< the layer whose height getBgHeight returns
    std::optional<DriftGuard> guard;
    bool hasGround = true;           ///< false: the track builds its own ground (race 4)
    surface::Profile ground;
};

/// The path of race `race`'s table under the data folder.
std::string trackTablePath(const std::string& dataDir, int race);
/// Reads a table; false with the file and the fault in `error`.
bool loadTrackTable(const std::string& path, TrackTable& table, std::string& error);
/// The same from JSON text (tests); `where` names the source in messages.
bool parseTrackTable(const std::string& text, const std::string& where, TrackTable& table, std::string& error);

} // namespace tarvik
