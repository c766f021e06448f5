#pragma once
// The loading overlay that covers a screen while it is being built: a background, the
// "loading" caption and a blinking indicator. It is a top-level container above every
// scene unless a scene puts it into its own tree.
#include <memory>

#include "engine/display/group.h"

namespace tarvik {

struct AppContext;

struct LoaderParams {
    double width = 0, height = 0;  ///< 0: the full content size
    bool isshow = false;           ///< start at once
};

class LoadingOverlay {
public:
    LoadingOverlay(AppContext& app, LoaderParams params);
    void start();
    /// Removes the overlay with everything in it; a second stop does nothing.
    void stop();
    /// The overlay's container (to move it into a scene's own tree).
    const engine::GroupPtr& group() const { return group_; }
    bool isShown() const { return group_ && !group_->isRemoved() && group_->numChildren() > 0; }

private:
    AppContext& app_;
    double width_, height_;
    engine::GroupPtr group_;
};

using LoadingOverlayPtr = std::shared_ptr<LoadingOverlay>;

class Loader {
public:
    explicit Loader(AppContext& app) : app_(app) {}
    LoadingOverlayPtr newLoader(LoaderParams params = {});
    /// What every screen does first: an overlay over the whole screen, started.
    LoadingOverlayPtr cover() { return newLoader({0, 0, true}); }

private:
    AppContext& app_;
};

} // namespace tarvik
