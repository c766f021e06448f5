#include "engine/platform/sdl_platform.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>

#include "engine/platform/sdl_window_mapping.h"

namespace engine {

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// An X server that offers none of the extensions through which a GPU renders (DRI2,
// DRI3, NVIDIA's GLX) leaves GL to a software rasteriser. Asked through the Xlib that
// SDL has loaded already, so the game links no X library of its own. Other video
// drivers (Wayland, KMS) say nothing here: the renderer itself is asked then.
bool displayMayHaveGpu(SDL_Window* window) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return true;
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    auto query = xlib ? reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension")) : nullptr;
    bool gpu = true;
    if (query) {
        int opcode, event, err;
        gpu = false;
        for (const char* ext : {"DRI3", "DRI2", "NV-GLX"})
            if (query(wm.info.x11.display, ext, &opcode, &event, &err)) gpu = true;
    }
    if (xlib) dlclose(xlib);
    return gpu;
}

// True unless SDL reports the renderer without acceleration, or it is GL whose driver is
// one of Mesa's software rasterisers (llvmpipe, softpipe, swrast).
bool reallyAccelerated(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return false;
    const std::string name = info.name ? info.name : "";
    if (name.rfind("opengl", 0) != 0) return true;
    // The renderer's GL context is current: ask the driver for its name.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* driver = getString ? getString(kGlRenderer) : nullptr;
    return !(driver && isSoftwareRasteriser(reinterpret_cast<const char*>(driver)));
}

} // namespace

bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string lower;
    for (char c : glRenderer) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

bool SdlPlatform::open(std::string& error) {
    const int cw = options_.contentWidth, ch = options_.contentHeight;
    if (cw <= 0 || ch <= 0) {
        error = "the content size " + std::to_string(cw) + " x " + std::to_string(ch) + " is not usable";
        return false;
    }
    // No anti-aliasing: scaled pictures keep hard pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Headless needs no video driver at all: the software renderer draws onto a surface.
    // Events still run so that an interrupt ends the run like closing the window.
    // Gamepads start with the first frame's input (see pollEvents), after the loading
    // screen is shown: looking for them takes a few milliseconds.
    const Uint32 wanted = options_.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(wanted) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    subsystems_ = wanted;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

    if (options_.headless) {
        // The frame's pixels come from calloc, fresh zero pages that cost nothing until
        // drawn on (SDL would clear its own): a headless run that never draws touches none.
        framePixels_ = std::calloc(static_cast<size_t>(cw) * static_cast<size_t>(ch), 4);
        surface_ = framePixels_ ? SDL_CreateRGBSurfaceWithFormatFrom(framePixels_, cw, ch, 32, cw * 4, SDL_PIXELFORMAT_ARGB8888) : nullptr;
        sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!sdl_) {
            error = std::string("no offscreen surface: ") + SDL_GetError();
            return false;
        }
        renderer_ = std::make_unique<SdlRenderer>(sdl_, nullptr, cw, ch, options_.resourceDir, options_.fontPath);
        renderer_->setDrawnSurface(surface_);
        return true;
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, options_.windowWidth),
                               std::max(1, options_.windowHeight), flags);
    if (!window_) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    fullscreen_ = options_.fullscreen;
    windowedW_ = std::max(1, options_.windowWidth);
    windowedH_ = std::max(1, options_.windowHeight);
    RendererChoice choice = options_.renderer;
    // Where the display server plainly has no GPU (Xvfb, most remote desktops), the GL
    // driver could only be a software rasteriser: go straight to software, without ever
    // loading GL.
    if (choice == RendererChoice::Auto && !displayMayHaveGpu(window_)) choice = RendererChoice::Software;
    if (choice != RendererChoice::Software) {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (sdl_ && choice == RendererChoice::Auto && !reallyAccelerated(sdl_)) {
            // A GPU renderer that rasterises on the CPU costs many times the software
            // renderer: drop it and its GL context, and start the window afresh without GL.
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
            SDL_DestroyWindow(window_);
            window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(1, options_.windowWidth), std::max(1, options_.windowHeight), flags);
            if (!window_) {
                error = std::string("no window: ") + SDL_GetError();
                return false;
            }
        }
    }
    if (!sdl_) {
        // SDL's software renderer on the window's own surface. The hint keeps SDL from
        // putting that surface on a GL texture behind our back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        direct_ = sdl_ != nullptr;
    }
    if (!sdl_) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return false;
    }
    if (!direct_) {
        content_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch);
        if (!content_) {
            error = std::string("no content frame: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureBlendMode(content_, SDL_BLENDMODE_NONE);
    }
    // Vsync paces play only where the display runs at 60 Hz; elsewhere we wait ourselves,
    // since the virtual clock moves 1/60 s per frame whatever the display does.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    rendererName_ = info.name ? info.name : "";
    SDL_DisplayMode mode{};
    vsyncPaces_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate >= 59 &&
                  mode.refresh_rate <= 61;
    renderer_ = std::make_unique<SdlRenderer>(sdl_, content_, cw, ch, options_.resourceDir, options_.fontPath);
    renderer_->setPartialRedraw(direct_);
    input_.onToggleFullscreen = [this] { setFullscreen(!fullscreen_); };
    return true;
}

