#pragma once
// A screen of the game. The director constructs the scene object on a switch, calls
// create() (the scene's "new"), and destroys it after unloadMe() and the removal of its
// display tree, so every visit starts from the initial values of its members.
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/app_context.h"
#include "core/liveness.h"
#include "core/scene_names.h"
#include "engine/display/group.h"
#include "engine/non_copyable.h"

namespace tarvik {

// One object per visit, owned by the director: never copied.
class Scene : engine::NonCopyable {
public:
    explicit Scene(AppContext& context) : app(context) {}
    virtual ~Scene() = default;

    /// Builds the scene's display tree into a fresh root and starts its music, timers
    /// and listeners.
    virtual engine::GroupPtr create() = 0;
    /// Releases what the removal of the display tree does not: listeners, music, timers.
    virtual void unloadMe() {}

    /// For callbacks that may run after the scene is gone: dead once the scene is destroyed
    /// or has ended its liveness (see core/liveness.h).
    AliveToken aliveToken() const { return liveness_.token(); }

protected:
    /// Makes every token dead now, e.g. in unloadMe() so that pending timers find no scene.
    void endLiveness() { liveness_.end(); }

    AppContext& app;

private:
    Liveness liveness_;
};

using SceneFactory = std::function<std::unique_ptr<Scene>(AppContext&)>;

/// One line of the game's scene list (src/app/scene_list.cpp): a name and the builder
/// that the scene's own file defines.
struct SceneEntry {
    SceneName name;
    std::unique_ptr<Scene> (*build)(AppContext& app);
};

/// Puts the game's scenes into the registry; the application does it at start-up. A
/// scene added before under the same name (a test's stand-in) is kept.
void addScenes(std::span<const SceneEntry> scenes);

/// Adds a scene by name, or replaces the one of that name: tests and benchmarks add
/// their own scenes and stand-ins this way. The game's scenes are in its scene list.
struct SceneRegistration {
    SceneRegistration(const std::string& name, SceneFactory factory);
};

/// The factory registered for `name`, or nullptr.
const SceneFactory* findScene(const std::string& name);

} // namespace tarvik
