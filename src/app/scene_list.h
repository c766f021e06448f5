#pragma once
// The game's scenes, read into the registry at start-up.
#include <span>

#include "core/scene.h"

namespace tarvik {

/// Every scene of the game, one entry each (src/app/scene_list.cpp).
std::span<const SceneEntry> sceneList();

} // namespace tarvik
