#pragma once
// Frames that screen tests write for the docs: a contact sheet of them, and the pictures
// on the stage whose files could not be loaded.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"

namespace tarvik::test {

/// Paths of the shown pictures under `node` that could not be loaded.
inline std::vector<std::string> missingPictures(const engine::ObjectPtr& node) {
    std::vector<std::string> out;
    if (!node || node->isRemoved() || !node->isVisible) return out;
    if (auto img = std::dynamic_pointer_cast<engine::Image>(node); img && !img->texture()) out.push_back(img->path());
    if (auto g = std::dynamic_pointer_cast<engine::Group>(node))
        for (const auto& c : g->children())
            for (auto& p : missingPictures(c)) out.push_back(p);
    return out;
}

/// A sheet's cells: each frame is scaled to fit its cell less `margin` on every side.
struct SheetLayout {
    int cellWidth = 240, cellHeight = 164;
    int margin = 3;
    Uint8 red = 43, green = 36, blue = 32;  ///< the background
};

/// Lays the frames out in rows of `columns` and writes the sheet as JPEG.
inline void contactSheet(const std::vector<std::filesystem::path>& shots, int columns, const std::filesystem::path& out,
                         const SheetLayout& layout = {}) {
    const int cellW = layout.cellWidth, cellH = layout.cellHeight, m = layout.margin;
    const int rows = static_cast<int>((shots.size() + columns - 1) / columns);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(sheet);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, layout.red, layout.green, layout.blue));
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SDL_Surface* shot = IMG_Load(shots[i].string().c_str());
        ASSERT_TRUE(shot) << shots[i];
        const double k = std::min((cellW - 2.0 * m) / shot->w, (cellH - 2.0 * m) / shot->h);
        SDL_Rect dst{static_cast<int>(i % columns) * cellW + m, static_cast<int>(i / columns) * cellH + m, static_cast<int>(shot->w * k),
                     static_cast<int>(shot->h * k)};
        SDL_BlitScaled(shot, nullptr, sheet, &dst);
        SDL_FreeSurface(shot);
    }
    EXPECT_EQ(IMG_SaveJPG(sheet, out.string().c_str(), 85), 0) << IMG_GetError();
    SDL_FreeSurface(sheet);
}

} // namespace tarvik::test
