// The about screen: one picture that holds everything, and a back button.
#include <memory>

#include "core/button.h"
#include "core/director.h"
#include "core/functions.h"
#include "core/loader.h"
#include "core/scene.h"
#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {
namespace {

class About : public Scene {
public:
    using Scene::Scene;

    engine::GroupPtr create() override {
        auto& eng = app.engine;
        auto& d = eng.display();
        auto& s = app.settings;
        app.functions.play_music(app.functions.gameMusic);
        auto loader = app.loader.cover();

        auto root = d.newGroup(nullptr);
        root->name = "about";
        // The same picture on every platform.
        auto picture = app.functions.newScreenPicture(root.get(), "media/menu/total/about.jpg");
        auto caption = d.newImage(root.get(), "media/menu/" + s.game.lng + "/backtext.png");
        caption->anchorX = 0;
        caption->anchorY = 0;
        caption->name = "backtext";

        auto back = newButton(eng, {.defaultImage = "media/menu/total/button.png",
                                    .over = "media/menu/total/button_over.png",
                                    .onRelease = [this](const engine::TouchEvent& e) {
                                        if (e.phase != engine::TouchPhase::Ended) return;
                                        app.functions.play_sound(app.functions.tapSound);
                                        app.director.changeScene(scene::kMainMenu);
                                    }});
        back->x = 75 / s.wQ;
        back->y = 52;  // not divided by hQ: the caption sits at the very top
        back->name = "back";
        root->insert(back);

        eng.clock.performWithDelay(500, [loader] { loader->stop(); });
        return root;
    }
};

} // namespace

std::unique_ptr<Scene> newAboutScene(AppContext& app) { return std::make_unique<About>(app); }

} // namespace tarvik
