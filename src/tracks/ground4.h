#pragma once
// Race 4: the river and the broken bridge. Its scenery is its table
// (data/tracks/track4.json). The four ground pictures are scenery only: they lie behind
// everything else of the world and carry no body, since the vehicle crosses on the
// bridge boards. Each segment keeps its anchor, which the boards will turn on.
#include <memory>
#include <string>
#include <vector>

#include "tracks/table_track.h"

namespace tarvik {

class Ground4 : public TableTrack {
public:
    explicit Ground4(TrackContext& context) : TableTrack(context, 4) {}

    void newGround(engine::Group& group, double bgHeight) override;

    /// The segment pictures and their anchors (no bodies on the pictures, no welds).
    const std::vector<GroundSegment>& riverSegments() const { return river_; }

private:
    std::vector<GroundSegment> river_;
};

std::unique_ptr<Track> makeGround4(TrackContext& context, std::string& error);

} // namespace tarvik
