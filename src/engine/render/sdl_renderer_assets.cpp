// Images and text of the SDL renderer: pictures by path, cached while anyone holds
// them; bold text through SDL_ttf with one font per size.
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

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
    // Pictures without an alpha channel (JPEGs) are drawn without blending when fully
    // opaque; every picture is converted to the renderer's own 32-bit layout, since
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
