/*
 * Renders text to a texture when its size or picture is first needed, then reuses it until a
 * setter marks it dirty.
 */
#include "engine/display/text.h"

#include "engine/display/image.h"

namespace engine {

const TexturePtr& Text::texture() const {
    if (dirty_ && renderer_) {
        texture_ = renderer_->renderText(text_, style_);
        // Cleared whatever the renderer returned, so the next try waits for another change.
        dirty_ = false;
    }
    return texture_;
}

double Text::width() const {
    const auto& t = texture();
    return t ? t->width() : 0;
}

double Text::height() const {
    const auto& t = texture();
    // Without a texture the font size stands in for the height, while the width is 0.
    return t ? t->height() : style_.fontSize;
}

void Text::draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    const auto& t = texture();
    if (!t || t->width() == 0) return;
    drawOverLocalRect(renderer, *t, {0, 0, t->width(), t->height()}, parentTransform, parentAlpha);
}

} // namespace engine
