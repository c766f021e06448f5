#include "tracks/table_track.h"

#include <cstdio>

#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "tracks/grounddata.h"

namespace tarvik {

namespace {
TrackTable readTable(TrackContext& context, int race, std::string& error) {
    TrackTable t;
    loadTrackTable(trackTablePath(context.app.engine.system.dataDir, race), t, error);
    return t;
}
} // namespace

TableTrack::TableTrack(TrackContext& context, int race)
    : context_(context), app_(context.app), race_(race), table_(readTable(context, race, error_)),
      layers_(context.app.engine, context.app.settings, imageDir()) {
    if (ok()) shapes_ = groundPhysicsData(table_.ground);
}

TableTrack::TableTrack(TrackContext& context, TrackTable table)
    : context_(context), app_(context.app), race_(table.race), table_(std::move(table)),
      layers_(context.app.engine, context.app.settings, imageDir()) {
    shapes_ = groundPhysicsData(table_.ground);
}

TableTrack::~TableTrack() {
    for (auto& w : watched_)
        if (auto b = w.lock()) b->onCollision = nullptr;
}

std::string TableTrack::imageDir() const { return "media/play/race/" + std::to_string(race_) + "/"; }

void TableTrack::newBackround(engine::Group& group) {
    layers_.build(group, table_.background);
    group.toBack();
}

double TableTrack::getBgHeight() const { return layers_.height(table_.bgHeightLayer); }

void TableTrack::newGround(engine::Group& group, double /*bgHeight*/) {
    if (table_.hasGround) buildSegments(group);
    buildHazards(group);
}

void TableTrack::buildSegments(engine::Group& world) {
    auto& display = app_.engine.display();
    const double H = app_.settings.dHeight;
    for (int i = 1; i <= surface::kSegments; ++i) {
        const double left = surface::kSegmentWidth * (i - 1);
        GroundSegment seg;
        // Placed by its bottom-left corner at (left, H); the body's origin is the centre.
        seg.image = display.newImageRect(&world, imageDir() + std::to_string(i) + ".png", surface::kSegmentWidth,
                                         surface::kSegmentHeight);
        seg.image->name = "segment" + std::to_string(i);
        seg.image->x = left + surface::kSegmentWidth / 2;
        seg.image->y = H - surface::kSegmentHeight / 2;
        seg.body = context_.physics.addBody(seg.image, engine::BodyType::Dynamic, shapes_.get(std::to_string(i)));
        // The anchor: an invisible 10 x 10 square, top-left corner at (left + 800, -50).
        seg.groundWeld = display.newRect(&world, left + 805, -45, 10, 10);
        seg.groundWeld->alpha = 0;
        seg.groundWeld->name = "groundWeld" + std::to_string(i);
        seg.anchorBody = context_.physics.addBody(seg.groundWeld, engine::BodyType::Static,
                                                  {engine::boxFixture(10, 10, 0, 0, 0)});
        engine::WeldJointDef weld;
        weld.anchor = {left + 805, -45};
        seg.levelJoint = context_.physics.newWeldJoint(*seg.anchorBody, *seg.body, weld);
        segments_.push_back(std::move(seg));
    }
}

void TableTrack::newGroundFront(engine::Group& group) {
    layers_.build(group, table_.front);
    if (table_.guard) layers_.setGuard(*table_.guard);
    for (const auto& e : layers_.errors()) std::fprintf(stderr, "tarvik: %s\n", e.c_str());
    buildHazardFront(group);
}

void TableTrack::processBackground(double groundWidth, double cameraX, double rise) {
    layers_.process(groundWidth, cameraX, rise);
}

} // namespace tarvik
