#pragma once
// The SDL drawing backend. Everything is drawn at content size into a base target: the
// software surface of the headless twin, or a content-sized target texture that the
// platform then scales into the window. Quads and polygons go through SDL_RenderGeometry
// so that rotation, scale and per-vertex alpha cost nothing extra.
//
// Mask layers draw into content-sized target textures. A layer holds premultiplied
// colour (drawing with alpha blending onto transparent black yields it), so it is
// multiplied by the mask's coverage and composed with "premultiplied over". Where the
// renderer knows custom blend modes both steps run on the GPU; the software renderer
// does them on the CPU.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

/// Shared by the renderer and its textures: textures that outlive the renderer must
/// not touch SDL (SDL_DestroyRenderer already freed them).
struct SdlRendererLife {
    bool alive = true;
};

class SdlTexture : public Texture {
public:
    SdlTexture(std::shared_ptr<SdlRendererLife> life, SDL_Texture* texture, int w, int h)
        : Texture(w, h), life_(std::move(life)), texture_(texture) {}
    ~SdlTexture() override;
    SDL_Texture* sdl() const { return texture_; }
    bool opaque() const { return opaque_; }

private:
    friend class SdlRenderer;
    std::shared_ptr<SdlRendererLife> life_;
    SDL_Texture* texture_;
    bool opaque_ = false;              // no alpha channel: may be copied without blending
    SDL_Texture* coverage_ = nullptr;  // white with alpha = luminance × alpha, made on first use as a mask
};

class SdlRenderer : public Renderer {
public:
    /// `baseTarget` is nullptr when the renderer draws straight onto its surface
    /// (headless); otherwise the content-sized target texture of the window.
    SdlRenderer(SDL_Renderer* renderer, SDL_Texture* baseTarget, int contentWidth, int contentHeight,
                std::string resourceDir, std::string fontPath);
    ~SdlRenderer() override;

    TexturePtr loadTexture(const std::string& path) override;
    TexturePtr renderText(const std::string& text, const TextStyle& style) override;
    void drawTexture(const Texture& tex, TexRect src, const Point quad[4], double alpha) override;
    void fillPolygon(const std::vector<Point>& points, Color color, double alpha) override;
    void strokePolygon(const std::vector<Point>& points, double width, Color color, double alpha) override;
    void beginMaskLayer() override;
    void endMaskLayer(const Texture& mask, const Point quad[4]) override;
    int contentWidth() const override { return width_; }
    int contentHeight() const override { return height_; }

    /// Starts a frame: the base target, cleared to opaque black, no open layers.
    void beginFrame();
    /// The frame drawn so far, content-sized, ARGB8888, opaque. nullptr on failure.
    SDL_Surface* readFrame();
    /// True when masks compose on the GPU (custom blend modes), false for the CPU path.
    bool gpuMasks() const { return gpuMasks_; }

private:
    SDL_Texture* makeTarget();
    SDL_Texture* coverageOf(SdlTexture& mask);
    TTF_Font* font(int size);
    void setTarget(SDL_Texture* target);
    SDL_Texture* currentTarget() const;  // innermost open layer, else the base
    void composeOnCpu(SDL_Texture* layer, SDL_Texture* parent, const SDL_Rect& box);

    SDL_Renderer* sdl_;
    SDL_Texture* base_;
    int width_, height_;
    std::string resourceDir_, fontPath_;
    std::shared_ptr<SdlRendererLife> life_ = std::make_shared<SdlRendererLife>();
    bool ttfStarted_ = false;
    bool fontMissing_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::string, std::weak_ptr<Texture>> images_;
    std::set<std::string> failed_;  // paths already reported missing or unreadable

    bool gpuMasks_ = false;
    SDL_BlendMode multiplyByAlpha_ = SDL_BLENDMODE_INVALID;
    SDL_BlendMode premultipliedOver_ = SDL_BLENDMODE_INVALID;
    std::vector<SDL_Texture*> layers_;  // pool, one per nesting depth
    size_t depth_ = 0;
    SDL_Texture* scratch_ = nullptr;    // the mask's coverage in content space
    SDL_Texture* upload_ = nullptr;     // CPU path: the composed layer, straight alpha
    std::vector<Uint32> layerPixels_, coveragePixels_;
};

} // namespace engine
