// Prints the time to draw one full-screen frame with the headless twin (software
// renderer): a race-like scene of a background, scenery pictures, rotated sprites,
// polygons and text, without and with a full-screen flashlight mask, at the two content
// sizes the display profiles use most. Pictures are made on the spot.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/display/display.h"
#include "engine/platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// Calls paint(x, y, w, h) once per pixel and stores the result as ARGB, so a paint function must
// return alpha in the top byte.
void writePng(const std::string& file, int w, int h, Uint32 (*paint)(int, int, int, int)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Rows are stepped by pitch, which is in bytes and may exceed w * 4; hence the byte pointer
    // before the cast to Uint32.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = paint(x, y, w, h);
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

// Each channel must stay below 256 or it spills into its neighbour when shifted: at 1704 x 640 red
// ends at 219 and green at 149.
Uint32 sky(int x, int y, int w, int h) {
    const Uint32 r = 120 + 100 * y / h, g = 90 + 60 * x / w, b = 60;
    return 0xFF000000u | r << 16 | g << 8 | b;
}
// An opaque ellipse touching the picture's edges, with fully transparent corners.
Uint32 rock(int x, int y, int w, int h) {
    const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
    return dx * dx + dy * dy < 1 ? 0xFF6B5A40u : 0x00000000u;
}
// Brightness falls linearly from the centre to black at half the width: 128 pixels out in a 512
// picture, d is 0.5 and v is 127. Alpha stays full throughout.
Uint32 light(int x, int y, int w, int h) {
    const double d = std::hypot(x - w / 2.0, y - h / 2.0) / (w / 2.0);
    const Uint32 v = d >= 1 ? 0 : static_cast<Uint32>(255 * (1 - d));
    return 0xFF000000u | v << 16 | v << 8 | v;
}

// Returns mean wall time per frame, not CPU time; frames must be at least 1 because it divides the
// total. The platform is declared before the display that uses its renderer, so it is destroyed
// after it.
double frameMs(int w, int h, bool masked, const std::string& dir, int frames) {
    engine::PlatformOptions o;
    o.headless = true;
    o.contentWidth = w;
    o.contentHeight = h;
    o.resourceDir = dir;
    std::string error;
    auto platform = engine::makeSdlPlatform(o, error);
    if (!platform) {
        std::fprintf(stderr, "render_frame: %s\n", error.c_str());
        std::exit(1);
    }
    engine::Display display(platform->renderer());
    auto world = display.newGroup(&display.stage());
    // Wider than the screen because the world slides left by up to 199: at w = 800 the sky is 1200
    // wide and still reaches past the right edge.
    auto bg = display.newImageRect(world.get(), "sky.png", w * 1.5, h);
    bg->anchorX = bg->anchorY = 0;
    for (int i = 0; i < 40; ++i) {
        auto r = display.newImage(world.get(), "rock.png");
        // Fixed multipliers scatter the rocks identically in every run; at w = 800 the tenth lands
        // at 873 % 800 = 73.
        r->x = (i * 97) % w;
        r->y = h * 0.55 + (i * 37) % (h / 3);
        r->rotation = i * 13;
        r->xScale = r->yScale = 0.5 + (i % 5) * 0.25;
    }
    for (int i = 0; i < 12; ++i) {
        auto poly = display.newRect(world.get(), 60 + i * w / 12.0, h - 40, w / 14.0, 60);
        poly->rotation = (i % 3 - 1) * 8;
        poly->fill = {0.3, 0.25, 0.2, 1};
        poly->strokeColor = {0.1, 0.1, 0.1, 1};
        poly->strokeWidth = 2;
    }
    // Both texts hang on the stage, not the world, so they neither slide nor belong to the masked
    // group.
    display.newText(&display.stage(), "00:59", w - 80, 30, {28, {1, 1, 1, 1}});
    display.newText(&display.stage(), "Дорога на восток", w / 2.0, 30, {24, {1, 1, 0.8, 1}});
    if (masked) {
        world->setMask(display.loadTexture("light.png"));
        world->maskX = w / 2.0;
        world->maskY = h / 2.0;
        // 512 is the side of light.png: at w = 800 the scale is 1.875, making the mask 960 wide.
        world->maskScaleX = w / 512.0 * 1.2;
        world->maskScaleY = h / 512.0 * 1.2;
    }
    for (int i = 0; i < 5; ++i) {  // warm-up: textures and the mask's coverage
        platform->beginFrame();
        display.render();
    }
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        world->x = -(i % 200);
        platform->beginFrame();
        display.render();
        platform->present();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
}

} // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number; the floor of 1 keeps the division in frameMs valid.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::string dir = (std::filesystem::temp_directory_path() / "tarvik-render-frame").string();
    std::filesystem::create_directories(dir);
    writePng(dir + "/sky.png", 1704, 640, sky);
    writePng(dir + "/rock.png", 96, 64, rock);
    writePng(dir + "/light.png", 512, 512, light);
    std::printf("headless software frame, %d frames each (ms per frame)\n", frames);
    for (auto [w, h] : {std::pair{800, 480}, std::pair{1136, 640}}) {
        std::printf("  %4d x %3d  plain %6.2f   with full-screen mask %6.2f\n", w, h, frameMs(w, h, false, dir, frames),
                    frameMs(w, h, true, dir, frames));
    }
    std::filesystem::remove_all(dir);
    return 0;
}
