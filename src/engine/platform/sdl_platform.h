#pragma once
// The SDL platform: a resizable window live, or an offscreen software surface headless.
// Live, the renderer is chosen at start-up: a real GPU draws content at content size into
// its own frame, which present() scales into the window as the scale mode says; without
// one (or when asked) SDL's software renderer draws straight onto the window's surface at
// the window's size through the same mapping, with no GL at all. Pointer positions go back
// through that mapping.
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>

#include "engine/platform/platform.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/sdl_renderer.h"

namespace engine {

/// True for the GL renderer names of software rasterisers ("llvmpipe (LLVM 15.0.6, 256 bits)",
/// "softpipe", "Software Rasterizer"), false for GPUs.
bool isSoftwareRasteriser(const std::string& glRenderer);

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(const PlatformOptions& options) : options_(options) {}
    ~SdlPlatform() override;
    /// Opens the window (or surface) and renderer; false with the reason in `error`.
    bool open(std::string& error);

    Renderer& renderer() override { return *renderer_; }
    void pollEvents(InputSink& sink) override;
    void beginFrame() override;
    void present() override;
    void pace() override;
    bool saveScreenshot(const std::string& path) override;
    void setFullscreen(bool on) override;
    bool headless() const override { return options_.headless; }
    /// What the platform was opened with.
    const PlatformOptions& options() const { return options_; }

    /// The SDL objects underneath (tests and tools): the window is nullptr headless.
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return sdl_; }
    bool isFullscreen() const { return fullscreen_; }
    SdlRenderer& sdlBackend() { return *renderer_; }
    /// True when the software renderer draws straight onto the window's surface.
    bool drawsOnWindowSurface() const { return direct_; }
    /// SDL's name of the renderer in use ("software", "opengl", ...).
    const std::string& rendererName() const { return rendererName_; }

private:
    void windowSize(int& w, int& h) const;
    void openPad(int deviceIndex);
    void closePad(SDL_JoystickID id, InputSink& sink);

    PlatformOptions options_;
    Uint32 subsystems_ = 0;
    bool padsFailed_ = false;  // SDL could not start its gamepad subsystem
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless frame
    void* framePixels_ = nullptr;     // its pixels
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* content_ = nullptr;  // live: the content-sized frame scaled into the window
    std::unique_ptr<SdlRenderer> renderer_;
    SdlInput input_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool fullscreen_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // the player's window, restored after full screen
    bool vsyncPaces_ = false;
    bool direct_ = false;             // software renderer on the window surface, no content frame
    std::string rendererName_;
    Uint64 nextFrame_ = 0;
};

} // namespace engine
