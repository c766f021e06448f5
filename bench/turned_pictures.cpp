// Turned pictures (the car's body and wheels, a crate's flying pieces) drawn by our own
// blitter against SDL's triangles, on the same race frames: the CPU time of a drawn frame
// with each, and how many pixels of the two frames differ and by how much.
// Usage: turned_pictures [--races 1,3,8,9] [--frames N] [--shots DIR]   (run from the build folder)
// --shots: the first frame of each race where the two differ, both ways, as PNGs.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <SDL2/SDL_image.h>

#include "bench_app.h"
#include "bench_stats.h"
#include "engine/platform/sdl_platform.h"

namespace {

struct Difference {
    long pixels = 0;  // pixels of the frame that differ
    int most = 0;     // the largest difference of one colour channel
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;  // the box of the pixels that differ
};

Difference compare(const SDL_Surface* a, const SDL_Surface* b) {
    Difference d;
    if (!a || !b || a->w != b->w || a->h != b->h) return {-1, -1};
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            if (ra[x] == rb[x]) continue;
            ++d.pixels;
            d.x0 = std::min(d.x0, x), d.y0 = std::min(d.y0, y), d.x1 = std::max(d.x1, x), d.y1 = std::max(d.y1, y);
            for (int shift = 0; shift < 24; shift += 8)
                d.most = std::max(d.most, std::abs(static_cast<int>((ra[x] >> shift) & 255) - static_cast<int>((rb[x] >> shift) & 255)));
        }
    }
    return d;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> races = {1, 3, 8, 9};
    int frames = 240;
    std::string shots;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames") frames = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--shots") shots = argv[++i];
        else if (arg == "--races") {
            races.clear();
            std::stringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');) races.push_back(std::atoi(n.c_str()));
        }
    }
    std::printf(
        "vehicle 1, gas held, iPhone profile (960 x 640); each frame drawn once to warm up, then with turned pictures by SDL and by "
        "ours\n");
    std::printf("%-5s %7s %16s %16s %14s %14s %12s\n", "race", "frames", "SDL med/p99 ms", "ours med/p99 ms", "frames differ",
                "pixels differ", "most by");
    for (int race : races) {
        bench::TempDocs docs("tarvik-bench-turned");
        auto app = bench::headlessGame(docs, {"--race", std::to_string(race), "--car", "1", "--items", "5:1,12:10"});
        if (!app) return 1;
        app->start();
        auto* platform = dynamic_cast<engine::SdlPlatform*>(&app->engine().platform());
        if (!platform) return 1;
        engine::SdlRenderer& renderer = platform->sdlBackend();
        app->engine().injectKey({"right", true});
        for (int f = 0; f < 40; ++f) app->frame(false);  // past the first frames' loading
        std::vector<double> times[2];
        long framesDiffer = 0, pixels = 0;
        int most = 0, drawn = 0;
        for (int f = 0; f < frames; ++f) {
            if (!app->frame(false)) break;
            SDL_Surface* frame[2] = {nullptr, nullptr};
            // Drawn once first: a picture at a size not seen before is drawn by SDL itself
            // the first time and from its pre-scaled copy the next (which SDL blends with
            // other roundings), so both compared draws find the copies made.
            app->engine().showNow();
            SDL_RenderFlush(platform->sdlRenderer());
            for (int k = 0; k < 2; ++k) {
                const int mode = (f + k) % 2;  // alternate which goes first
                renderer.setTurnedOnCpu(mode == 1);
                const double c0 = bench::cpuMs();
                app->engine().showNow();
                SDL_RenderFlush(platform->sdlRenderer());  // SDL draws what it queued now
                times[mode].push_back(bench::cpuMs() - c0);
                frame[mode] = renderer.readFrame();
            }
            const Difference d = compare(frame[0], frame[1]);
            if (d.pixels != 0 && framesDiffer == 0)
                std::fprintf(stderr, "race %d: frame %d differs first, %ld pixels in (%d, %d)-(%d, %d)\n", race, f, d.pixels, d.x0, d.y0,
                             d.x1, d.y1);
            if (d.pixels != 0 && framesDiffer == 0 && !shots.empty())
                for (int k = 0; k < 2; ++k)
                    IMG_SavePNG(frame[k], (shots + "/race" + std::to_string(race) + (k ? "-ours.png" : "-sdl.png")).c_str());
            SDL_FreeSurface(frame[0]);
            SDL_FreeSurface(frame[1]);
            ++drawn;
            framesDiffer += d.pixels != 0;
            pixels += d.pixels;
            most = std::max(most, d.most);
        }
        renderer.setTurnedOnCpu(true);
        std::printf("%-5d %7d %7.2f / %6.2f %7.2f / %6.2f %14ld %14ld %12d\n", race, drawn, bench::percentile(times[0], 0.5),
                    bench::percentile(times[0], 0.99), bench::percentile(times[1], 0.5), bench::percentile(times[1], 0.99), framesDiffer,
                    pixels, most);
        std::fflush(stdout);
    }
    return 0;
}
