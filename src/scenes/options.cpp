// The options screen: the language of the game, the sound and music volumes and the
// ghost of the best run in races. Every change is stored at once and heard at once; a
// new language rebuilds this screen so that its own captions reload in that language.
#include <algorithm>
#include <memory>

#include "core/director.h"
#include "core/focus_ring.h"
#include "core/functions.h"
#include "core/scene.h"
#include "core/screen.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "scenes/damper.h"
#include "store/preferences.h"

namespace tarvik {
namespace {

class Options : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void build(const engine::GroupPtr& root) override {
        auto& s = app.settings;
        auto bg = app.functions.newScreenPicture(root.get(), s.getImgPathTotal() + "menu/option.jpg");
        auto captions = app.functions.newScreenPicture(root.get(), s.getImgPath() + "menu/optiontext.png");

        auto back = addMenuButton(app, *root, {.x = 160 / s.profile.wQ, .y = 110 / s.profile.hQ, .name = "back"}, [this] {
            app.functions.playSound(app.functions.tapSound);
            app.director.changeScene(scene::kMainMenu);
        });
        app.focus.addBack(back);

        languageChoice(*root);

        addVolumeSlider(*root, "sound_slider", s.store.game.sound, 350, [this](double v) { soundChanged(v); });
        addVolumeSlider(*root, "music_slider", s.store.game.music, 460, [this](double v) { musicChanged(v); });
        ghostChoice(*root);
    }

private:
    // A volume (0 to 1) on a slider of ten steps at the given height, taking the keys too.
    void addVolumeSlider(engine::Group& root, const char* name, double volume, double y, std::function<void(double)> onChange) {
        const Settings& s = app.settings;
        auto slider = newDamper(app.engine, {.value = volume * 10,
                                             .scale = 10,
                                             .x = 400 / s.profile.wQ,
                                             .y = y / s.profile.hQ,
                                             .width = 320,
                                             .height = 63,
                                             .onChange = std::move(onChange)});
        slider->name = name;
        root.insert(slider);
        focusSlider(slider);
    }

    // Left and Right move a slider in focus by one step; the frame takes in its whole track.
    void focusSlider(const DamperPtr& slider) {
        std::weak_ptr<Damper> weak = slider;
        FocusOptions o;
        o.keys = [weak](const std::string& key) {
            auto d = weak.lock();
            if (!d) return false;
            const int delta = key == "left" || key == "pad_left" ? -1 : key == "right" || key == "pad_right" ? 1 : 0;
            if (delta == 0) return false;
            const double v = std::clamp(d->getValue() + delta, 0.0, static_cast<double>(d->lscale));
            if (v != d->getValue()) d->setValue(v);
            return true;
        };
        o.bounds = [weak] {
            auto d = weak.lock();
            if (!d || !d->slider) return engine::Bounds{};
            const double half = d->slider->width() / 2;
            const engine::Point a = d->localToContent({-half, 0});
            const engine::Point b = d->localToContent({d->lw + half, d->slider->height()});
            return engine::Bounds{a.x, a.y, b.x, b.y};
        };
        app.focus.add(slider, std::move(o));
    }

    void languageChoice(engine::Group& root) {
        auto& d = app.engine.display();
        auto& s = app.settings;
        struct Choice {
            const char* lng;
            double markerX, markerY, areaX, areaY;
        };
        const Choice choices[] = {{"rus", 292, 272, 256, 248}, {"eng", 615, 270, 579, 247}};
        for (const auto& c : choices) {
            const bool current = s.store.game.lng == c.lng;
            auto marker = d.newImage(&root, "media/menu/total/lngbox.png");
            marker->x = c.markerX / s.profile.wQ;
            marker->y = c.markerY / s.profile.hQ;
            marker->isVisible = current;
            marker->name = std::string("lngbox_") + c.lng;
            // A fully transparent area of 71 x 46 pixels; the current language's is
            // hidden, so only the other language reacts.
            auto area = d.newRect(&root, 0, 0, 71, 46);
            area->anchorX = 0;
            area->anchorY = 0;
            area->x = c.areaX / s.profile.wQ;
            area->y = c.areaY / s.profile.hQ;
            area->alpha = 0;
            area->isVisible = !current;
            area->name = std::string("lng_") + c.lng;
            const std::string lng = c.lng;
            area->onTouch = [this, lng](const engine::TouchEvent& e) {
                if (e.phase != engine::TouchPhase::Ended) return true;
                app.settings.store.setLang(lng);
                app.functions.playSound(app.functions.tapSound);
                app.director.changeScene(scene::kOptions);
                return true;
            };
            app.focus.add(area);  // only the other language's area is shown, so only it is reached
        }
    }

    // Whether the ghost of the best run drives beside the vehicle: a plate that says so
    // and turns it on and off with a tap.
    void ghostChoice(engine::Group& root) {
        auto& d = app.engine.display();
        auto& s = app.settings;
        const double x = 480 / s.profile.wQ, y = 560 / s.profile.hQ;
        auto plate = d.newRect(&root, x, y, 300, 36);
        plate->fill = engine::Color::rgb255(58, 54, 44);
        plate->strokeColor = engine::Color::rgb255(43, 36, 32);
        plate->strokeWidth = 2;
        plate->name = "ghost_toggle";
        auto label = d.newText(&root, ghostText(), x, y, {22, engine::Color::rgb255(239, 230, 210), 0, engine::TextAlign::Center});
        label->name = "ghost_text";
        fitPlate(*plate, *label);
        std::weak_ptr<engine::Text> weak = label;
        std::weak_ptr<engine::Rect> weakPlate = plate;
        plate->onTouch = [this, weak, weakPlate](const engine::TouchEvent& e) {
            if (e.phase != engine::TouchPhase::Ended) return true;
            Preferences prefs(app.settings.store.database());
            prefs.setGhost(!prefs.ghost());
            app.functions.playSound(app.functions.tapSound);
            auto t = weak.lock();
            if (t) t->setText(ghostText());
            if (auto p = weakPlate.lock(); p && t) fitPlate(*p, *t);
            return true;
        };
        app.focus.add(plate);
    }

    // The caption is set at a fixed size, and "off" and the Russian words run longer than
    // the plate's 300 pixels: the plate widens to hold the caption with a margin.
    static void fitPlate(engine::Rect& plate, const engine::Text& label) {
        constexpr double kMinWidth = 300, kMargin = 14;
        plate.setSize(std::max(kMinWidth, label.width() + 2 * kMargin), plate.height());
    }

    std::string ghostText() {
        const bool on = Preferences(app.settings.store.database()).ghost();
        if (app.settings.store.game.lng == "rus") return on ? "Призрак рекорда: вкл" : "Призрак рекорда: выкл";
        return on ? "Ghost of the best run: on" : "Ghost of the best run: off";
    }

    void soundChanged(double v) {
        auto& s = app.settings;
        auto& audio = app.engine.audio();
        s.store.setSound(v / 10);
        // The sound volume is the master volume; music keeps its own level on channel 1.
        audio.setMasterVolume(s.store.game.sound);
        audio.setVolume(s.store.game.music, 1);
    }

    void musicChanged(double v) {
        auto& s = app.settings;
        s.store.setMusic(v / 10);
        app.engine.audio().setVolume(s.store.game.music, 1);
        app.functions.playMusic(app.functions.gameMusic);
    }
};

} // namespace

std::unique_ptr<Scene> newOptionsScene(AppContext& app) { return std::make_unique<Options>(app, scene::kOptions); }

} // namespace tarvik
