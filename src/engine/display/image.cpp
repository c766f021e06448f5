/*
 * Draws an image's whole texture over its local rectangle, and maps rectangle corners for other
 * display objects too.
 */
#include "engine/display/image.h"

namespace engine {

// Corners run left-top, right-top, right-bottom, left-bottom.
void quadOf(const Affine& m, double l, double t, double w, double h, Point out[4]) {
    out[0] = m.apply({l, t});
    out[1] = m.apply({l + w, t});
    out[2] = m.apply({l + w, t + h});
    out[3] = m.apply({l, t + h});
}

void Image::draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) {
    if (!texture_ || !isVisible || alpha <= 0) return;
    drawOverLocalRect(renderer, *texture_, {0, 0, texture_->width(), texture_->height()}, parentTransform, parentAlpha);
}

} // namespace engine
