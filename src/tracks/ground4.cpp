/*
 * Lays the river pictures side by side, gives each a hidden static anchor body, and builds the
 * hazards once all segments are stored. A win unlocks race 5 and, unlike the wins of the
 * neighbouring races, leaves the dialog index alone.
 */
#include "tracks/ground4.h"

#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "store/save_store.h"
#include "tracks/ground_common.h"

namespace tarvik {

void Ground4::newGround(engine::Group& group, double /*bgHeight*/) {
    auto& display = app_.engine.display();
    const double H = app_.settings.dHeight;
    for (int i = 1; i <= surface::kSegments; ++i) {
        // `i` counts from 1 to match the picture file names, so segment 1 starts at x = 0 and
        // segment 3 two segment widths further right.
        const double left = surface::kSegmentWidth * (i - 1);
        GroundSegment seg;
        seg.image = display.newImageRect(&group, imageDir() + std::to_string(i) + ".png", surface::kSegmentWidth,
                                         surface::kSegmentHeight);
        seg.image->name = "segment" + std::to_string(i);
        seg.image->x = left + surface::kSegmentWidth / 2;
        seg.image->y = H - surface::kSegmentHeight / 2;
        seg.image->toBack();
        // The anchor: an invisible 10 x 10 square, top-left corner at (left + 800, -50).
        seg.groundWeld = display.newRect(&group, left + 805, -45, 10, 10);
        seg.groundWeld->alpha = 0;
        seg.groundWeld->name = "groundWeld" + std::to_string(i);
        seg.anchorBody = context_.physics.addBody(seg.groundWeld, engine::BodyType::Static,
                                                  {engine::boxFixture(10, 10, 0, 0, 0)});
        river_.push_back(std::move(seg));
    }
    buildHazards(group);
}

std::unique_ptr<Track> makeGround4(TrackContext& context, std::string& error) {
    // Made here and not through makeProgressTrack, which would create a plain TableTrack without
    // this class's newGround.
    return withProgress(std::make_unique<Ground4>(context), context, error,
                        [](SaveStore& store) { store.unlockRace(5); });
}

} // namespace tarvik
