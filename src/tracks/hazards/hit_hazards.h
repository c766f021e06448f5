#pragma once
// Dangers that are counted (races 5, 6 and 7): anomalies, smoke and fire, swamp bubbles.
// One set of rules; the track's table gives the differences:
//
//   "hazard": {"kind": "hits",
//     "hits": 3,            hits at the start
//     "gear": true,         the gas mask and filters add hits (see hitsWithGear)
//     "spacingMs": 2000,    least time between counted hits (0: every contact counts)
//     "filterPerHit": true, each counted hit uses up a filter
//     "flash": true,        a flash shows at the danger hit (it sits in the front layer "trees")
//     "hitSound": "hit5.mp3",
//     "dangers": [{"name": "smoke", "sheet": "smoke.png", "frame": [255, 207], "frames": 4,
//                  "timeMs": 300, "effect": "hit" | "fire", "blinkMs": 5000 | "riseMs": 5000,
//                  "sound": "smoke.mp3", "at": [[x, y above the bottom, mirror], ...]}]}
//
// A list with "blinkMs" switches between shown and hidden at that period; a list with
// "riseMs" rests below the world and rises to the top at that period, hurting from its
// arrival until it has faded. A hit takes one from the counter; the hit that leaves none
// loses the race ("hits"), and a danger of effect "fire" loses it at once ("fire").
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "tracks/hazards/blink_list.h"
#include "tracks/hazards/hazard.h"

namespace tarvik {

class HitHazard : public Hazard {
public:
    using Hazard::Hazard;

    void buildWorld(engine::Group& world) override;
    void buildFront(engine::Group& front) override;
    void step(double groundWidth, double cameraX, double rise) override;
    void free() override;
    std::vector<DangerZone> dangerZones() const override;

    enum class Effect { Hit, Fire };
    struct Danger {
        std::string name;
        Effect effect = Effect::Hit;
        double blinkMs = 0;   ///< > 0: blinks at this period
        double riseMs = 0;    ///< > 0: rises at this period
        engine::SoundPtr sound;
        BlinkList list;       ///< its sensors (a rising list never blinks)
        double riseReferenceMs = 0;
    };

    // What tests look at.
    int hits() const { return hits_; }
    int hitsLeft() const override { return hits_; }
    const std::vector<Danger>& dangers() const { return dangers_; }
    const engine::SpritePtr& flash() const { return flash_; }
    const engine::TextPtr& label() const { return label_; }

private:
    void buildDanger(engine::Group& world, const nlohmann::json& def);
    void onContact(Danger& danger, HazardSensor& sensor, const engine::ContactEvent& e);
    void rise(Danger& danger);
    void arrive(const std::weak_ptr<engine::Sprite>& bubble, const engine::BodyPtr& body);
    bool nearScreen(const Danger& danger) const;

    int hits_ = 0;
    double spacingMs_ = 0;
    bool filterPerHit_ = false;
    double lastHitMs_ = 0;
    bool hitYet_ = false;
    double cameraX_ = 0;
    std::vector<Danger> dangers_;
    engine::SpritePtr flash_;
    engine::TextPtr label_;
    engine::SoundPtr hitSound_;
};

} // namespace tarvik
