/*
 * Provides two scenes that switch to each other on touch and write each step of their life to one
 * shared log. Static registrations make them known as test_a and test_b before any test body runs.
 */
#include "test_scenes.h"

#include "core/director.h"
#include "engine/engine.h"

namespace tarvik::test {

std::vector<std::string>& sceneLog() {
    // Built on first use, so it is ready whichever static initialiser or scene asks for it first.
    static std::vector<std::string> log;
    return log;
}

namespace {
class LoggedScene : public Scene {
public:
    LoggedScene(AppContext& app, std::string tag) : Scene(app), tag_(std::move(tag)) {}
    ~LoggedScene() override { sceneLog().push_back(tag_ + ":destroy"); }
    engine::GroupPtr create() override {
        sceneLog().push_back(tag_ + ":create");
        auto root = std::make_shared<engine::Group>();
        root->name = "scene_" + tag_;
        // A full-screen touch area whose release switches to the other scene and then,
        // as real scenes may, still returns from the handler.
        auto area = app.engine.display().newRect(root.get(), 400, 240, 800, 480);
        area->name = "area_" + tag_;
        // The handler captures the scene itself and reads tag_ after changeScene, so the director
        // has to keep the old scene alive until the handler has returned.
        area->onTouch = [this](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended) {
                app.director.changeScene(tag_ == "a" ? "test_b" : "test_a");
                sceneLog().push_back(tag_ + ":handler-returns");
            }
            return true;
        };
        return root;
    }
    void unloadMe() override { sceneLog().push_back(tag_ + ":unload"); }

private:
    std::string tag_;
};

const SceneRegistration regA("test_a", [](AppContext& a) { return std::make_unique<LoggedScene>(a, "a"); });
const SceneRegistration regB("test_b", [](AppContext& a) { return std::make_unique<LoggedScene>(a, "b"); });
} // namespace

} // namespace tarvik::test
