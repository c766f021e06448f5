#pragma once
// Reads a rendered frame back from its PNG file, for tests that look at what the
// player sees, and writes a half-size copy for the docs' contact sheet.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace tarvik::test {

struct Rgb {
    int r, g, b;
};

class PngPixels {
public:
    explicit PngPixels(const std::filesystem::path& file) {
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        if (!raw) throw std::runtime_error("cannot read " + file.string() + ": " + IMG_GetError());
        surface_.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
        SDL_FreeSurface(raw);
        if (!surface_) throw std::runtime_error("cannot convert " + file.string());
    }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
    }
    /// Writes a copy scaled to half the size (linear filtering).
    void saveHalf(const std::filesystem::path& to) const {
        std::filesystem::create_directories(to.parent_path());
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, width() / 2, height() / 2, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect src{0, 0, width(), height()}, dst{0, 0, width() / 2, height() / 2};
        SDL_SoftStretchLinear(surface_.get(), &src, half, &dst);
        IMG_SavePNG(half, to.string().c_str());
        SDL_FreeSurface(half);
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

} // namespace tarvik::test
