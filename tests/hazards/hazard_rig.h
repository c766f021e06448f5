#pragma once
// A track with its hazard, built as the race scene builds it, and a wheel to touch its
// dangers with: a frame is the track's per-frame call, one physics step and one tick of
// the race's clock (which also moves the sprites here).
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display.h"
#include "shapes/shape_set.h"
#include "tracks_all/track_rig.h"

namespace tarvik::test {

struct HazardRig : TrackRig {
    engine::CirclePtr wheel;
    engine::BodyPtr wheelBody;
    int gameOvers = 0;
    engine::EventBus::Id listener = 0;

    /// `items` are set before the track is built: {id, count} pairs.
    explicit HazardRig(int race, std::vector<std::pair<int, int>> items = {}, const std::string& lng = "eng") : TrackRig(race, kIPhone) {
        for (int id = 5; id <= 10; ++id) settings().store.setItemCount(id, 0);
        for (auto [id, n] : items) settings().store.setItemCount(id, n);
        settings().store.game.lng = lng;
        build();
        listener = h.engine().events.addEventListener("game_over", [this] { ++gameOvers; });
        // A wheel far above the world, out of every danger's reach.
        wheel = h.engine().display().newCircle(world.get(), 100, -2000, 20);
        engine::FixtureDef f;
        f.radius = 20;
        f.filter = collision::kWheel;
        wheelBody = physics->addBody(wheel, engine::BodyType::Dynamic, {f});
        wheelBody->setGravityScale(0);
    }
    ~HazardRig() { h.engine().events.removeEventListener(listener); }

    template <class T>
    T& hazard() {
        return dynamic_cast<T&>(*table().hazard());
    }
    double H() { return settings().profile.dHeight; }
    /// Puts the wheel at a world point (y measured down, as on screen), at rest.
    void wheelAt(double x, double y) {
        wheelBody->setPosition({x, y});
        wheelBody->setLinearVelocity({0, 0});
        wheelBody->setAwake(true);  // a resting body falls asleep, and a sleeping body meets no sensor
    }
    void away() { wheelAt(100, -2000); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            track->processBackground(6400, 0, 0);
            wheelBody->setAwake(true);  // as a driven vehicle's wheels are
            physics->step();
            tickRace();
            h.engine().display().updateSprites(raceTime.clock.now());
        }
    }
    /// Frames until `ms` of the race's time have passed.
    void runMs(double ms) {
        const double until = raceTime.clock.now() + ms;
        while (raceTime.clock.now() < until) frames();
    }
};

} // namespace tarvik::test
