#pragma once
// A screen of the game. The director constructs the scene object on a switch, calls
// create() (the scene's "new"), and destroys it after unloadMe() and the removal of its
// display tree, so every visit starts from the initial values of its members.
#include <functional>
#include <memory>
#include <string>

#include "core/app_context.h"
#include "engine/display/group.h"

namespace tarvik {

class Scene {
public:
    explicit Scene(AppContext& app) : app(app) {}
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Builds the scene's display tree into a fresh root and starts its music, timers
    /// and listeners.
    virtual engine::GroupPtr create() = 0;
    /// Releases what the removal of the display tree does not: listeners, music, timers.
    virtual void unloadMe() {}

protected:
    AppContext& app;
};

using SceneFactory = std::function<std::unique_ptr<Scene>(AppContext&)>;

/// Scenes register themselves by name from their own file:
///   static const SceneRegistration reg("about", [](AppContext& a) { return std::make_unique<About>(a); });
/// (the scenes library is linked whole, so these registrations are never dropped).
struct SceneRegistration {
    SceneRegistration(const std::string& name, SceneFactory factory);
};

/// The factory registered for `name`, or nullptr.
const SceneFactory* findScene(const std::string& name);

} // namespace tarvik
