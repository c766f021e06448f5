#pragma once
// The electrified ground (race 9): a strip along the bottom of the whole track that is
// dead for `waitFrames` + 1 frames and live for `liveFrames` + 1, counted in running
// frames. A vehicle part that touches it while it is live is struck: a flash shows
// there and the race is lost `strikeDelayMs` later ("short"), whatever happens meanwhile.
// A label counts the seconds to the next short circuit, and during one to its end.
//
//   "hazard": {"kind": "shortCircuit", "strip": [6400, 80], "waitFrames": 1800,
//              "liveFrames": 300, "strikeDelayMs": 300, "hum": "short.mp3", "strike": "zap.mp3"}
#include <memory>

#include "engine/audio/audio.h"
#include "engine/display/shape.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/physics/physics.h"
#include "tracks/hazards/hazard.h"

namespace tarvik {

inline constexpr struct {
    const char* eng;
    const char* rus;
} kShortCircuitTexts[2] = {
    {"To short circuit remains: ", "До замыкания осталось:"},
    {"Until the end of the short circuit remains: ", "До конца замыкания осталось:"},
};

class ShortCircuit : public Hazard {
public:
    explicit ShortCircuit(HazardContext& context);

    void buildWorld(engine::Group& world) override;
    void buildFront(engine::Group& front) override;
    void step(double groundWidth, double cameraX, double rise) override;
    void free() override;
    std::vector<DangerZone> dangerZones() const override;

    // What tests look at.
    bool live() const { return phase_ < 0; }
    int counter() const { return counter_; }
    const engine::BodyPtr& stripBody() const { return stripBody_; }
    const engine::SpritePtr& flash() const { return flash_; }
    const engine::TextPtr& label() const { return label_; }
    int strikes() const { return strikes_; }

private:
    void onContact(const engine::ContactEvent& e);
    std::string labelText() const;

    int phase_ = 1;    ///< 1 waiting, -1 live
    int counter_ = 0;
    int waitFrames_ = 1800, liveFrames_ = 300;
    double strikeDelayMs_ = 300;
    int strikes_ = 0;
    engine::RectPtr strip_;
    engine::BodyPtr stripBody_;
    engine::SpritePtr flash_;
    engine::TextPtr label_;
    engine::SoundPtr hum_, strike_;
    std::vector<DangerZone> lowGround_;  ///< where the ground dips into the strip
};

} // namespace tarvik
