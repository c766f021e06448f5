#include "engine/platform/sdl_platform.h"

#include <cstdio>
#include <string>

#include <SDL2/SDL_image.h>

#include <algorithm>

#include "engine/platform/sdl_window_mapping.h"

namespace engine {

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

} // namespace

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
    const Uint32 wanted = options_.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_InitSubSystem(wanted) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    subsystems_ = wanted;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

    if (options_.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!sdl_) {
            error = std::string("no offscreen surface: ") + SDL_GetError();
            return false;
        }
        renderer_ = std::make_unique<SdlRenderer>(sdl_, nullptr, cw, ch, options_.resourceDir, options_.fontPath);
        return true;
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options_.windowWidth), std::max(1, options_.windowHeight), flags);
    if (!window_) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    fullscreen_ = options_.fullscreen;
    windowedW_ = std::max(1, options_.windowWidth);
    windowedH_ = std::max(1, options_.windowHeight);
    sdl_ = SDL_CreateRenderer(window_, -1,
                              SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return false;
    }
    content_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch);
    if (!content_) {
        error = std::string("no content frame: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(content_, SDL_BLENDMODE_NONE);
    // Vsync paces play only where the display runs at 60 Hz; elsewhere we wait ourselves,
    // since the virtual clock moves 1/60 s per frame whatever the display does.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    SDL_DisplayMode mode{};
    vsyncPaces_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
                  SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
    renderer_ = std::make_unique<SdlRenderer>(sdl_, content_, cw, ch, options_.resourceDir, options_.fontPath);
    input_.onToggleFullscreen = [this] { setFullscreen(!fullscreen_); };
    return true;
}

SdlPlatform::~SdlPlatform() {
    renderer_.reset();
    for (auto& p : pads_) SDL_GameControllerClose(p.second);
    if (sdl_) SDL_DestroyRenderer(sdl_);  // also frees every texture still held
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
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
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            sink.onQuit();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(e.cdevice.which, sink);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_.cancelAll(sink);
                sink.onFocusLost();
            }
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
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, options_.letterbox[0], options_.letterbox[1], options_.letterbox[2], 255);
    SDL_RenderClear(sdl_);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    WindowMapping map = mapContentToWindow(options_.scaleMode, options_.contentWidth, options_.contentHeight, ow, oh);
    SDL_FRect dst{static_cast<float>(map.offsetX), static_cast<float>(map.offsetY),
                  static_cast<float>(options_.contentWidth * map.scaleX),
                  static_cast<float>(options_.contentHeight * map.scaleY)};
    SDL_RenderCopyF(sdl_, content_, nullptr, &dst);
    SDL_RenderPresent(sdl_);
    if (vsyncPaces_) return;

    // Wait for the next 1/60 s slot; after a long stall start counting afresh rather
    // than rushing frames to catch up.
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 budget = static_cast<Uint64>(freq * kFrameBudgetMs / 1000.0);
    Uint64 now = SDL_GetPerformanceCounter();
    if (nextFrame_ == 0 || now > nextFrame_ + 6 * budget) nextFrame_ = now;
    nextFrame_ += budget;
    if (now < nextFrame_) SDL_Delay(static_cast<Uint32>(static_cast<double>(nextFrame_ - now) * 1000.0 / static_cast<double>(freq)));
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
        memory->close = [](SDL_RWops* rw) -> int { SDL_FreeRW(rw); return 0; };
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
