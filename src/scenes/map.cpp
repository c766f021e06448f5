// The map: the wasteland around the bar inside the frame of a hand-held PDA, one marker
// per race. Releasing an unlocked marker starts its race; markers of races not yet
// unlocked are disabled. The PDA's own button goes back to the bar.
#include <memory>
#include <string>

#include "core/director.h"
#include "core/focus_ring.h"
#include "core/functions.h"
#include "core/scene.h"
#include "core/screen.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "scenes/map_markers.h"

namespace tarvik {
namespace {

constexpr double kLeaveDelayMs = 100;  // the red lamp shows before the bar is built

class Map : public Scene {
public:
    using Scene::Scene;

    engine::GroupPtr create() override {
        auto& d = app.engine.display();
        const auto& s = app.settings;
        auto [root, loader] = openScreen(app, scene::kMap);

        // The overlay goes into the scene between the map and the PDA, so the PDA's
        // frame and its red lamp stay in sight while the map is covered.
        auto mapLayer = addLayer(app, *root, "mapLayer");
        root->insert(loader->group());
        auto pdaLayer = addLayer(app, *root, "pdaLayer");

        auto frame = app.functions.newScreenPicture(pdaLayer.get(), s.getImgPathTotal() + "menu/mapfront.png");
        frame->name = "mapFront";

        auto backButton = addMenuButton(app, *pdaLayer,
                                        {.x = 903 / s.profile.wQ,
                                         .y = 310 / s.profile.hQ,
                                         .name = "mapBack",
                                         .image = "media/menu/total/buttonpda.png",
                                         .over = "media/menu/total/buttonpda_over.png"},
                                        [this] { goBack(); });

        green_ = d.newImage(pdaLayer.get(), "media/menu/total/indicatorgreenpda.png");
        red_ = d.newImage(pdaLayer.get(), "media/menu/total/indicatorredpda.png");
        for (auto& lamp : {green_, red_}) {
            lamp->x = 903 / s.profile.wQ;
            lamp->y = 450 / s.profile.hQ;
        }
        green_->name = "lampGreen";
        red_->name = "lampRed";
        green_->isVisible = false;

        auto map = app.functions.newScreenPicture(mapLayer.get(), s.getImgPathTotal() + "menu/map.jpg");
        map->name = "mapImage";

        // A marker for each race of the table, numbered from 1.
        const MarkerSpots& spots = markerSpotsFor(s.profile.device);
        const int races = static_cast<int>(spots.size());
        for (int race = 1; race <= races; ++race) {
            const bool city = race == races;  // the last race has a marker of its own
            const std::string base = std::string("media/menu/total/") + (city ? "gorvalebtn" : "levelbtn");
            auto marker = addMenuButton(app, *mapLayer,
                                        {.x = spots[race - 1].x,
                                         .y = spots[race - 1].y,
                                         .name = "mapMarker" + std::to_string(race),
                                         .image = base + ".png",
                                         .over = base + "_over.png",
                                         .disabled = base + "_disabled.png"},
                                        [this, race] { startRace(race); });
            marker->setDisabled(s.store.game.unlockrace < race);
            app.focus.add(marker);  // locked markers are passed over
            if (race == s.store.game.unlockrace) app.focus.focusOn(marker.get());  // the newest race first
        }
        app.focus.addBack(backButton);

        // Timers outlive the scene: reach the lamps only through weak handles.
        std::weak_ptr<engine::Image> green = green_, red = red_;
        uncoverSoon(app, loader, [green, red] {
            if (auto r = red.lock(); !engine::notExist(r)) r->isVisible = false;
            if (auto g = green.lock(); !engine::notExist(g)) g->isVisible = true;
        });
        return root;
    }

    void unloadMe() override {
        cancelBack();
        green_.reset();
        red_.reset();
    }

private:
    void tap() { app.functions.playSound(app.functions.tapSound); }

    void startRace(int race) {
        cancelBack();  // the race chosen after the back button wins; the bar never follows
        tap();
        app.settings.currentRace = race;
        app.director.changeScene(scene::kPlay);
    }

    void goBack() {
        if (backTimer_ != 0) return;  // already on the way back
        tap();
        green_->isVisible = false;
        red_->isVisible = true;
        Director& director = app.director;
        backTimer_ = app.engine.clock.performWithDelay(kLeaveDelayMs, [this, &director] {
            backTimer_ = 0;
            director.changeScene(scene::kBar);
        });
    }

    // The delayed way back belongs to this visit of the map: it goes when the map goes.
    void cancelBack() {
        if (backTimer_ != 0) app.engine.clock.cancel(backTimer_);
        backTimer_ = 0;
    }

    engine::ImagePtr green_, red_;
    engine::Clock::Id backTimer_ = 0;
};

} // namespace

std::unique_ptr<Scene> newMapScene(AppContext& app) { return std::make_unique<Map>(app); }

} // namespace tarvik
