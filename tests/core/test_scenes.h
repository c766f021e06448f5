#pragma once
// Two small scenes for the spine's tests; each notes its life in a shared log.
#include <string>
#include <vector>

#include "core/scene.h"

namespace tarvik::test {

/// What the test scenes did, in order ("a:create", "a:unload", "a:destroy", ...).
std::vector<std::string>& sceneLog();

} // namespace tarvik::test
