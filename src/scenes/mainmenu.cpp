// The main menu: a new game, the saved game, options, about and the maker's board, over
// a sky that drifts slowly to the left. Opens the bottom banner when the device is
// online and no banner is open yet.
#include <memory>

#include "core/button.h"
#include "core/director.h"
#include "core/focus_ring.h"
#include "core/functions.h"
#include "core/online_probe.h"
#include "core/scene.h"
#include "core/screen.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "scenes/aboard.h"
#include "scenes/banners.h"

namespace tarvik {
namespace {

constexpr double kSkyWidth = 2721;  // the sky band's own size, not scaled by the profile
constexpr double kSkyHeight = 640;

class MainMenu : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void build(const engine::GroupPtr& root) override {
        auto& s = app.settings;
        auto skyLayer = addLayer(app, *root, "sky");
        auto menuLayer = addLayer(app, *root, "menu");

        auto picture = app.functions.newScreenPicture(menuLayer.get(), s.getImgPathTotal() + "menu/menu.png");
        auto captions = app.functions.newScreenPicture(menuLayer.get(), s.getImgPath() + "menu/menutext.png");

        addButton(*menuLayer, "newgame", 700, 70, false, [this] {
            app.settings.store.resetGame();
            tap();
            app.director.changeScene(scene::kIntro);
        });
        auto cont = addButton(*menuLayer, "continue", 710, 195, true, [this] {
            tap();
            app.director.changeScene(scene::kBar);
        });
        cont->setDisabled(s.store.game.start <= 0);
        addButton(*menuLayer, "options", 700, 320, true, [this] {
            tap();
            app.director.changeScene(scene::kOptions);
        });
        addButton(*menuLayer, "about", 660, 450, false, [this] {
            tap();
            app.director.changeScene(scene::kAbout);
        });
        addButton(*menuLayer, "board", 710, 573, true, [this] { openBoard(); });
        // A returning player's keys start on the saved game.
        if (!cont->isDisabled.value_or(false)) app.focus.focusOn(cont.get());
        addSky(*skyLayer);

        // The check blocks on the network: it runs here, under the loading overlay, and
        // only when no banner is open.
        auto& banner = app.banners->bottomBanner;
        if (!banner.isShowBanner && app.online.isOnline()) banner.show();
        skyTick_ = app.engine.clock.addFrameListener([this] { moveSky(); });
    }

    void unloadMe() override {
        app.engine.clock.removeFrameListener(skyTick_);
        skyTick_ = 0;
        sky1_.reset();
        sky2_.reset();
    }

private:
    ButtonPtr addButton(engine::Group& layer, const char* name, double x, double y, bool withDisabledLook, std::function<void()> onClick) {
        auto& s = app.settings;
        auto b = addMenuButton(app, layer,
                               {.x = x / s.profile.wQ,
                                .y = y / s.profile.hQ,
                                .name = name,
                                .disabled = withDisabledLook ? "media/menu/total/button_disabled.png" : ""},
                               std::move(onClick));
        app.focus.add(b);
        return b;
    }

    void tap() { app.functions.playSound(app.functions.tapSound); }

    void openBoard() {
        tap();
        if (app.online.isOnline()) {
            Aboard::create(app)->show();
        } else {
            app.engine.alerts().show("Tarvik", "Connect to Internet.", {"OK"});
        }
    }

    // Two copies of the sky side by side: moveSky() scrolls them as one endless band.
    void addSky(engine::Group& layer) {
        auto& d = app.engine.display();
        sky1_ = d.newImageRect(&layer, "media/menu/total/skybg.jpg", kSkyWidth, kSkyHeight);
        sky2_ = d.newImageRect(&layer, "media/menu/total/skybg.jpg", kSkyWidth, kSkyHeight);
        for (auto& sky : {sky1_, sky2_}) {
            sky->anchorX = 0;
            sky->anchorY = 0;
        }
        sky1_->name = "sky1";
        sky2_->name = "sky2";
        sky2_->x = kSkyWidth;
    }

    // One pixel a frame; a copy that has left the screen on the left goes to the right
    // edge of the other, so the two copies make an endless band.
    void moveSky() {
        if (!sky1_ || !sky2_) return;
        sky1_->x -= 1;
        sky2_->x -= 1;
        if (sky1_->x <= -kSkyWidth) sky1_->x = sky2_->x + sky2_->width();
        if (sky2_->x <= -kSkyWidth) sky2_->x = sky1_->x + sky1_->width();
    }

    engine::ImagePtr sky1_, sky2_;
    engine::Clock::Id skyTick_ = 0;
};

} // namespace

std::unique_ptr<Scene> newMainMenuScene(AppContext& app) { return std::make_unique<MainMenu>(app, scene::kMainMenu); }

} // namespace tarvik
