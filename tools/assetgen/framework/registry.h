// The list of generators. Every source file under groups/ registers its own
// generators with a static `Register` object, so engineers add files without
// touching a shared list:
//
//   namespace {
//   const assetgen::Register kSky{"menus", "sky band", [](assetgen::Context& ctx) {
//     assetgen::Canvas c(2721, 640);
//     ...
//     ctx.jpg(c, "menu/total/skybg.jpg");
//   }};
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

class Context;

using GenerateFn = std::function<void(Context&)>;

struct Generator {
  std::string group;  ///< scene, track or vehicle group; what `--only` selects
  std::string name;   ///< unique within the group; also seeds the generator's randomness
  GenerateFn run;
};

/// All registered generators, sorted by group and name, so that the order of
/// static initialisation never changes the output.
std::vector<Generator> registeredGenerators();

/// Registers a generator at static-initialisation time.
struct Register {
  Register(std::string group, std::string name, GenerateFn fn);
};

}  // namespace assetgen
