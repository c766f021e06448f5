#pragma once
// The race scene "play": one race of the track `currentRace` with the vehicle of the
// save (or of --car). Four groups back to front: background, world (ground, hazards,
// vehicle; scaled by scaleQ, shifted up by offsetQ, its x is the camera), front and HUD.
// The race is won when the body passes the end of the ground and lost when it falls
// below the screen, when it lies on its roof for 3 s (the motorbike: when the rider's
// head touches the ground), when the track raises "game_over", or when the player
// leaves. A race that ends otherwise than by leaving shows a result card; a race can be
// paused (its world, its time, its track and its sounds stand still) and retried.
#include <memory>
#include <optional>
#include <string>

#include "core/button.h"
#include "core/loader.h"
#include "core/scene.h"
#include "race/engine_sound.h"
#include "race/ghost.h"
#include "race/race_card.h"
#include "race/race_hud.h"
#include "race/roof_watch.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/time/clock.h"
#include "engine/time/local_time.h"
#include "race/race_car.h"
#include "race/race_controls.h"
#include "tracks/track.h"

namespace tarvik {

class Autopilot;

class RaceScene : public Scene, public ControlSink {
public:
    enum class State { Load, Play, IsWin, GameOver };
    enum class Tilt { Center, Left, Right };
    enum class Ending { None, Won, Fell, Flipped, Hazard, Left };

    explicit RaceScene(AppContext& app);
    ~RaceScene() override;

    engine::GroupPtr create() override;
    void unloadMe() override;

    // What tests and the autopilot may look at.
    State state() const { return state_; }
    Tilt tilt() const { return tilt_; }
    bool ended() const { return ended_; }
    Ending ending() const { return ending_; }
    /// How a lost race ended, as the result line says it: "fell", "left", or the
    /// hazard's own cause ("gas", "emission", "hits", "fire", "short"); empty otherwise.
    std::string lossCause() const;
    double groundWidth() const { return groundWidth_; }
    int race() const { return race_; }
    int carIndex() const { return carIndex_; }
    const RaceCar& car() const { return car_; }
    RaceCar& car() { return car_; }
    Track* track() const { return track_.get(); }
    engine::Physics* physics() const { return physics_.get(); }
    std::weak_ptr<engine::Physics> physicsHandle() const { return physics_; }
    const engine::GroupPtr& backgroundGroup() const { return background_; }
    const engine::GroupPtr& worldGroup() const { return world_; }
    const engine::GroupPtr& frontGroup() const { return front_; }
    const engine::GroupPtr& hudGroup() const { return hud_; }
    /// The y of the world's bottom edge (the ground images stand on it): dHeight.
    double worldBottom() const;
    /// Virtual time since the race was built, in seconds.
    double raceSeconds() const;

    /// Pause: the physics step, the track's per-frame call, the race's timers and tweens,
    /// the countdown and the race's sounds stand still; the overlay offers "Go on",
    /// "Retry" and "To the bar". Nothing happens once the race has ended.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// The same race with the same vehicle, built afresh.
    void retry();
    /// The pause overlay or the result card while one shows.
    const RaceCard* card() const { return card_.get(); }
    /// The elapsed time and the progress line at the top.
    const RaceHud* raceHud() const { return raceHud_.get(); }
    /// The engine as heard (null before the race is built).
    const EngineSound* engineSound() const { return engineSound_.get(); }
    /// The best run's ghost driving alongside, or null.
    const GhostPlayer* ghost() const { return ghost_.get(); }
    RaceCard* card() { return card_.get(); }
    /// Seconds the body has lain on its roof on the ground (0 while upright).
    double roofSeconds() const { return roof_.seconds(); }

    /// The controls, as the buttons, the keys and the autopilot use them.
    void press(Control c) override;
    void release(Control c) override;

    /// The next scene after a win of `race` with the story's quest `quest`.
    static SceneName sceneAfterWin(int race, int quest);

private:
    void hold(Control c, bool down);
    void buildControls();
    void onFrame();
    void dispatchEnd();
    void lose(Ending why);
    void win();
    void endRace();
    void leaveFor(SceneName next);
    /// Prints the result line of a run started with --race (and with --autopilot quits).
    void report();
    /// The result card of an ended race (won, or lost otherwise than by leaving).
    void showResult();
    /// Freezes what is on screen: the world and the race's time stop for good.
    void freeze();
    /// True when the body lies on its roof on the ground too long, or the rider's head
    /// touches the ground.
    bool overturned();
    bool raceKey(const std::string& keyName, bool down);
    /// Keeps a won race's time (and its run for the ghost) when it is the best of this race
    /// and vehicle.
    void recordBest();
    /// The ghost of the best run of this race and vehicle, if there is one and it is on.
    void startGhost();

    int race_ = 1;
    int carIndex_ = 1;
    State state_ = State::Load;
    Tilt tilt_ = Tilt::Center;
    Ending ending_ = Ending::None;
    bool ended_ = false;
    double groundWidth_ = 0;
    double prevBodyY_ = 0;
    double startMs_ = 0, endMs_ = 0;
    double pausedMs_ = 0;      ///< engine time spent paused, left out of the race's time
    double pausedSinceMs_ = 0;
    bool paused_ = false;
    bool frozen_ = false;
    RoofWatch roof_;
    SceneName nextScene_ = scene::kBar;  ///< where "Go on" leads after a win
    std::optional<long long> bestMs_;
    bool newBest_ = false;
    std::unique_ptr<RaceCard> card_;
    std::unique_ptr<RaceHud> raceHud_;
    std::unique_ptr<EngineSound> engineSound_;
    std::uint32_t raceSeed_ = 0;
    GhostRecorder ghostRecorder_;
    std::unique_ptr<GhostPlayer> ghost_;
    double prevVy_ = 0;  ///< the body's vertical speed at the last frame, pixels per second
    engine::EventBus::Id focusListener_ = 0;

    // The world goes last: the track and the vehicle hold its bodies.
    std::shared_ptr<engine::Physics> physics_;
    /// The race's own time (its timers and tweens, the hazards'), ticked once a frame
    /// while the race is not paused; it outlives the track, which holds timers on it.
    std::unique_ptr<engine::LocalTime> raceTime_;
    engine::Clock::Id raceTimeListener_ = 0;
    engine::Engine::HookId stepHook_ = 0;
    std::unique_ptr<TrackContext> trackContext_;
    std::unique_ptr<Track> track_;
    RaceCar car_;

    engine::GroupPtr root_, background_, world_, front_, hud_;
    ButtonPtr gasButton_, brakeButton_, leftButton_, rightButton_, barButton_;
    LoadingOverlayPtr overlay_;
    engine::SoundPtr music_, engineStart_;
    KeyboardDriver keys_{*this};
    std::unique_ptr<Autopilot> autopilot_;

    engine::Clock::Id frameListener_ = 0, autopilotListener_ = 0;
    engine::EventBus::Id keyListener_ = 0, gameOverListener_ = 0, exitListener_ = 0;
    bool listening_ = false;
};

} // namespace tarvik
