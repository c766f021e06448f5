// Race 3's emissions: every 301st frame step the whole screen flashes (or the flash goes
// off again), so an emission comes every 602 steps, with the crackle of a counter. A
// label counts the emissions the vehicle can still take; the one that brings the count
// to zero destroys it. Only steps count: the cycle stands still while the track does.
#include <charconv>
#include <map>
#include <memory>
#include <string>

#include "core/app_context.h"
#include "core/functions.h"
#include "core/json_number.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "tracks/hazards/hazard.h"
#include "tracks/hazards/hazard_label.h"
#include "tracks/table_track.h"

namespace tarvik {

namespace {

class Emission : public Hazard {
public:
    explicit Emission(HazardContext& context) : Hazard(context) {
        const auto& p = context.params;
        period_ = wholeNumberOr(p, "period", 300);
        emissions_ = wholeNumberOr(p, "emissions", 3);
        if (auto it = p.find("emissionsByCar"); it != p.end() && it->is_object())
            for (const auto& [car, n] : it->items()) {
                // A key that is no vehicle number ("one", "") is left out.
                int carNumber = 0;
                const auto [end, ec] = std::from_chars(car.data(), car.data() + car.size(), carNumber);
                const auto count = wholeNumber(n);
                if (count && ec == std::errc() && end == car.data() + car.size()) byCar_[carNumber] = *count;
            }
        text_ = labelText(p.value("label", nlohmann::json::object()));
        flashSheet_ = context.track.imageDir() + p.value("flash", std::string("t3.png"));
        sound_ = context.app.engine.audio().loadSound(p.value("sound", std::string("media/sounds/race/rad.mp3")));
    }

    void buildWorld(engine::Group& /*world*/) override {
        auto it = byCar_.find(context_.track.car());
        left_ = it != byCar_.end() ? it->second : emissions_;
    }

    void buildFront(engine::Group& front) override {
        AppContext& app = context_.app;
        // Two frames of a full screen, 100 ms for both, for ever; shown only during an emission.
        flash_ = app.functions.prepareSprite(flashSheet_, "rad", 960, 640, 2, 100, 0);
        front.insert(flash_);
        flash_->name = "emissionFlash";
        flash_->x = flash_->width() / 2;
        flash_->y = flash_->height() / 2;
        flash_->isVisible = false;
        label_ = newHazardLabel(app, front, "", 0, topLeftLabelY(app, front));
        label_->name = "emissionLabel";
        setTopLeftLabel(app, *label_, labelFor(left_));
    }

    void step(double, double, double) override {
        if (frames_ < period_) {
            ++frames_;
            return;
        }
        frames_ = 0;
        if (!flash_) return;
        if (flash_->isVisible) {
            flash_->isVisible = false;
            return;
        }
        context_.app.functions.playSound(sound_);
        flash_->isVisible = true;
        --left_;
        if (left_ > 0) setTopLeftLabel(context_.app, *label_, labelFor(left_));
        else lose("emission");
    }

    bool cleansUp() const override { return false; }

private:
    std::string labelFor(int n) const { return text_.in(context_.app.settings.store.game.lng) + std::to_string(n); }

    int period_ = 300, emissions_ = 3;
    std::map<int, int> byCar_;
    LabelText text_;
    std::string flashSheet_;
    engine::SoundPtr sound_;
    int frames_ = 0, left_ = 0;
    engine::SpritePtr flash_;
    engine::TextPtr label_;
};

} // namespace

std::unique_ptr<Hazard> makeEmission(HazardContext& context) { return std::make_unique<Emission>(context); }

} // namespace tarvik
