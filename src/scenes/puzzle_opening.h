#pragma once
// How a quest puzzle opens: the push and miss sounds its touches play, the game music,
// the loading cover and the puzzle's root group.
#include <string>

#include "core/loader.h"
#include "engine/audio/audio.h"
#include "engine/display/group.h"

namespace tarvik {

struct AppContext;

struct PuzzleOpening {
    engine::SoundPtr push, miss;
    LoadingOverlayPtr loader;
    engine::GroupPtr root;  ///< named `name`
};

PuzzleOpening openPuzzle(AppContext& app, const std::string& name);

} // namespace tarvik
