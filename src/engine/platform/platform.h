#pragma once
// The window (or, headless, an offscreen software surface), its renderer and the input
// pump. The platform maps window pixels to content coordinates and back.
#include <memory>
#include <string>

#include "engine/input/touch_event.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ScaleMode {
    Crop,     ///< uniform, filling the whole window, overflow cropped, centred
    Stretch,  ///< each axis stretched to the window separately
    Fit,      ///< uniform, the whole content in the window, centred; bars fill the rest
};

/// Who draws a live window. Headless always draws with the software renderer.
enum class RendererChoice {
    Auto,      ///< the GPU, unless the accelerated renderer is a software rasteriser
    Gpu,       ///< SDL's accelerated renderer (software only if there is none)
    Software,  ///< SDL's software renderer straight onto the window surface, no GL
};

struct PlatformOptions {
    bool headless = false;       ///< no window: software renderer on an offscreen surface
    int contentWidth = 800, contentHeight = 480;
    ScaleMode scaleMode = ScaleMode::Stretch;
    int windowWidth = 1200, windowHeight = 720;
    bool fullscreen = false;
    /// The bars beside or above a fitted content area: the frame colour, the art's darkest ink.
    unsigned char letterbox[3] = {0x2b, 0x24, 0x20};
    RendererChoice renderer = RendererChoice::Auto;
    std::string title = "Tarvik";
    std::string resourceDir = ".";  ///< image paths are relative to this folder
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

/// Where the platform delivers what the player does, already in content coordinates.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void onTouch(TouchPhase phase, double x, double y, long id) = 0;
    virtual void onKey(const KeyEvent& key) = 0;
    virtual void onQuit() = 0;
    /// The window lost the keyboard focus (after its touches were cancelled).
    virtual void onFocusLost() {}
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual Renderer& renderer() = 0;
    /// Drains pending window, mouse, touch, keyboard and gamepad events into `sink`.
    /// The mouse is finger 0; touch fingers get their own ids; Escape and the Android
    /// back key come as "back"; gamepad buttons come as keys named "pad_a", "pad_b",
    /// "pad_x", "pad_y", "pad_left", "pad_right", "pad_up", "pad_down", "pad_lt", "pad_rt",
    /// "pad_back", "pad_start" (sticks and triggers thresholded); F11 toggles full screen.
    virtual void pollEvents(InputSink& sink) = 0;
    virtual void beginFrame() = 0;   ///< clears to black
    virtual void present() = 0;      ///< shows the frame
    /// Live: waits for the next frame's slot, 1/60 s after the last one's (at once on the
    /// first call, after a long stall, or where presenting waits for vsync itself).
    virtual void pace() {}
    /// Writes the frame drawn since beginFrame to a PNG file in content resolution.
    virtual bool saveScreenshot(const std::string& path) = 0;
    /// Desktop full screen, or back to the window size the player had before it.
    virtual void setFullscreen(bool on) = 0;
    virtual bool headless() const = 0;
};

/// Creates the SDL platform; on failure returns nullptr and says why in `error`.
std::unique_ptr<Platform> makeSdlPlatform(const PlatformOptions& options, std::string& error);

} // namespace engine
