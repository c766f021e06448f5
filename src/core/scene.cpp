/*
 * Maps scene names to their factories in one shared table.
 */
#include "core/scene.h"

#include <map>

namespace tarvik {

namespace {
std::map<std::string, SceneFactory>& registry() {
    // Built on first use, so registrations during static initialisation find it ready.
    static std::map<std::string, SceneFactory> scenes;
    return scenes;
}
} // namespace

void addScenes(std::span<const SceneEntry> scenes) {
    // emplace keeps an existing entry, whereas SceneRegistration overwrites it.
    for (const auto& s : scenes) registry().emplace(std::string(s.name.text), s.build);
}

SceneRegistration::SceneRegistration(const std::string& name, SceneFactory factory) { registry()[name] = std::move(factory); }

const SceneFactory* findScene(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

} // namespace tarvik
