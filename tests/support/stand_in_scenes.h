#pragma once
// Empty scenes that stand in for the game's own, so that a test sees every switch by name
// and depends on no other part of the game.
#include <initializer_list>
#include <memory>

#include "core/scene.h"
#include "engine/display/group.h"
#include "support/harness.h"

namespace tarvik::test {

class StandInScene : public Scene {
public:
    using Scene::Scene;
    engine::GroupPtr create() override { return std::make_shared<engine::Group>(); }
};

/// Puts a stand-in under each of `names` and returns `options` starting on the first.
/// Registered at run time, after every static registration: the stand-ins win over the
/// game's scenes of the same names.
inline HarnessOptions startOnStandIns(std::initializer_list<const char*> names, HarnessOptions options = {}) {
    for (const char* name : names) const SceneRegistration reg(name, [](AppContext& a) { return std::make_unique<StandInScene>(a); });
    options.scene = *names.begin();
    return options;
}

} // namespace tarvik::test
