#include "engine/display/text.h"

#include "engine/display/image.h"

namespace engine {

const TexturePtr& Text::texture() const {
    if (dirty_ && renderer_) {
        texture_ = renderer_->renderText(text_, style_);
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
    return t ? t->height() : style_.fontSize;
}

void Text::draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    const auto& t = texture();
    if (!t || t->width() == 0) return;
    double l, tp, w, h;
    localRect(l, tp, w, h);
    Point q[4];
    quadOf(parentTransform * localTransform(), l, tp, w, h, q);
    renderer.drawTexture(*t, {0, 0, t->width(), t->height()}, q, parentAlpha * alpha);
}

} // namespace engine
