#pragma once
// A picture at its natural size or at a given size. A missing file gives an image that
// draws nothing (the loader already said which file), so a lost asset never stops a scene.
#include "engine/display/display_object.h"
#include "engine/render/renderer.h"

namespace engine {

class Image : public DisplayObject {
public:
    Image(TexturePtr texture, std::string path, double w, double h) : texture_(std::move(texture)), path_(std::move(path)), w_(w), h_(h) {}

    double width() const override { return w_; }
    double height() const override { return h_; }
    void setSize(double w, double h) {
        w_ = w;
        h_ = h;
    }
    const std::string& path() const { return path_; }
    const TexturePtr& texture() const { return texture_; }

    void draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) override;

private:
    TexturePtr texture_;
    std::string path_;
    double w_, h_;
};

using ImagePtr = std::shared_ptr<Image>;

/// Corners of a w × h rectangle starting at (l, t) in local space, in content coordinates.
void quadOf(const Affine& m, double l, double t, double w, double h, Point out[4]);

} // namespace engine
