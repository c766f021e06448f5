#include "core/corner_button.h"

#include <algorithm>

#include "core/settings.h"

namespace tarvik {

void placeCornerButton(const Settings& s, engine::DisplayObject& button, engine::DisplayObject* plate) {
    const engine::Bounds b = button.contentBounds();
    double halfW = (b.xMax - b.xMin) / 2 / std::max(1e-9, button.xScale);
    double halfH = (b.yMax - b.yMin) / 2 / std::max(1e-9, button.yScale);
    if (plate) {
        halfW = std::max(halfW, plate->width() / 2);
        halfH = std::max(halfH, plate->height() / 2);
    }
    button.x = std::max(75 / s.profile.wQ, kCornerMargin + halfW);
    button.y = std::max(52.0, kCornerMargin + halfH);
    if (plate) {
        plate->anchorX = 0;
        plate->anchorY = 0;
        plate->x = button.x - plate->width() / 2;
        plate->y = button.y - plate->height() / 2;
    }
}

} // namespace tarvik
