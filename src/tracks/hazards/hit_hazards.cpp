/*
 * Builds dangers from the track's table, takes their touches off a counter and loses the race when
 * it runs out. buildWorld has to run before buildFront, which writes the starting count on the
 * label. After that, step drives blinking and rising by the clock, collision callbacks lead to
 * onContact, and tween and sprite callbacks carry a bubble through arrival, fading and return. The
 * counter, flash and label are shared by the whole set, while a danger has its own timer and
 * sensor list. dangerZones forecasts from those same timers and changes nothing.
 */
#include "tracks/hazards/hit_hazards.h"

#include <algorithm>

#include "core/app_context.h"
#include "core/functions.h"
#include "core/json_number.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "tracks/hazards/gas_filters.h"
#include "tracks/hazards/hazard_label.h"
#include "tracks/table_track.h"

namespace tarvik {

namespace {
constexpr double kRiseMs = 800;    ///< a bubble's way up
constexpr double kFadeMs = 300;    ///< a bubble fading at the top
constexpr double kRestBelow = 100; ///< a resting bubble's centre this far below the world's bottom
constexpr double kFlashShift[2] = {30, 45};  ///< the flash's centre left of and above the danger's
/// A danger is announced (its sound) when it is this close to the screen's edges.
constexpr double kHearBehind = 200, kHearAhead = 700;
} // namespace

std::unique_ptr<Hazard> makeHitHazard(HazardContext& c) { return std::make_unique<HitHazard>(c); }

void HitHazard::buildWorld(engine::Group& world) {
    const auto& p = context_.params;
    spacingMs_ = p.value("spacingMs", 0.0);
    filterPerHit_ = p.value("filterPerHit", false);
    const int base = wholeNumberOr(p, "hits", 1);
    auto& audio = context_.app.engine.audio();
    if (p.contains("hitSound")) hitSound_ = audio.loadSound("media/sounds/race/" + p["hitSound"].get<std::string>());
    const auto& defs = p.contains("dangers") ? p["dangers"] : nlohmann::json::array();
    dangers_.reserve(defs.size());
    for (const auto& d : defs) buildDanger(world, d);
    hits_ = p.value("gear", false) ? hitsWithGear(context_.app.settings.store, base) : base;
}

void HitHazard::buildDanger(engine::Group& world, const nlohmann::json& def) {
    Danger danger;
    danger.name = def.value("name", std::string("danger"));
    danger.effect = def.value("effect", std::string("hit")) == "fire" ? Effect::Fire : Effect::Hit;
    danger.blinkMs = def.value("blinkMs", 0.0);
    danger.riseMs = def.value("riseMs", 0.0);
    const double now = context_.clock.now();
    danger.list = BlinkList(danger.blinkMs, now);
    danger.riseReferenceMs = now;
    if (def.contains("sound")) danger.sound = context_.app.engine.audio().loadSound("media/sounds/race/" + def["sound"].get<std::string>());
    SensorDef s;
    s.sheet = context_.track.imageDir() + def.value("sheet", std::string());
    const auto frame = def.value("frame", std::vector<int>{1, 1});
    s.frameWidth = frame.at(0);
    s.frameHeight = frame.at(1);
    s.frames = wholeNumberOr(def, "frames", 1);
    s.cycleMs = def.value("timeMs", 1000.0);
    const bool rising = danger.riseMs > 0;
    // A rising bubble's animation must run just once, because its end is what starts the fade in
    // arrive.
    s.loopCount = rising ? 1 : 0;
    const size_t index = dangers_.size();
    dangers_.push_back(std::move(danger));
    Danger& d = dangers_.back();
    int i = 0;
    for (const auto& at : def.value("at", nlohmann::json::array())) {
        // Numbering starts at 1, so "smoke" with two places gives "smoke1" and "smoke2". The
        // result serves as both the sequence's and the sprite's name.
        s.sequence = d.name + std::to_string(++i);
        s.x = at.at(0).get<double>();
        s.y = at.at(1).get<double>();
        s.mirror = at.size() > 2 ? at.at(2).get<double>() : 1.0;
        HazardSensor sensor = makeHazardSensor(context_.app, context_.physics, world, s);
        if (rising) {
            // A bubble rests harmless on its first frame until arrive enables the body and plays
            // the sequence.
            sensor.body->setEnabled(false);
            sensor.sprite->pause();
            sensor.sprite->setFrame(1);
        }
        const size_t k = d.list.sensors.size();
        // The callback keeps positions, not references, because the sensor list is still growing
        // in this loop and may move its elements. The check of k covers a contact that comes after
        // free has emptied the list; the dangers themselves stay, so index remains valid.
        sensor.body->onCollision = [this, index, k](const engine::ContactEvent& e) {
            auto& sensors = dangers_[index].list.sensors;
            if (k < sensors.size()) onContact(dangers_[index], sensors[k], e);
        };
        context_.track.watchBody(sensor.body);
        d.list.sensors.push_back(std::move(sensor));
    }
}

void HitHazard::buildFront(engine::Group& front) {
    auto& app = context_.app;
    if (context_.params.value("flash", false)) {
        // In the front layer that keeps the world's zoom, shift and pace, so world
        // coordinates put it on the danger.
        auto trees = std::dynamic_pointer_cast<engine::Group>(context_.track.layers().object("trees"));
        flash_ = app.functions.prepareSprite("media/play/race/5/flash.png", "flash", 151, 143, 8, 500);
        flash_->name = "hitFlash";
        (trees ? *trees : front).insert(flash_);
        flash_->isVisible = false;
    }
    label_ = newHazardLabel(app, front, "", 0, topLeftLabelY(app, front));
    label_->name = "emissionText";
    setTopLeftLabel(app, *label_, kHitsLabel.with(app.settings.store, hits_));
}

void HitHazard::onContact(Danger& danger, HazardSensor& sensor, const engine::ContactEvent& e) {
    // Once a loss has a cause, later contacts change neither the counter nor the flash.
    if (!lossCause().empty()) return;
    if (e.phase == engine::ContactEvent::Phase::Ended) {
        if (flash_) flash_->isVisible = false;
        return;
    }
    // Fire skips the spacing and the counter: one touch loses, however many hits are left.
    if (danger.effect == Effect::Fire) {
        lose("fire");
        return;
    }
    const double now = context_.clock.now();
    if (spacingMs_ > 0) {
        // With a spacing of 2000 and a counted hit at 10000, a contact at 11500 is ignored and one
        // at 12000 counts. An ignored contact does not restart the wait. hitYet_ lets the first
        // hit count even if the clock still reads less than the spacing.
        if (hitYet_ && now - lastHitMs_ < spacingMs_) return;
        lastHitMs_ = now;
        hitYet_ = true;
    }
    if (flash_ && sensor.sprite) {
        flash_->x = sensor.sprite->x - kFlashShift[0];
        flash_->y = sensor.sprite->y - kFlashShift[1];
        flash_->isVisible = true;
    }
    --hits_;
    if (filterPerHit_) useFilter(context_.app.settings.store);
    if (hitSound_) context_.app.functions.playSound(hitSound_);
    // The label is rewritten only while hits remain. From 3 it goes to 2 and then 1, and the next
    // counted hit loses the race.
    if (hits_ > 0) setTopLeftLabel(context_.app, *label_, kHitsLabel.with(context_.app.settings.store, hits_));
    else lose("hits");
}

bool HitHazard::nearScreen(const Danger& danger) const {
    const auto& s = context_.app.settings;
    // The world moves by twice the camera value, hence the factor. With cameraX_ at -500, dWidth
    // 1000 and scaleQ 0.5 the screen spans 1000 to 3000, so a danger is heard between 800 and
    // 3700.
    const double left = -2 * cameraX_, right = left + s.profile.dWidth / s.profile.scaleQ;
    return std::any_of(danger.list.sensors.begin(), danger.list.sensors.end(), [&](const HazardSensor& h) {
        return h.sprite && h.sprite->x > left - kHearBehind && h.sprite->x < right + kHearAhead;
    });
}

void HitHazard::step(double /*groundWidth*/, double cameraX, double /*rise*/) {
    cameraX_ = cameraX;
    const double now = context_.clock.now();
    for (auto& d : dangers_) {
        // The list's step has to stay ahead of the sound and distance tests: && stops at the first
        // false, so a silent or distant danger would otherwise miss its step.
        if (d.blinkMs > 0 && d.list.step(now) && d.list.shown() && d.sound && nearScreen(d)) context_.app.functions.playSound(d.sound);
        if (d.riseMs > 0 && now - d.riseReferenceMs > d.riseMs) {
            // Counting restarts from this frame, not from the exact due time, so a period runs up
            // to about a frame long. dangerZones allows for that with kFrameMs.
            d.riseReferenceMs = now;
            rise(d);
        }
    }
}

void HitHazard::rise(Danger& danger) {
    auto& app = context_.app;
    // dangerZones repeats this formula for the height at which a bubble hurts; the two must change
    // together.
    const double top = app.settings.profile.dHeight - 100 / app.settings.profile.hQ;
    if (danger.sound && nearScreen(danger)) app.functions.playSound(danger.sound);
    for (auto& b : danger.list.sensors) {
        if (engine::notExist(b.sprite)) continue;
        // Held weakly, so that a callback stored on the sprite or its tween does not keep the
        // sprite alive.
        std::weak_ptr<engine::Sprite> bubble = b.sprite;
        engine::TweenDef up;
        up.time = kRiseMs;
        up.y = top;
        up.onComplete = [this, alive = aliveToken(), bubble, body = b.body] {
            if (!alive) return;
            arrive(bubble, body);
        };
        context_.tweens.to(b.sprite, up);
    }
}

void HitHazard::arrive(const std::weak_ptr<engine::Sprite>& bubble, const engine::BodyPtr& body) {
    auto sprite = bubble.lock();
    if (engine::notExist(sprite)) return;
    // The body stays where the bubble rested; it follows the bubble up now.
    body->setPosition({sprite->x, sprite->y});
    body->setEnabled(true);
    // The name given in makeHazardSensor is the sequence's name, so renaming the sprite would
    // break this lookup.
    sprite->setSequence(sprite->name);
    sprite->play();
    sprite->onEnded = [this, alive = aliveToken(), bubble, body](engine::Sprite& s) {
        if (!alive) return;
        engine::TweenDef fade;
        fade.time = kFadeMs;
        fade.alpha = 0;
        // The body stays enabled through the fade and is switched off only here. Alpha goes back
        // to 1, or the next rise would be invisible, and sprite and body return below the world,
        // where that rise starts.
        fade.onComplete = [alive, bubble, body, bottom = context_.app.settings.profile.dHeight] {
            auto b = bubble.lock();
            if (!alive || engine::notExist(b)) return;
            b->y = bottom + kRestBelow;
            b->alpha = 1;
            b->setFrame(1);
            body->setEnabled(false);
            body->setPosition({b->x, b->y});
        };
        context_.tweens.to(s.shared_from_this(), fade);
    };
}

std::vector<DangerZone> HitHazard::dangerZones() const {
    constexpr double kFrameMs = 1000.0 / 60.0;
    // The window runs from 800 to 800 + 400 + 300 = 1500 ms after a rise begins, so it is 700 ms
    // long.
    constexpr double kHurtFrom = kRiseMs, kHurtTo = kRiseMs + 400 + kFadeMs;  // of a rise: arrival to faded
    const double now = context_.clock.now();
    const auto& s = context_.app.settings;
    std::vector<DangerZone> zones;
    for (const auto& d : dangers_) {
        // A danger that neither blinks nor rises keeps all three at 0.
        double in = 0, lasts = 0, quiet = 0;
        if (d.blinkMs > 0) {
            quiet = d.blinkMs;
            // With a period of 5000 and 1200 ms to the switch, a shown danger gives in 0 and lasts
            // 1200, a hidden one in 1200 and lasts 5000.
            const double toSwitch = d.list.msToSwitch(now);
            in = d.list.shown() ? 0 : toSwitch;
            lasts = d.list.shown() ? toSwitch : d.blinkMs;
        } else if (d.riseMs > 0) {
            // For a riseMs of 5000, 300 ms into a rise gives in 500 and lasts 700; at 900 the
            // bubble hurts for another 600; at 2000 the next arrival is 5000 + 16.7 - 2000 + 800 =
            // 3816.7 ms away.
            const double since = now - d.riseReferenceMs;
            if (since >= kHurtFrom && since < kHurtTo) lasts = kHurtTo - since;
            else {
                in = since < kHurtFrom ? kHurtFrom - since : d.riseMs + kFrameMs - since + kHurtFrom;
                lasts = kHurtTo - kHurtFrom;
            }
            quiet = d.riseMs + kFrameMs - (kHurtTo - kHurtFrom);
        }
        for (const auto& sensor : d.list.sensors) {
            if (engine::notExist(sensor.sprite)) continue;
            const double w = sensor.sprite->width() / 2, h = sensor.sprite->height() / 2;
            // A rising bubble hurts at the top of its way.
            const double y = d.riseMs > 0 ? s.profile.dHeight - 100 / s.profile.hQ : sensor.sprite->y;
            zones.push_back({sensor.sprite->x - w, sensor.sprite->x + w, y - h, y + h, in, lasts, quiet, d.effect == Effect::Fire});
        }
    }
    return zones;
}

void HitHazard::free() {
    if (flash_) flash_->removeSelf();
    // The fire list goes first, then the smoke: the reverse of their making.
    for (auto it = dangers_.rbegin(); it != dangers_.rend(); ++it) clearSensors(context_.physics, it->list.sensors);
}

} // namespace tarvik
