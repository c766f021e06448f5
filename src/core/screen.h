#pragma once
// How a menu screen opens: the menu music, the loading overlay over the whole screen
// while the screen is built, the screen's root; and the menus' buttons (back and the rest).
#include <functional>
#include <string>

#include "core/button.h"
#include "core/loader.h"
#include "core/scene.h"
#include "core/scene_names.h"
#include "engine/display/group.h"

namespace tarvik {

struct AppContext;

enum class ScreenMusic {
    Menu,  ///< the menu music goes on (it goes on playing if it already does)
    Keep,  ///< whatever plays goes on
};

struct ScreenOpening {
    engine::GroupPtr root;     ///< the scene's root, named after the scene
    LoadingOverlayPtr loader;  ///< covers the screen until the screen is ready
};

/// Starts the music, covers the screen and makes the root, named as the scene, in this order.
ScreenOpening openScreen(AppContext& app, SceneName scene, ScreenMusic music = ScreenMusic::Menu);

/// A named group at the front of `parent`: a layer of the screen.
engine::GroupPtr addLayer(AppContext& app, engine::Group& parent, const std::string& name);

/// Takes the overlay away after the half second every screen gives itself to build,
/// then calls `then` (if any): what the screen shows once it is uncovered.
void uncoverSoon(AppContext& app, const LoadingOverlayPtr& loader, std::function<void()> then = nullptr);

struct MenuButtonDef {
    double x = 0, y = 0;  ///< content pixels, already divided by the profile
    std::string name;
    std::string image = "media/menu/total/button.png";
    std::string over = "media/menu/total/button_over.png";
    std::string disabled;  ///< the disabled look, none when empty
};

/// A button in `parent` that calls `onRelease` when a touch is released on it.
ButtonPtr addMenuButton(AppContext& app, engine::Group& parent, const MenuButtonDef& def, std::function<void()> onRelease);

/// A menu screen (the main menu, the options, about, the garage) opens, builds what it
/// shows into its root and is uncovered after its half second, always in that order; a
/// screen says only what it shows.
class MenuScreen : public Scene {
public:
    /// `name` is the scene's registered name, given by its builder (screens inherit this).
    MenuScreen(AppContext& context, SceneName name) : Scene(context), name_(name) {}

    engine::GroupPtr create() final {
        auto [root, loader] = openScreen(app, name_);
        build(root);
        uncoverSoon(app, loader);
        return root;
    }

protected:
    /// Fills the screen's root (named as the scene) while the overlay covers it.
    virtual void build(const engine::GroupPtr& root) = 0;

private:
    SceneName name_;
};

} // namespace tarvik
