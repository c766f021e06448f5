#pragma once
// Small scenes drawn by the headless platform (the software renderer) into a frame whose
// pixels the tests read back. Test pictures are made on the spot in a temporary folder
// that serves as the resource folder.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/display.h"
#include "engine/platform/platform.h"

namespace engine::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};
inline std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

/// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-render-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Writes a w × h PNG whose pixel (x, y) is paint(x, y) as 0xAARRGGBB.
inline void writePng(const std::filesystem::path& file, int w, int h, const std::function<Uint32(int, int)>& paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = paint(x, y);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

constexpr Uint32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

/// A headless platform with a display tree, drawing into a content-sized frame.
class HeadlessScene {
public:
    explicit HeadlessScene(int w = 200, int h = 100, ScaleMode mode = ScaleMode::Stretch) {
        PlatformOptions o;
        o.headless = true;
        o.contentWidth = w;
        o.contentHeight = h;
        o.scaleMode = mode;
        o.resourceDir = dir.path().string();
        std::string error;
        platform = makeSdlPlatform(o, error);
        EXPECT_NE(platform, nullptr) << error;
        if (platform) display = std::make_unique<Display>(platform->renderer());
    }
    ~HeadlessScene() {
        if (frame_) SDL_FreeSurface(frame_);
    }

    /// Draws the tree and reads the frame back through a screenshot.
    void draw() {
        platform->beginFrame();
        display->render();
        const std::string shot = (dir.path() / "frame.png").string();
        ASSERT_TRUE(platform->saveScreenshot(shot));
        platform->present();
        if (frame_) SDL_FreeSurface(frame_);
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        ASSERT_NE(loaded, nullptr);
        frame_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(frame_, nullptr);
    }
    Rgb at(int x, int y) const {
        const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame_->pixels) + y * frame_->pitch)[x];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
    const SDL_Surface* frame() const { return frame_; }
    std::string picture(const std::string& name, int w, int h, const std::function<Uint32(int, int)>& paint) {
        writePng(dir.path() / name, w, h, paint);
        return name;
    }

    TempDir dir;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Display> display;

private:
    SDL_Surface* frame_ = nullptr;
};

/// Channels match within a small tolerance (blending rounds).
inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

} // namespace engine::test
