#pragma once
// Bold text, one line or wrapped at a width. The texture is rendered on demand, so the
// size is known as soon as the text is set.
#include "engine/display/display_object.h"
#include "engine/render/renderer.h"

namespace engine {

class Text : public DisplayObject {
public:
    Text(Renderer* renderer, std::string text, TextStyle style) : renderer_(renderer), text_(std::move(text)), style_(style) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) {
        if (text != text_) {
            text_ = std::move(text);
            dirty_ = true;
        }
    }
    const TextStyle& style() const { return style_; }
    void setColor(Color c) {
        style_.color = c;
        dirty_ = true;
    }
    void setFontSize(int size) {
        style_.fontSize = size;
        dirty_ = true;
    }

    double width() const override;
    double height() const override;
    void draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) override;

private:
    const TexturePtr& texture() const;
    Renderer* renderer_;
    std::string text_;
    TextStyle style_;
    mutable TexturePtr texture_;
    mutable bool dirty_ = true;
};

using TextPtr = std::shared_ptr<Text>;

} // namespace engine
