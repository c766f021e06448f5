#include "tracks/hazards/short_circuit.h"

#include "core/app_context.h"
#include "core/functions.h"
#include "core/json_number.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "shapes/shape_set.h"
#include "tracks/hazards/hazard_label.h"
#include "tracks/table_track.h"

namespace tarvik {

namespace {
constexpr double kFlashAbove = 30;  ///< the flash's centre above the part struck
} // namespace

std::unique_ptr<Hazard> makeShortCircuit(HazardContext& c) { return std::make_unique<ShortCircuit>(c); }

ShortCircuit::ShortCircuit(HazardContext& context) : Hazard(context) {
    const auto& p = context.params;
    waitFrames_ = wholeNumberOr(p, "waitFrames", 1800);
    liveFrames_ = wholeNumberOr(p, "liveFrames", 300);
    strikeDelayMs_ = p.value("strikeDelayMs", 300.0);
}

void ShortCircuit::buildWorld(engine::Group& world) {
    auto& app = context_.app;
    flash_ = app.functions.prepareSprite("media/play/race/5/flash.png", "flash", 151, 143, 8, 500);
    world.insert(flash_);
    flash_->name = "shortFlash";
    flash_->x = 300;
    flash_->y = 300;
    flash_->isVisible = false;
    auto& audio = app.engine.audio();
    const auto& p = context_.params;
    if (p.contains("hum")) hum_ = audio.loadSound("media/sounds/race/" + p["hum"].get<std::string>());
    if (p.contains("strike")) strike_ = audio.loadSound("media/sounds/race/" + p["strike"].get<std::string>());
}

void ShortCircuit::buildFront(engine::Group& front) {
    auto& app = context_.app;
    const double H = app.settings.profile.dHeight;
    const auto size = context_.params.value("strip", std::vector<double>{6400, 80});
    const double w = size.at(0), h = size.at(1);
    // In the front layer that keeps pace with the world, so its place there is its
    // place in the world; fully transparent, the ground's pictures show the danger.
    auto layer = std::dynamic_pointer_cast<engine::Group>(context_.track.layers().object("fg"));
    engine::Group& parent = layer ? *layer : front;
    strip_ = app.engine.display().newRect(&parent, w / 2, H - h / 2, w, h);
    strip_->alpha = 0;
    strip_->name = "shortStrip";
    engine::FixtureDef box = engine::boxFixture(w, h, 0, 0, 0, collision::kHazardSensor);
    box.isSensor = true;
    stripBody_ = context_.physics.addBody(strip_, engine::BodyType::Static, {box});
    stripBody_->setEnabled(false);
    stripBody_->onCollision = [this](const engine::ContactEvent& e) { onContact(e); };
    context_.track.watchBody(stripBody_);
    label_ = newHazardLabel(app, front, "", 0, leftLabelYClearOfBarButton(app, front, H - 360 / app.settings.profile.hQ));
    setTopLeftLabel(app, *label_, labelText());
    // Where a wheel on the ground reaches into the strip (with a little room for bounces).
    constexpr double kRoom = 8, kStep = 4;
    const auto& ground = context_.track.table().ground;
    for (double x = 0; x <= w; x += kStep) {
        if (ground.heightAt(x) >= h + kRoom) continue;
        if (!lowGround_.empty() && lowGround_.back().right >= x - kStep) lowGround_.back().right = x;
        else lowGround_.push_back({x, x, H - h, H, 0, 0, 0, true});
    }
    label_->name = "shortLabel";
}

std::string ShortCircuit::labelText() const {
    const bool rus = context_.app.settings.store.game.lng == "rus";
    const int i = phase_ > 0 ? 0 : 1;
    const int total = phase_ > 0 ? waitFrames_ : liveFrames_;
    const int seconds = (total - counter_) / 60;  // whole part, counters never pass their end
    return std::string(rus ? kShortCircuitTexts[i].rus : kShortCircuitTexts[i].eng) + std::to_string(seconds);
}

void ShortCircuit::step(double, double, double) {
    const int end = phase_ > 0 ? waitFrames_ : liveFrames_;
    if (counter_ >= end) {
        counter_ = 0;
        phase_ = -phase_;
        if (stripBody_) stripBody_->setEnabled(phase_ < 0);
        if (phase_ < 0 && hum_) context_.app.functions.playSound(hum_);
    } else {
        ++counter_;
    }
    if (label_) setTopLeftLabel(context_.app, *label_, labelText());
}

void ShortCircuit::onContact(const engine::ContactEvent& e) {
    if (e.phase == engine::ContactEvent::Phase::Ended) {
        if (flash_) flash_->isVisible = false;
        return;
    }
    if (phase_ > 0) return;  // a dead strip has no body; a contact that slips through is harmless
    ++strikes_;
    if (flash_ && e.other) {
        const engine::Point at = e.other->position();
        flash_->x = at.x;
        flash_->y = at.y - kFlashAbove;
        flash_->isVisible = true;
    }
    if (strike_) context_.app.functions.playSound(strike_);
    context_.clock.performWithDelay(strikeDelayMs_, [this, alive = aliveToken()] {
        if (alive) lose("short");
    });
}

std::vector<DangerZone> ShortCircuit::dangerZones() const {
    constexpr double kFrameMs = 1000.0 / 60.0;
    // The strip switches on the call after its counter has reached the end.
    const double in = phase_ > 0 ? (waitFrames_ - counter_ + 1) * kFrameMs : 0;
    const double lasts = phase_ > 0 ? (liveFrames_ + 1) * kFrameMs : (liveFrames_ - counter_ + 1) * kFrameMs;
    auto zones = lowGround_;
    for (auto& z : zones) {
        z.hurtsInMs = in;
        z.hurtsForMs = lasts;
        z.quietForMs = (waitFrames_ + 1) * kFrameMs;
    }
    return zones;
}

void ShortCircuit::free() {
    // A strike's timer may still run out after this: the race scene no longer listens,
    // so a race won within those milliseconds stays won.
    if (strip_) strip_->removeSelf();
    if (stripBody_) context_.physics.removeBody(stripBody_.get());
    if (flash_) flash_->removeSelf();
}

} // namespace tarvik
