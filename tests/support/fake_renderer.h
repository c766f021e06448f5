/*
 * Sizes registered with addImage decide what loadTexture returns, and the draw calls then append
 * to one list in call order, which a test reads back afterwards. Mask layers are only counted, one
 * counter for begins and one for ends, so a test can compare the two.
 */
#pragma once
// A renderer that draws nothing and records what it was asked to draw, for tests of the
// display tree that need no pixels. Textures have the sizes registered with addImage.
#include <map>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace tarvik::test {

class FakeTexture : public engine::Texture {
public:
    FakeTexture(int w, int h, std::string path) : Texture(w, h), path(std::move(path)) {}
    std::string path;
};

class FakeRenderer : public engine::Renderer {
public:
    struct Draw {
        std::string what;  ///< texture path, "polygon" or "stroke"
        engine::Point quad[4];
        double alpha;
    };
    std::map<std::string, std::pair<int, int>> sizes;
    std::vector<Draw> draws;
    int layersBegun = 0, layersEnded = 0;

    void addImage(const std::string& path, int w, int h) { sizes[path] = {w, h}; }

    engine::TexturePtr loadTexture(const std::string& path) override {
        auto it = sizes.find(path);
        // A path that was not registered gives null, which lets a test play a missing image.
        if (it == sizes.end()) return nullptr;
        return std::make_shared<FakeTexture>(it->second.first, it->second.second, path);
    }
    engine::TexturePtr renderText(const std::string& text, const engine::TextStyle& style) override {
        // The width is half the font size per byte of text: "hello" at size 20 is 50 wide and 20
        // high.
        return std::make_shared<FakeTexture>(static_cast<int>(text.size()) * style.fontSize / 2, style.fontSize, "text:" + text);
    }
    void drawTexture(const engine::Texture& tex, engine::TexRect, const engine::Point quad[4], double alpha) override {
        // The cast is unchecked, so the texture must be a FakeTexture.
        Draw d{static_cast<const FakeTexture&>(tex).path, {quad[0], quad[1], quad[2], quad[3]}, alpha};
        draws.push_back(d);
    }
    void fillPolygon(const std::vector<engine::Point>& pts, engine::Color, double alpha) override {
        // The modulo repeats corners when there are fewer than four: a triangle's fourth corner is
        // its first again. At least one point is needed.
        Draw d{"polygon", {pts[0], pts[1 % pts.size()], pts[2 % pts.size()], pts[3 % pts.size()]}, alpha};
        draws.push_back(d);
    }
    void strokePolygon(const std::vector<engine::Point>&, double, engine::Color, double alpha) override {
        draws.push_back({"stroke", {}, alpha});
    }
    void beginMaskLayer() override { ++layersBegun; }
    void endMaskLayer(const engine::Texture&, const engine::Point*) override { ++layersEnded; }
    int contentWidth() const override { return 960; }
    int contentHeight() const override { return 640; }
};

} // namespace tarvik::test
