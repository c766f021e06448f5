/*
 * Carries a menu screen through its opening: music, overlay and a fresh named root first, then the
 * layers and buttons put into that root, and last a delayed uncovering. Nothing is kept between
 * the calls, so the overlay that openScreen() returns has to be handed on to uncoverSoon(), which
 * stops it.
 */
#include "core/screen.h"

#include "core/app_context.h"
#include "core/functions.h"
#include "engine/engine.h"

namespace tarvik {

namespace {
constexpr double kBuildMs = 500;
} // namespace

ScreenOpening openScreen(AppContext& app, SceneName scene, ScreenMusic music) {
    if (music == ScreenMusic::Menu) app.functions.playMusic(app.functions.gameMusic);
    ScreenOpening screen;
    screen.loader = app.loader.cover();
    screen.root = app.engine.display().newGroup(nullptr);
    screen.root->name = scene.text;
    return screen;
}

engine::GroupPtr addLayer(AppContext& app, engine::Group& parent, const std::string& name) {
    auto layer = app.engine.display().newGroup(&parent);
    layer->name = name;
    return layer;
}

void uncoverSoon(AppContext& app, const LoadingOverlayPtr& loader, std::function<void()> then) {
    // The timer shares ownership of the overlay, so the caller may drop its handle. It is not
    // cancelled with the scene: a `then` that touches the scene should check an alive token.
    app.engine.clock.performWithDelay(kBuildMs, [loader, then = std::move(then)] {
        loader->stop();
        if (then) then();
    });
}

ButtonPtr addMenuButton(AppContext& app, engine::Group& parent, const MenuButtonDef& def, std::function<void()> onRelease) {
    ButtonOptions o;
    o.defaultImage = def.image;
    o.over = def.over;
    o.disabled = def.disabled;
    o.onRelease = [onRelease = std::move(onRelease)](const engine::TouchEvent& e) {
        // Called unchecked, so an empty `onRelease` would throw here.
        if (e.phase == engine::TouchPhase::Ended) onRelease();
    };
    auto button = newButton(app.engine, o);
    button->x = def.x;
    button->y = def.y;
    button->name = def.name;
    parent.insert(button);
    return button;
}

} // namespace tarvik
