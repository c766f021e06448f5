// The intro: four pictures slide past from right to left, a pause before each slide,
// then the strip fades out and the bar follows. Touches change nothing; Enter, Space or
// Escape (the pad's A or B) skip to the bar. No music of its own.
#include <memory>

#include "core/director.h"
#include "core/focus_ring.h"
#include "core/scene.h"
#include "core/screen.h"
#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {
namespace {

constexpr double kPauseMs = 1000;
constexpr double kSlideMs = 1000;
constexpr double kFadeMs = 1000;
constexpr double kToBarMs = 1500;

class Intro : public Scene {
public:
    using Scene::Scene;

    engine::GroupPtr create() override {
        auto [root, loader] = openScreen(app, scene::kIntro, ScreenMusic::Keep);
        root_ = root;
        std::weak_ptr<engine::Group> weak = root_;
        app.engine.clock.performWithDelay(500, [this, weak, loader] {
            loader->stop();
            if (engine::notExist(weak)) return;  // the scene has gone meanwhile
            showStrip();
        });
        app.focus.setKeys([this](const engine::KeyEvent& k) {
            const FocusKey kind = focusKeyOf(k.keyName);
            if (kind != FocusKey::Press && kind != FocusKey::Back) return false;
            if (k.down && !skipped_) {
                skipped_ = true;
                app.director.changeScene(scene::kBar);
            }
            return true;
        });
        return root_;
    }

private:
    void showStrip() {
        auto& d = app.engine.display();
        auto& s = app.settings;
        for (int i = 1; i <= 4; ++i) {
            auto img =
                d.newImageRect(root_.get(), "media/menu/total/intro" + std::to_string(i) + ".jpg", s.profile.dWidth, s.profile.dHeight);
            img->anchorX = 0;
            img->anchorY = 0;
            img->x = s.profile.dWidth * (i - 1);
            img->name = "intro" + std::to_string(i);
        }
        slide(-s.profile.dWidth);
    }

    void slide(double toX) {
        engine::TweenDef t;
        t.time = kSlideMs;
        t.delay = kPauseMs;
        t.x = toX;
        // Tweens end quietly when their object has gone, so `this` is alive here.
        t.onComplete = [this] { slideEnded(); };
        app.engine.tweens.to(root_, t);
    }

    void slideEnded() {
        auto& s = app.settings;
        if (root_->x <= -3 * s.profile.dWidth) {
            engine::TweenDef fade;
            fade.time = kFadeMs;
            fade.alpha = 0;
            app.engine.tweens.to(root_, fade);
            std::weak_ptr<engine::Group> weak = root_;
            app.engine.clock.performWithDelay(kToBarMs, [this, weak] {
                if (!engine::notExist(weak)) app.director.changeScene(scene::kBar);
            });
            return;
        }
        slide(root_->x - s.profile.dWidth);
    }

    engine::GroupPtr root_;
    bool skipped_ = false;
};

} // namespace

std::unique_ptr<Scene> newIntroScene(AppContext& app) { return std::make_unique<Intro>(app); }

} // namespace tarvik
