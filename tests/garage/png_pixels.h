#pragma once
// Reads a rendered frame back from its PNG file, for tests that look at what the
// player sees; writes half-size copies and a contact sheet for the docs; lists the
// pictures of a scene whose files could not be loaded.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"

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
    /// Writes a copy scaled to half the size (linear filtering), with 6 bits a colour
    /// channel: the film grain of the art makes full-depth PNGs large for the docs.
    void saveHalf(const std::filesystem::path& to) const {
        std::filesystem::create_directories(to.parent_path());
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, width() / 2, height() / 2, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect src{0, 0, width(), height()}, dst{0, 0, width() / 2, height() / 2};
        SDL_SoftStretchLinear(surface_.get(), &src, half, &dst);
        for (int y = 0; y < half->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(half->pixels) + y * half->pitch);
            for (int x = 0; x < half->w; ++x) row[x] = (row[x] & 0xfffcfcfcu) | 0xff000000u;
        }
        IMG_SavePNG(half, to.string().c_str());
        SDL_FreeSurface(half);
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

/// Lays frames out in a grid, each scaled to fit 320 x 220, and writes it as JPEG.
inline bool contactSheet(const std::vector<std::filesystem::path>& frames, int columns, const std::filesystem::path& out) {
    const int cellW = 320, cellH = 220, rows = static_cast<int>((frames.size() + columns - 1) / columns);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 43, 36, 32));
    for (size_t i = 0; i < frames.size(); ++i) {
        SDL_Surface* shot = IMG_Load(frames[i].string().c_str());
        if (!shot) continue;
        const double k = std::min(double(cellW - 8) / shot->w, double(cellH - 8) / shot->h);
        SDL_Rect src{0, 0, shot->w, shot->h};
        SDL_Rect dst{static_cast<int>(i % columns) * cellW + 4, static_cast<int>(i / columns) * cellH + 4, static_cast<int>(shot->w * k),
                     static_cast<int>(shot->h * k)};
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_SoftStretchLinear(conv, &src, sheet, &dst);
        SDL_FreeSurface(conv);
        SDL_FreeSurface(shot);
    }
    const bool ok = IMG_SaveJPG(sheet, out.string().c_str(), 85) == 0;
    SDL_FreeSurface(sheet);
    return ok;
}

/// Paths of the pictures under `root` whose files could not be loaded, leaving out
/// those whose path starts with `except` (pictures another part of the game owns).
inline std::vector<std::string> missingPictures(const engine::ObjectPtr& root, const std::string& except = {}) {
    std::vector<std::string> missing;
    std::function<void(const engine::ObjectPtr&)> walk = [&](const engine::ObjectPtr& o) {
        if (!o || o->isRemoved()) return;
        if (auto img = std::dynamic_pointer_cast<engine::Image>(o);
            img && !img->texture() && (except.empty() || !img->path().starts_with(except)))
            missing.push_back(img->path());
        if (auto g = std::dynamic_pointer_cast<engine::Group>(o))
            for (auto& c : g->children()) walk(c);
    };
    walk(root);
    return missing;
}

} // namespace tarvik::test
