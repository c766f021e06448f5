// Images and text of the SDL renderer: pictures by path, cached while anyone holds
// them; bold text through SDL_ttf with one font per size.
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/render/ready_picture.h"
#include "engine/render/sdl_renderer.h"

namespace engine {

namespace {

Uint8 to8(double v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

} // namespace

TexturePtr SdlRenderer::loadTexture(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = images_.find(path); it != images_.end())
        if (auto alive = it->second.lock()) return alive;
    if (failed_.count(path)) return nullptr;

    const std::string full = path.front() == '/' ? path : resourceDir_ + "/" + path;
    std::error_code ec;
    // The generator's ready twin, unless the picture file was changed after it.
    const std::string ready = full + kReadyPictureSuffix;
    if (const auto readyTime = std::filesystem::last_write_time(ready, ec); !ec) {
        const auto pictureTime = std::filesystem::last_write_time(full, ec);
        if (ec || pictureTime <= readyTime)
            if (TexturePtr tex = loadReadyPicture(path, ready)) return tex;
    }
    if (!std::filesystem::is_regular_file(full, ec)) {
        failed_.insert(path);
        std::fprintf(stderr, "tarvik: missing image %s\n", path.c_str());
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(full.c_str());
    if (!surface) {
        failed_.insert(path);
        std::fprintf(stderr, "tarvik: unreadable image %s (%s)\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // Pictures without an alpha channel (JPEGs) are drawn without blending; every picture
    // is converted to the renderer's own 32-bit layout, since
    // the software blitter is many times slower on 24-bit surfaces.
    const bool opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !SDL_HasColorKey(surface);
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(surface);
            surface = converted;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) {
        failed_.insert(path);
        std::fprintf(stderr, "tarvik: cannot draw the image %s (%s)\n", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto tex = std::make_shared<SdlTexture>(life_, t, w, h);
    tex->opaque_ = opaque;
    images_[path] = tex;
    return tex;
}

// A ready picture is read straight into the texture's own memory where the renderer
// lets us (the software renderer's streaming textures are plain surfaces), else through
// one buffer. Any fault gives nullptr, and the picture file is decoded instead.
TexturePtr SdlRenderer::loadReadyPicture(const std::string& path, const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return nullptr;
    ReadyPictureHeader head;
    std::string why;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    const bool ok = !ec && readReadyPictureHeader(f, static_cast<long>(size), head, why);
    if (!ok) {
        std::fclose(f);
        std::fprintf(stderr, "tarvik: unreadable image %s%s (%s)\n", path.c_str(), kReadyPictureSuffix,
                     ec ? ec.message().c_str() : why.c_str());
        return nullptr;
    }
    const int bw = static_cast<int>(head.boxW), bh = static_cast<int>(head.boxH);
    // The software renderer reads the texels only when the picture is first drawn at its
    // own size: scenery drawn only scaled never holds them (its copies are made from the
    // twin), and pictures a scene never shows are never read.
    const bool later = texelsOnFirstDraw_ && software_ && bw > 0 && bh > 0;
    SDL_Texture* t = bw > 0 && bh > 0 && !later ? readReadyTexels(f, head, why) : nullptr;
    // The software renderer's hiders and partial redraws ask which blocks show and which are
    // opaque; the twin's grid answers without reading the texels (a missing one is made
    // from the texels when first asked).
    std::vector<Uint8> grid;
    const bool gridRead = software_ && (t || later) && readReadyPictureGrid(f, head, grid);
    std::fclose(f);
    if (bw > 0 && bh > 0 && !t && !later) {
        std::fprintf(stderr, "tarvik: unreadable image %s%s (%s)\n", path.c_str(), kReadyPictureSuffix, why.c_str());
        return nullptr;
    }
    // A picture with nothing visible keeps its size and draws nothing.
    auto tex = std::make_shared<SdlTexture>(life_, t, static_cast<int>(head.width), static_cast<int>(head.height));
    tex->boxX_ = static_cast<int>(head.boxX);
    tex->boxY_ = static_cast<int>(head.boxY);
    tex->boxW_ = bw;
    tex->boxH_ = bh;
    tex->opaque_ = (head.flags & ReadyPictureHeader::kOpaque) != 0;
    if (gridRead) {
        static_assert(kOpaqueBlock == ReadyPictureHeader::kGridBlock);
        tex->opaqueBlocksMade_ = true;
        tex->blocksAcross_ = (tex->width() + kOpaqueBlock - 1) / kOpaqueBlock;
        tex->blocksDown_ = (tex->height() + kOpaqueBlock - 1) / kOpaqueBlock;
        tex->opaqueBlocks_ = std::move(grid);
    }
    if (software_ && (t || later)) tex->readyFile_ = file;
    if (later) {  // read like a released picture when first drawn
        tex->released_ = true;
        tex->reloads_ = -1;
    }
    images_[path] = tex;
    return tex;
}

// The box's texels of a ready picture whose header was just read, into a new texture:
// straight into the texture's own memory where the renderer lets us (the software
// renderer's streaming textures are plain surfaces), else through one buffer.
SDL_Texture* SdlRenderer::readReadyTexels(std::FILE* f, const ReadyPictureHeader& head, std::string& why) {
    const int bw = static_cast<int>(head.boxW), bh = static_cast<int>(head.boxH);
    const size_t rowBytes = static_cast<size_t>(bw) * 4;
    SDL_Texture* t = nullptr;
    bool read = true;
    if (software_) {
        t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, bw, bh);
        void* pixels = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            auto* at = static_cast<unsigned char*>(pixels);
            if (static_cast<size_t>(pitch) == rowBytes) read = std::fread(at, rowBytes * bh, 1, f) == 1;
            else
                for (int y = 0; y < bh && read; ++y) read = std::fread(at + static_cast<size_t>(y) * pitch, rowBytes, 1, f) == 1;
            SDL_UnlockTexture(t);
        } else {
            read = false;
        }
    } else {
        std::vector<Uint32> px(static_cast<size_t>(bw) * bh);
        read = std::fread(px.data(), rowBytes * bh, 1, f) == 1;
        t = read ? SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bw, bh) : nullptr;
        read = t && SDL_UpdateTexture(t, nullptr, px.data(), static_cast<int>(rowBytes)) == 0;
    }
    if (!read) {
        why = std::ferror(f) || std::feof(f) ? "cut short" : SDL_GetError();
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

TTF_Font* SdlRenderer::font(int size) {
    size = std::clamp(size, 1, 512);
    if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
    TTF_Font* f = ttfStarted_ ? TTF_OpenFont(fontPath_.c_str(), size) : nullptr;
    if (!f && !fontMissing_) {
        fontMissing_ = true;
        std::fprintf(stderr, "tarvik: missing font %s (%s)\n", fontPath_.c_str(), TTF_GetError());
    }
    fonts_[size] = f;
    return f;
}

TexturePtr SdlRenderer::renderText(const std::string& text, const TextStyle& style) {
    TTF_Font* f = font(style.fontSize);
    if (!f) return nullptr;
    if (text.empty()) return std::make_shared<SdlTexture>(life_, nullptr, 0, TTF_FontHeight(f));

    const SDL_Color fg{to8(style.color.r), to8(style.color.g), to8(style.color.b), to8(style.color.a)};
    const int wrap = std::max(0, style.wrapWidth);
    SDL_Surface* s = nullptr;
    if (wrap > 0 || text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(f, style.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_LEFT);
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), fg, static_cast<Uint32>(wrap));
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), fg);
    }
    if (!s) return std::make_shared<SdlTexture>(life_, nullptr, 0, TTF_FontHeight(f));

    // Wrapped text is a box of the wrap width, its lines aligned inside it.
    if (wrap > 0 && s->w < wrap) {
        SDL_Surface* box = SDL_CreateRGBSurfaceWithFormat(0, wrap, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (box) {
            SDL_FillRect(box, nullptr, 0);
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect at{style.align == TextAlign::Center  ? (wrap - s->w) / 2
                        : style.align == TextAlign::Right ? wrap - s->w
                                                          : 0,
                        0, s->w, s->h};
            SDL_BlitSurface(s, nullptr, box, &at);
            SDL_FreeSurface(s);
            s = box;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, s);
    const int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!t) return std::make_shared<SdlTexture>(life_, nullptr, 0, h);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(life_, t, w, h);
}

} // namespace engine
