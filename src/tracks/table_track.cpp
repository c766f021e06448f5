/*
 * Turns a track table into the live pieces of a race. The constructors fill table_ and layers_,
 * then setUp makes the ground shapes and the named hazard and installs the optional isComplete and
 * free callbacks. The build calls fill the scene's groups, the hazard adding its objects after the
 * track's own. Failures in reading the table or finding the hazard stay in error_, so ok() has to
 * hold before anything is built.
 */
#include "tracks/table_track.h"

#include <cstdio>

#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "store/save_store.h"
#include "tracks/grounddata.h"

namespace tarvik {

namespace {
// The bool result is dropped because ok() judges the read by `error` alone.
TrackTable readTable(TrackContext& context, int race, std::string& error) {
    TrackTable t;
    loadTrackTable(trackTablePath(context.app.engine.system.dataDir, race), t, error);
    return t;
}
} // namespace

// Members initialise in declaration order: imageDir() reads race_, so race_ must stay declared
// before layers_.
TableTrack::TableTrack(TrackContext& context, int race)
    : context_(context),
      app_(context.app),
      race_(race),
      table_(readTable(context, race, error_)),
      layers_(context.app.engine, context.app.settings.profile, imageDir()) {
    if (ok()) setUp();
}

// race_ is declared before table_, so table.race is read before the table is moved from.
TableTrack::TableTrack(TrackContext& context, TrackTable table)
    : context_(context),
      app_(context.app),
      race_(table.race),
      table_(std::move(table)),
      layers_(context.app.engine, context.app.settings.profile, imageDir()) {
    setUp();
}

void raiseDialogIdx(SaveStore& store, const std::string& idx) {
    // std::string compares by char_traits<char>, which orders bytes as unsigned values.
    if (store.getDialogIdx() < idx) store.setDialogIdx(idx);
}

void TableTrack::setUp() {
    shapes_ = groundPhysicsData(table_.ground);
    if (const std::string kind = table_.hazardKind(); !kind.empty()) {
        HazardFactory make = findHazard(kind);
        if (!make) {
            error_ = "race " + std::to_string(race_) + " names the hazard \"" + kind + "\", which does not exist";
            return;
        }
        // Declared before hazard_ and so destroyed after it, which keeps a reference held by the
        // hazard valid to its end. While make runs, hazard() still returns nullptr and segments()
        // is empty.
        hazardContext_ =
            std::make_unique<HazardContext>(HazardContext{app_, context_.physics, context_.clock, context_.tweens, *this, table_.hazard});
        hazard_ = make(*hazardContext_);
        if (hazard_->cleansUp()) free = [this] { hazard_->free(); };
    }
    // A hazard alone is reason enough for the callback, since its onWin must run even when the
    // table writes nothing.
    if (table_.win.writes() || hazard_) {
        SaveStore& store = app_.settings.store;
        isComplete = [this, &store] {
            if (hazard_) hazard_->onWin();
            if (table_.win.unlockRace > 0) store.unlockRace(table_.win.unlockRace);
            if (!table_.win.dialogIdx.empty()) raiseDialogIdx(store, table_.win.dialogIdx);
        };
    }
}

// This body runs before any member is destroyed, so the handlers go while the hazard they may
// point into still exists. Bodies already gone fail to lock and are skipped.
TableTrack::~TableTrack() {
    for (auto& w : watched_)
        if (auto b = w.lock()) b->onCollision = nullptr;
}

std::string TableTrack::imageDir() const { return "media/play/race/" + std::to_string(race_) + "/"; }

void TableTrack::newBackground(engine::Group& group) {
    layers_.build(group, table_.background);
    group.toBack();
}

double TableTrack::getBgHeight() const { return layers_.height(table_.bgHeightLayer); }

void TableTrack::newGround(engine::Group& group, double /*bgHeight*/) {
    if (table_.hasGround) buildSegments(group);
    if (hazard_) hazard_->buildWorld(group);
}

void TableTrack::buildSegments(engine::Group& world) {
    auto& display = app_.engine.display();
    const double H = app_.settings.profile.dHeight;
    for (int i = 1; i <= surface::kSegments; ++i) {
        // Numbering starts at 1, as in the picture and shape names: segment 1 begins at x = 0,
        // segment 3 two widths along.
        const double left = surface::kSegmentWidth * (i - 1);
        GroundSegment seg;
        // Placed by its bottom-left corner at (left, H); the body's origin is the centre.
        seg.image = display.newImageRect(&world, imageDir() + std::to_string(i) + ".png", surface::kSegmentWidth, surface::kSegmentHeight);
        seg.image->name = "segment" + std::to_string(i);
        seg.image->x = left + surface::kSegmentWidth / 2;
        seg.image->y = H - surface::kSegmentHeight / 2;
        // Scenery only: behind everything else of the world, and nothing collides with it.
        if (!table_.groundBodies) seg.image->toBack();
        else {
            seg.body = context_.physics.addBody(seg.image, engine::BodyType::Dynamic, shapes_.get(std::to_string(i)));
            // At rest by Box2D's own bounds, so that a pile that settles on it can sleep with it.
            seg.body->setRestBounds(engine::kBox2dRestSpeed, engine::kBox2dRestTurn);
        }
        // The anchor: an invisible 10 x 10 square, top-left corner at (left + 800, -50).
        seg.groundWeld = display.newRect(&world, left + 805, -45, 10, 10);
        seg.groundWeld->alpha = 0;
        seg.groundWeld->name = "groundWeld" + std::to_string(i);
        seg.anchorBody = context_.physics.addBody(seg.groundWeld, engine::BodyType::Static, {engine::boxFixture(10, 10, 0, 0, 0)});
        // Scenery segments have no body to weld. For the others the joint sits at the anchor
        // square's centre: 800 + 10 / 2 = 805 and -50 + 10 / 2 = -45.
        if (seg.body) {
            engine::WeldJointDef weld;
            weld.anchor = {left + 805, -45};
            seg.levelJoint = context_.physics.newWeldJoint(*seg.anchorBody, *seg.body, weld);
        }
        segments_.push_back(std::move(seg));
    }
}

void TableTrack::newGroundFront(engine::Group& group) {
    layers_.build(group, table_.front);
    if (table_.guard) layers_.setGuard(*table_.guard);
    // Layer errors are only printed; they leave error_ alone, so ok() stays true.
    for (const auto& e : layers_.errors()) std::fprintf(stderr, "tarvik: %s\n", e.c_str());
    if (hazard_) hazard_->buildFront(group);
}

void TableTrack::processBackground(double groundWidth, double cameraX, double rise) {
    layers_.process(groundWidth, cameraX, rise);
    if (hazard_) hazard_->step(groundWidth, cameraX, rise);
}

std::string TableTrack::lossCause() const { return hazard_ ? hazard_->lossCause() : std::string(); }

} // namespace tarvik
