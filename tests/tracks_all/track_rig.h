#pragma once
// A track built the way the race scene builds it (background, ground, front), in a
// headless game with a physics world of its own, for tests of races 2 to 10.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/time/local_time.h"
#include "support/harness.h"
#include "tracks/table_track.h"
#include "tracks/track.h"
#include "tracks/track_table.h"

namespace tarvik::test {

/// The committed data folder: TARVIK_DATA_FILES when set (as for the game), else the
/// tree's data/ beside tests/.
inline std::string dataFolder() {
    if (const char* d = std::getenv("TARVIK_DATA_FILES"); d && *d) return d;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data").string();
}

/// A device as the command line names it; empty model: the desktop (Android profile).
struct Device {
    const char* name;
    const char* model;
    int screenHeight;
};
inline constexpr Device kAndroid{"Android", "", 0};
inline constexpr Device kIPhone{"iPhone", "iPhone", 960};
inline constexpr Device kIPad{"iPad", "iPad", 1024};

inline HarnessOptions deviceOptions(const Device& d) {
    HarnessOptions o;
    o.model = d.model;
    o.screenHeight = d.screenHeight;
    return o;
}

/// Takes the hazard of a running race out of the way (its objects go, as at the end of a
/// race), for tests of the ground and the scenery that drive past the dangers.
inline void disarmHazard(Track* track) {
    if (auto* t = dynamic_cast<TableTrack*>(track); t && t->hazard()) t->hazard()->free();
}

struct TrackRig {
    std::unique_ptr<Harness> own;  ///< the game, when the rig boots its own
    Harness& h;
    std::unique_ptr<engine::Physics> physics;
    /// The race's own time: the race scene ticks it once a frame; a rig test ticks it
    /// with tickRace.
    engine::LocalTime raceTime{h.engine().dispatch};
    std::unique_ptr<TrackContext> context;
    std::unique_ptr<Track> track;
    engine::GroupPtr root, background, world, front;
    std::string error;

    /// A track in a game of its own.
    explicit TrackRig(int race, const Device& device = kAndroid) : own(std::make_unique<Harness>(deviceOptions(device))), h(*own) {
        make(race);
    }
    /// A track in a game that is already running (several tracks one after another).
    TrackRig(Harness& game, int race) : h(game) { make(race); }
    ~TrackRig() {
        track.reset();  // handlers into the track go before the world
        if (root) root->removeSelf();
    }

    void make(int race) {
        auto& display = h.engine().display();
        physics = engine::makeBox2dPhysics(h.engine().dispatch);
        physics->start();
        context = std::make_unique<TrackContext>(TrackContext{h.ctx(), *physics, raceTime.clock, raceTime.tweens});
        root = display.newGroup(&display.stage());
        background = display.newGroup(root.get());
        world = display.newGroup(root.get());
        front = display.newGroup(root.get());
        track = makeTrack(race, *context, error);
    }

    /// The calls of the race scene up to the first frame.
    void build() {
        track->newBackground(*background);
        track->newGround(*world, track->getBgHeight());
        track->newGroundFront(*front);
    }
    void tickRace(int frames = 1) {
        for (int i = 0; i < frames; ++i) raceTime.tick();
    }
    TableTrack& table() { return dynamic_cast<TableTrack&>(*track); }
    engine::ObjectPtr layer(const std::string& id) { return table().layers().object(id); }
    Settings& settings() { return h.settings(); }
};

} // namespace tarvik::test
