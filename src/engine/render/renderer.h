#pragma once
// The drawing backend seen by the display tree. The display tree computes where every
// corner lands in content coordinates; the renderer maps content to the window (or the
// offscreen surface of the headless twin) and rasterises. One SDL implementation serves
// both: an accelerated window renderer live, the software renderer headless.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    Texture(int w, int h) : width_(w), height_(h) {}

private:
    int width_, height_;
};
using TexturePtr = std::shared_ptr<Texture>;

/// Source rectangle inside a texture, in texture pixels.
struct TexRect {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int fontSize = 20;
    Color color{};
    int wrapWidth = 0;            ///< 0: one line; otherwise wrap at this width in pixels
    TextAlign align = TextAlign::Left;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Loads (and caches) an image by path relative to the resource folder.
    /// Returns nullptr when the file is missing or unreadable (logged once).
    virtual TexturePtr loadTexture(const std::string& path) = 0;
    /// Renders text in DejaVu Sans Bold. Empty text gives a texture of width 0.
    virtual TexturePtr renderText(const std::string& text, const TextStyle& style) = 0;

    /// Draws `src` of `tex` onto the quad whose corners (top-left, top-right,
    /// bottom-right, bottom-left) are given in content coordinates.
    virtual void drawTexture(const Texture& tex, TexRect src, const Point quad[4], double alpha) = 0;
    /// Fills a convex polygon given in content coordinates.
    virtual void fillPolygon(const std::vector<Point>& points, Color color, double alpha) = 0;
    /// Strokes a closed polygon outline of the given width in content pixels.
    virtual void strokePolygon(const std::vector<Point>& points, double width, Color color, double alpha) = 0;

    /// Everything drawn between beginLayer and endLayer is drawn into an offscreen
    /// layer which is then shown only where `mask` is light (luminance = opacity;
    /// outside the mask quad nothing shows). Layers nest.
    virtual void beginMaskLayer() = 0;
    virtual void endMaskLayer(const Texture& mask, const Point quad[4]) = 0;

    virtual int contentWidth() const = 0;
    virtual int contentHeight() const = 0;
};

} // namespace engine
