/*
 * Computes the scale and offset that place the content in a window, for drawing and for taking
 * pointer positions back.
 */
#include "engine/platform/sdl_window_mapping.h"

#include <algorithm>

namespace engine {

WindowMapping mapContentToWindow(ScaleMode mode, int contentWidth, int contentHeight, int windowWidth, int windowHeight) {
    WindowMapping m;
    if (contentWidth <= 0 || contentHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return m;
    const double sx = static_cast<double>(windowWidth) / contentWidth;
    const double sy = static_cast<double>(windowHeight) / contentHeight;
    if (mode == ScaleMode::Stretch) {
        m.scaleX = sx;
        m.scaleY = sy;
        return m;
    }
    const double s = mode == ScaleMode::Fit ? std::min(sx, sy) : std::max(sx, sy);
    m.scaleX = m.scaleY = s;
    // Content 100 x 100 in a 400 x 200 window: Fit scales by 2 with offsetX 100, Crop by 4 with
    // offsetY -100.
    m.offsetX = (windowWidth - contentWidth * s) / 2;
    m.offsetY = (windowHeight - contentHeight * s) / 2;
    return m;
}

} // namespace engine
