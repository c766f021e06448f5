#pragma once
// A track as data: data/tracks/track<N>.json holds its scenery (background and front
// group layers, the drift guard, the layer whose height getBgHeight returns), the
// surface profile of its ground, what a win writes to the story and the hazard it
// carries. Read once when the track is made.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tracks/scenery_layers.h"
#include "tracks/surface_profile.h"

namespace tarvik {

/// What a won race writes: the dialog index it raises to and the race it unlocks.
struct TrackWin {
    std::string dialogIdx;  ///< empty: the index stays
    int unlockRace = 0;     ///< 0: nothing is unlocked
    bool writes() const { return !dialogIdx.empty() || unlockRace > 0; }
};

struct TrackTable {
    int race = 0;
    LayerDef background;            ///< applied to the background group
    LayerDef front;                 ///< applied to the front group (its scale, shift and motion too)
    std::string bgHeightLayer;       ///< the layer whose height getBgHeight returns
    std::optional<DriftGuard> guard;
    bool hasGround = true;           ///< false: no ground line in the table
    bool groundBodies = true;        ///< false: the segment pictures are scenery only (race 4)
    surface::Profile ground;
    TrackWin win;                    ///< "win": {"dialog": "idx_10", "unlock": 3}
    nlohmann::json hazard;           ///< "hazard": {"kind": "...", ...}; null without one
    /// The hazard's kind, or empty.
    std::string hazardKind() const;
};

/// The path of race `race`'s table under the data folder.
std::string trackTablePath(const std::string& dataDir, int race);
/// Reads a table; false with the file and the fault in `error`.
bool loadTrackTable(const std::string& path, TrackTable& table, std::string& error);
/// The same from JSON text (tests); `where` names the source in messages.
bool parseTrackTable(const std::string& text, const std::string& where, TrackTable& table, std::string& error);

} // namespace tarvik
