#pragma once
// A track built from its table: the layers of its background and front groups, the
// four ground segments welded to their anchors (or, where the table says so, pictures
// only), the per-frame layer rules, the progress a win writes and the hazard the table
// names, which it builds, steps and frees with the race.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/physics/physics.h"
#include "shapes/shape_set.h"
#include "tracks/hazards/hazard.h"
#include "tracks/scenery_layers.h"
#include "tracks/track.h"
#include "tracks/track_table.h"

namespace tarvik {

/// One ground segment: its picture with its body, and the static anchor that holds it.
struct GroundSegment {
    engine::ImagePtr image;
    engine::BodyPtr body;
    engine::RectPtr groundWeld;   ///< the invisible anchor square
    engine::BodyPtr anchorBody;
    engine::JointPtr levelJoint;  ///< the weld between anchor and segment
};

class SaveStore;

/// Stores `idx` as the dialog index when the stored one sorts before it. Indices are
/// compared as texts, byte by byte, never as numbers ("idx9" sorts after "idx64").
void raiseDialogIdx(SaveStore& store, const std::string& idx);

class TableTrack : public Track {
public:
    /// Reads the table of `race` from the data folder; check ok() afterwards.
    TableTrack(TrackContext& context, int race);
    /// A track from a table already read (tests); check ok() afterwards.
    TableTrack(TrackContext& context, TrackTable table);
    ~TableTrack() override;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void newBackground(engine::Group& group) override;
    double getBgHeight() const override;
    void newGround(engine::Group& group, double bgHeight) override;
    void newGroundFront(engine::Group& group) override;
    void processBackground(double groundWidth, double cameraX, double rise) override;
    std::string lossCause() const override;

    int race() const { return race_; }
    /// The vehicle this race is driven with.
    int car() const { return context_.car; }
    const AppContext& app() const { return app_; }
    const TrackTable& table() const { return table_; }
    SceneryLayers& layers() { return layers_; }
    /// The ground segments; on a track whose pictures are scenery only they have no
    /// body and no weld, but keep their anchors.
    const std::vector<GroundSegment>& segments() const { return segments_; }
    /// The hazard the table names, or nullptr.
    Hazard* hazard() const { return hazard_.get(); }
    /// The shape library of this track's ground (shapes "1" to "4").
    const ShapeSet& shapes() const { return shapes_; }
    /// "media/play/race/<N>/"
    std::string imageDir() const;

    /// Bodies whose contact handlers point into this track or its hazard: their
    /// handlers are dropped when the track goes, so that a late contact (the world
    /// outlives the track by a moment) never calls into it.
    void watchBody(const engine::BodyPtr& body) { watched_.push_back(body); }

private:
    void buildSegments(engine::Group& world);
    void setUp();

    TrackContext& context_;
    AppContext& app_;
    int race_;
    std::string error_;  // before table_: reading the table fills it
    TrackTable table_;
    ShapeSet shapes_;
    SceneryLayers layers_;
    std::vector<GroundSegment> segments_;
    std::vector<std::weak_ptr<engine::Body>> watched_;
    std::unique_ptr<HazardContext> hazardContext_;
    std::unique_ptr<Hazard> hazard_;
};

} // namespace tarvik
