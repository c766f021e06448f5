// The about screen: one picture that holds everything, and a back button.
#include <memory>

#include "core/corner_button.h"
#include "core/director.h"
#include "core/focus_ring.h"
#include "core/functions.h"
#include "core/scene.h"
#include "core/screen.h"
#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {
namespace {

class About : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void build(const engine::GroupPtr& root) override {
        auto& d = app.engine.display();
        auto& s = app.settings;
        // The same picture on every platform.
        auto picture = app.functions.newScreenPicture(root.get(), "media/menu/total/about.jpg");
        auto caption = d.newImage(root.get(), "media/menu/" + s.store.game.lng + "/backtext.png");
        caption->anchorX = 0;
        caption->anchorY = 0;
        caption->name = "backtext";

        auto back = addMenuButton(app, *root, {.x = 75 / s.profile.wQ, .y = 52, .name = "back"}, [this] {
            app.functions.playSound(app.functions.tapSound);
            app.director.changeScene(scene::kMainMenu);
        });
        placeCornerButton(s, *back, caption.get());  // at (75 / wQ, 52), kept inside the screen
        app.focus.addBack(back);
    }
};

} // namespace

std::unique_ptr<Scene> newAboutScene(AppContext& app) { return std::make_unique<About>(app, scene::kAbout); }

} // namespace tarvik
