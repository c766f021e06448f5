/*
 * Builds a loading overlay in a group on the stage. The constructor only creates the empty group;
 * start() fills it, and stop() removes it for good, so showing an overlay again takes a new one.
 */
#include "core/loader.h"

#include "core/functions.h"
#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {

LoadingOverlay::LoadingOverlay(AppContext& app, LoaderParams params) : app_(app) {
    auto& d = app.engine.display();
    width_ = params.width > 0 ? params.width : d.contentWidth();
    height_ = params.height > 0 ? params.height : d.contentHeight();
    group_ = d.newGroup(&d.stage());  // top level: above the director's view
    group_->name = "loader";
    if (params.isshow) start();
}

void LoadingOverlay::start() {
    // Having children marks the overlay as started, so a second start adds no duplicates.
    if (!group_ || group_->isRemoved() || group_->numChildren() > 0) return;
    auto& d = app_.engine.display();
    const auto& s = app_.settings;
    auto bg = d.newImageRect(group_.get(), "media/menu/total/loadbg.jpg", width_, height_);
    // A top-left anchor lets the background cover the area from the group's origin.
    bg->anchorX = 0;
    bg->anchorY = 0;
    const double cw = 256 / s.profile.wQ, ch = 214 / s.profile.hQ;
    auto caption = d.newImageRect(group_.get(), "media/menu/" + s.store.game.lng + "/load.png", cw, ch);
    caption->x = width_ / 2;
    caption->y = height_ / 2;
    auto point = app_.functions.prepareSprite("media/menu/total/point.png", "loadpoint", 61, 15, 3, 500, 0);
    point->scale(1 / s.profile.hQ);
    point->x = caption->x + cw / 2;
    // The indicator sits on the caption's right edge, near its bottom: with hQ at 2, ch is 107 and
    // the offset 53.5 - 17.5 = 36.
    point->y = caption->y + ch / 2 - 35 / s.profile.hQ;
    point->name = "loadpoint";
    group_->insert(point);
}

void LoadingOverlay::stop() {
    if (group_) group_->removeSelf();
}

LoadingOverlayPtr Loader::newLoader(LoaderParams params) { return std::make_shared<LoadingOverlay>(app_, params); }

} // namespace tarvik
