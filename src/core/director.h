#pragma once
// Keeps exactly one scene alive. changeScene tears the old scene down completely (its
// unloadMe, then its display tree, last child first, then the object) before the new
// one is built. Asked for inside an event handler, the switch runs as soon as that
// handler returns, so no handler outlives its own scene.
#include <memory>
#include <string>

#include "core/scene.h"
#include "engine/display/group.h"

namespace tarvik {

class Director {
public:
    explicit Director(AppContext& app);

    /// Replaces the current scene by the scene `name`; switching to the current scene
    /// rebuilds it. Returns false (and keeps the current scene) for an unknown name.
    bool changeScene(const std::string& name);
    bool changeScene(SceneName name) { return changeScene(std::string(name.text)); }
    const std::string& currentName() const { return currentName_; }
    Scene* currentScene() const { return current_.get(); }

    engine::GroupPtr directorView;  ///< holds the current scene's root
    engine::GroupPtr currentView;   ///< the current scene's root; null before the first switch

private:
    void switchNow(const std::string& name);
    AppContext& app_;
    std::unique_ptr<Scene> current_;
    std::string currentName_;
};

} // namespace tarvik