void SdlPlatform::beginFrame() {
    if (direct_) {
        // Drawn straight at the window's size through the content-to-window mapping.
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(sdl_, &ow, &oh);
        WindowMapping map = mapContentToWindow(options_.scaleMode, options_.contentWidth, options_.contentHeight, ow, oh);
        renderer_->setTargetMapping(ow, oh, map.scaleX, map.scaleY, map.offsetX, map.offsetY,
                                    {options_.letterbox[0], options_.letterbox[1], options_.letterbox[2], 255});
    }
    renderer_->beginFrame();
}

SdlPlatform::~SdlPlatform() {
    renderer_.reset();
    for (auto& p : pads_) SDL_GameControllerClose(p.second);
    if (sdl_) SDL_DestroyRenderer(sdl_);  // also frees every texture still held
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    std::free(framePixels_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

void SdlPlatform::windowSize(int& w, int& h) const {
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
    } else {
        w = options_.contentWidth;
        h = options_.contentHeight;
    }
}

void SdlPlatform::openPad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) SDL_GameControllerClose(pad);  // already open: drop the extra reference
    else pads_[id] = pad;
}

void SdlPlatform::closePad(SDL_JoystickID id, InputSink& sink) {
    input_.releasePad(id, sink);
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
}

void SdlPlatform::pollEvents(InputSink& sink) {
    if (!options_.headless && !(subsystems_ & SDL_INIT_GAMECONTROLLER) && !padsFailed_) {
        // The pads found now arrive as "added" events below, as they would have at start-up.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystems_ |= SDL_INIT_GAMECONTROLLER;
        else padsFailed_ = true;  // the game goes on with keys and the mouse
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: sink.onQuit(); break;
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which, sink); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_.cancelAll(sink);
                sink.onFocusLost();
            }
            // Uncovered or resized: the next frame goes to the screen whole.
            if (renderer_ && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                renderer_->forgetLastFrame();
            break;
        default: {
            int w, h;
            windowSize(w, h);
            WindowMapping map = mapContentToWindow(options_.scaleMode, options_.contentWidth, options_.contentHeight, w, h);
            input_.handle(e, sink, map, w, h);
            break;
        }
        }
    }
}

void SdlPlatform::present() {
    if (options_.headless) return;
    if (direct_) {
        // Only the parts of the window surface that changed go to the screen.
        const std::vector<SDL_Rect>& changed = renderer_->finishFrame();
        SDL_RenderFlush(sdl_);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(sdl_, &ow, &oh);
        if (changed.size() == 1 && changed[0].w >= ow && changed[0].h >= oh) SDL_UpdateWindowSurface(window_);
        else if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
        return;
    }
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, options_.letterbox[0], options_.letterbox[1], options_.letterbox[2], 255);
    SDL_RenderClear(sdl_);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    WindowMapping map = mapContentToWindow(options_.scaleMode, options_.contentWidth, options_.contentHeight, ow, oh);
    SDL_FRect dst{static_cast<float>(map.offsetX), static_cast<float>(map.offsetY), static_cast<float>(options_.contentWidth * map.scaleX),
                  static_cast<float>(options_.contentHeight * map.scaleY)};
    SDL_RenderCopyF(sdl_, content_, nullptr, &dst);
    SDL_RenderPresent(sdl_);
}

void SdlPlatform::pace() {
    if (options_.headless || vsyncPaces_) return;  // headless frames run as fast as they can

    // Wait for this frame's 1/60 s slot; the first frame, and the first after a long
    // stall, start at once and count afresh rather than rushing frames to catch up.
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 budget = static_cast<Uint64>(freq * kFrameBudgetMs / 1000.0);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (nextFrame_ == 0 || now > nextFrame_ + 6 * budget) {
        nextFrame_ = now + budget;
        return;
    }
    if (now < nextFrame_) SDL_Delay(static_cast<Uint32>(static_cast<double>(nextFrame_ - now) * 1000.0 / static_cast<double>(freq)));
    nextFrame_ += budget;
}

bool SdlPlatform::saveScreenshot(const std::string& path) {
    SDL_Surface* frame = renderer_->readFrame();
    if (!frame) return false;
    // Encoded in memory first, then written with every write checked: a full disk (or
    // /dev/full) must not pass for a saved picture.
    SDL_RWops* memory = SDL_AllocRW();
    std::string bytes;
    bool ok = false;
    if (memory) {
        memory->hidden.unknown.data1 = &bytes;
        memory->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
            static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
            return count;
        };
        memory->close = [](SDL_RWops* rw) -> int {
            SDL_FreeRW(rw);
            return 0;
        };
        ok = IMG_SavePNG_RW(frame, memory, 1) == 0 && !bytes.empty();
    }
    SDL_FreeSurface(frame);
    if (!ok) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

void SdlPlatform::setFullscreen(bool on) {
    if (!window_) {
        fullscreen_ = on;
        return;
    }
    if (on == fullscreen_) return;
    if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    if (!on) {
        // Without a window manager nobody gives the window its old size back: ask for it.
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

std::unique_ptr<Platform> makeSdlPlatform(const PlatformOptions& options, std::string& error) {
    auto platform = std::make_unique<SdlPlatform>(options);
    if (!platform->open(error)) return nullptr;
    return platform;
}

} // namespace engine
