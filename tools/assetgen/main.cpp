// assetgen: draws every image and synthesises every sound of Tarvik into a
// media folder. Usage:
//   assetgen --out <media dir> [--data <data dir>] [--only group[,group...]] [--list] [--verbose]
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/context.h"
#include "framework/registry.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: assetgen --out <media dir> [--data <data dir>] [--only group[,group...]] "
               "[--list] [--verbose]\n");
}

// Empty pieces are dropped and repeats collapse, so "a,,b,a" gives {a, b}, and an empty text gives
// an empty set.
std::set<std::string> splitGroups(const std::string& text) {
  std::set<std::string> out;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) {
    if (!part.empty()) out.insert(part);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, data;
  std::set<std::string> only;
  bool list = false, verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it. The next argument is
    // taken as it stands, even if it begins with dashes: "--out --list" sets out to "--list". With
    // nothing left it ends the process with status 2, since a lambda cannot return from main.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--out") out = value();
    else if (a == "--data") data = value();
    else if (a == "--only") {
      auto g = splitGroups(value());
      // Repeated --only options add up: "--only a,b --only c" selects three groups. A set that
      // stays empty means no filter in the run loop below.
      only.insert(g.begin(), g.end());
    } else if (a == "--list") list = true;
    else if (a == "--verbose" || a == "-v") verbose = true;
    else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "assetgen: unknown argument %s\n", a.c_str());
      usage();
      return 2;
    }
  }

  std::vector<assetgen::Generator> gens;
  try {
    gens = assetgen::registeredGenerators();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  // Handled before the --out check, so listing works without an output folder.
  if (list) {
    for (const auto& g : gens) std::printf("%s/%s\n", g.group.c_str(), g.name.c_str());
    return 0;
  }
  if (out.empty()) {
    std::fprintf(stderr, "assetgen: --out is required\n");
    usage();
    return 2;
  }
  // Group names are checked before any generator runs, so a mistyped one ends with status 2
  // instead of matching nothing and looking like success.
  std::set<std::string> known;
  for (const auto& g : gens) known.insert(g.group);
  for (const auto& g : only) {
    if (!known.count(g)) {
      std::fprintf(stderr, "assetgen: no group named '%s' (see --list)\n", g.c_str());
      return 2;
    }
  }

  // SDL_image encodes the JPEG files; no window or video is needed for that.
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "assetgen: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);

  assetgen::Context ctx(out, data);
  int failures = 0;
  // A steady clock keeps the timings right if the system time changes during the run.
  auto t0 = std::chrono::steady_clock::now();
  for (const auto& g : gens) {
    if (!only.empty() && !only.count(g.group)) continue;
    ctx.begin(g);
    auto s = std::chrono::steady_clock::now();
    try {
      g.run(ctx);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: %s/%s failed: %s\n", g.group.c_str(), g.name.c_str(), e.what());
      ++failures;
      continue;
    }
    if (verbose) {
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s).count();
      std::printf("  %-10s %-28s %8.1f ms\n", g.group.c_str(), g.name.c_str(), ms);
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto& st = ctx.stats();
  // Megabytes here are decimal: 2,500,000 bytes print as 2.5 MB.
  std::printf("assetgen: %zu files (%d written, %d unchanged, %.1f MB) in %.2f s\n", ctx.files().size(), st.written, st.unchanged, static_cast<double>(st.bytes) / 1e6, secs);
  IMG_Quit();
  SDL_Quit();
  // The count is reduced to 0 or 1 because POSIX systems keep only the low eight bits of an exit
  // status, where 256 failures would read as 0. Status 2 is kept for bad arguments.
  return failures ? 1 : 0;
}
