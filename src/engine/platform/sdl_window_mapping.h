#pragma once
// How the content area sits in the window: drawn at content size, then scaled to the
// window as the scale mode says. The same mapping takes pointer positions back from
// window pixels to content coordinates, so a touch lands where the player sees it.
#include "engine/display/geometry.h"
#include "engine/platform/platform.h"

namespace engine {

/// window = content * scale + offset, per axis.
struct WindowMapping {
    double scaleX = 1, scaleY = 1;
    double offsetX = 0, offsetY = 0;

    Point toContent(double windowX, double windowY) const { return {(windowX - offsetX) / scaleX, (windowY - offsetY) / scaleY}; }
    Point toWindow(Point content) const { return {content.x * scaleX + offsetX, content.y * scaleY + offsetY}; }
};

/// Crop: one scale for both axes, large enough to fill the window, centred (the
/// overflow on one axis is cut off). Stretch: each axis scaled to the window on its own.
/// Fit: one scale for both axes, as large as fits, centred (bars on one axis).
/// A degenerate size (0 or less) gives the identity mapping.
WindowMapping mapContentToWindow(ScaleMode mode, int contentWidth, int contentHeight, int windowWidth, int windowHeight);

} // namespace engine
