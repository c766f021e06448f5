#include "race/race_scene.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>

#include "core/corner_button.h"
#include "core/director.h"
#include "core/functions.h"
#include "core/settings.h"
#include "race/autopilot.h"
#include "race/race_result.h"
#include "store/preferences.h"
#include "race/vehicle.h"
#include "shapes/shape_set.h"
#include "store/best_times.h"
#include "tracks/countdown.h"

namespace tarvik {

namespace {
constexpr double kTiltStep = 20;    ///< degrees per second added per frame while a tilt button is held
constexpr double kTiltLimit = 300;  ///< degrees per second beyond which tilting adds nothing
/// The physics keeps speeds in single precision: 15 steps of 20 from rest give 299.99996,
/// which must count as having reached 300.
constexpr double kTiltSlack = 1e-3;
} // namespace

RaceScene::RaceScene(AppContext& context) : Scene(context) {}

RaceScene::~RaceScene() {
    // Normally unloadMe has handed the world to its stop timer; if the scene goes without
    // it (a failed start), the world must not keep stepping.
    if (physics_ && stepHook_) app.engine.removeStepHook(stepHook_);
    if (raceTimeListener_) app.engine.clock.removeFrameListener(raceTimeListener_);
    endRace();
}

SceneName RaceScene::sceneAfterWin(int race, int quest) {
    if (race == 1) return scene::kQuest2;
    if (race == 2 && quest == 4) return scene::kQuest4;
    if (race == 10) return scene::kIntro;
    return scene::kBar;
}

double RaceScene::worldBottom() const { return app.settings.profile.dHeight; }

double RaceScene::raceSeconds() const {
    double until = ended_ ? endMs_ : paused_ ? pausedSinceMs_ : app.engine.clock.now();
    return (until - startMs_ - pausedMs_) / 1000.0;
}

engine::GroupPtr RaceScene::create() {
    auto& eng = app.engine;
    auto& d = eng.display();
    const Settings& s = app.settings;
    race_ = std::clamp(s.currentRace, 1, 10);
    carIndex_ = app.options.raceCar > 0 ? app.options.raceCar : s.store.game.currentcar;
    if (carIndex_ < 1 || carIndex_ > 6) {
        std::fprintf(stderr, "tarvik: there is no vehicle %d; driving vehicle 1\n", carIndex_);
        carIndex_ = 1;
    }

    // The four groups, back to front.
    root_ = d.newGroup(nullptr);
    root_->name = "play";
    for (auto* g : {&background_, &world_, &front_, &hud_}) *g = d.newGroup(root_.get());
    background_->name = "background";
    world_->name = "world";
    front_->name = "front";
    hud_->name = "hud";

    // The race music replaces whatever plays on channel 1; the engine start waits.
    music_ = eng.audio().loadStream("media/sounds/race/run" + std::to_string(race_) + ".mp3");
    engineStart_ = eng.audio().loadSound("media/sounds/car_start.mp3");
    app.functions.stopMusic();
    app.functions.playMusic(music_);

    // The world steps from now on, so the vehicle settles while the overlay covers it.
    physics_ = engine::makeBox2dPhysics(eng.dispatch);
    physics_->start();
    stepHook_ = eng.addStepHook([w = std::weak_ptr<engine::Physics>(physics_)] {
        if (auto p = w.lock()) p->step();
    });
    // Reseeded per race from the game's own generator (seeded from the clock at launch,
    // or by --seed) and the virtual time, so that a recorded session replays the same.
    raceSeed_ = static_cast<std::uint32_t>(eng.random.range(0, INT_MAX)) ^ static_cast<std::uint32_t>(eng.clock.frame());
    eng.random.seed(raceSeed_);
    ghostRecorder_.run().seed = raceSeed_;

    // The overlay covers the build; two fingers may drive (a pedal and a tilt button).
    overlay_ = app.loader.newLoader({s.profile.dWidth, s.profile.dHeight, false});
    overlay_->start();
    eng.touch.setMultitouch(true);

    // Track behind, vehicle in the world, the track's front layers over both.
    std::string error;
    raceTime_ = std::make_unique<engine::LocalTime>(eng.dispatch);
    raceTimeListener_ = eng.clock.addFrameListener([this] {
        if (!paused_ && !frozen_) raceTime_->tick();
    });
    trackContext_ = std::make_unique<TrackContext>(TrackContext{app, *physics_, raceTime_->clock, raceTime_->tweens, carIndex_});
    track_ = makeTrack(race_, *trackContext_, error);
    if (track_) {
        track_->newBackground(*background_);
        const double bgHeight = track_->getBgHeight();
        track_->newGround(*world_, bgHeight);
        groundWidth_ = world_->contentBounds().width();
        car_ = buildRaceCar(app, *physics_, *world_, carIndex_, error);
    }
    if (!track_ || !car_.body) {
        // Nothing to drive: say why and go back to the bar (the autopilot just stops).
        std::fprintf(stderr, "tarvik: race %d cannot be driven: %s\n", race_, error.c_str());
        ending_ = Ending::Left;
        ended_ = true;
        eng.touch.setMultitouch(false);
        eng.clock.performWithDelay(500, [overlay = overlay_] { overlay->stop(); });
        if (app.options.autopilot) eng.requestQuit();
        else leaveFor(scene::kBar);
        return root_;
    }
    prevBodyY_ = car_.carBody->y;
    track_->newGroundFront(*front_);

    // The controls; the engine starts when the overlay goes.
    buildControls();
    raceHud_ = std::make_unique<RaceHud>(eng.display(), *hud_, s.profile.dWidth);
    startGhost();
    engineSound_ = std::make_unique<EngineSound>(eng.audio(), carIndex_, app.settings.store.getSound() > 0);
    eng.clock.performWithDelay(500, [this, alive = aliveToken(), overlay = overlay_, sound = engineStart_, &fn = app.functions] {
        overlay->stop();
        fn.playSound(sound);
        if (alive && !ended_ && engineSound_) engineSound_->start();
    });

    // The world is zoomed and lifted into view; the race clock starts now.
    world_->scale(s.profile.scaleQ);
    world_->y -= s.profile.offsetQ;
    state_ = State::Play;
    startMs_ = eng.clock.now();

    // The autopilot, like a player's hand, acts before the race's own tick.
    if (app.options.autopilot) {
        autopilot_ = std::make_unique<Autopilot>(*this, *this);
        autopilotListener_ = eng.clock.addFrameListener([this] {
            if (!paused_) autopilot_->drive();
        });
    }
    frameListener_ = eng.clock.addFrameListener([this] { onFrame(); });
    exitListener_ = eng.events.addEventListener("applicationExit", [&eng] { eng.requestQuit(); });
    gameOverListener_ = eng.events.addEventListener("game_over", [this] {
        if (state_ == State::Play) lose(Ending::Hazard);
    });
    keyListener_ = eng.events.addKeyListener([this](const engine::KeyEvent& k) { return raceKey(k.keyName, k.down); });
    focusListener_ = eng.events.addEventListener("focusLost", [this] { pause(); });
    listening_ = true;
    return root_;
}

void RaceScene::buildControls() {
    auto& eng = app.engine;
    const Settings& s = app.settings;
    auto button = [&](const std::string& name, Control c) {
        ButtonOptions o;
        o.defaultImage = "media/play/" + name + ".png";
        o.over = "media/play/" + name + "_over.png";
        o.onPress = [this, c](const engine::TouchEvent&) { press(c); };
        o.onRelease = [this, c](const engine::TouchEvent&) { release(c); };
        auto b = newButton(eng, o);
        b->name = name;
        hud_->insert(b);
        return b;
    };
    leftButton_ = button("btnleft", Control::TiltLeft);
    const double lw = leftButton_->defaultImage->width(), lh = leftButton_->defaultImage->height();
    leftButton_->x = lw / 2;
    leftButton_->y = s.profile.dHeight - lh / 2;
    rightButton_ = button("btnright", Control::TiltRight);
    rightButton_->x = leftButton_->x + lw + 10;
    rightButton_->y = s.profile.dHeight - rightButton_->defaultImage->height() / 2;
    gasButton_ = button("btnrun", Control::Gas);
    const double gw = gasButton_->defaultImage->width(), gh = gasButton_->defaultImage->height();
    gasButton_->x = s.profile.dWidth - gw / 2;
    gasButton_->y = s.profile.dHeight - gh / 2;
    brakeButton_ = button("btnstop", Control::Brake);
    brakeButton_->x = gasButton_->x - gw - 10;
    brakeButton_->y = s.profile.dHeight - brakeButton_->defaultImage->height() / 2;

    // Every release call leaves, also a touch that slides off the button.
    // A touch cancelled by the system (the window lost focus) is not the player leaving.
    barButton_ = addCornerButton(eng, s, *hud_, kToBarCaption, "tobar", "barButton", [this](const engine::TouchEvent& e) {
        if (e.phase != engine::TouchPhase::Cancelled) release(Control::Leave);
    });
}

namespace {
const char* controlName(Control c) {
    switch (c) {
    case Control::Gas: return "gas";
    case Control::Brake: return "brake";
    case Control::TiltLeft: return "tiltLeft";
    case Control::TiltRight: return "tiltRight";
    case Control::Leave: return "leave";
    }
    return "";
}
} // namespace

void RaceScene::startGhost() {
    if (!Preferences(app.settings.store.database()).ghost()) return;
    GhostRun run;
    if (!loadGhost(app.engine.system.documentsDir, race_, carIndex_, run)) return;
    ghost_ = std::make_unique<GhostPlayer>(app.engine.display(), *world_, car_.poseParts, std::move(run));
    // Behind the vehicle, in front of the ground and the dangers built before it.
    if (!car_.poseParts.empty()) {
        const int at = world_->indexOf(car_.poseParts.front().get());
        if (at >= 0) world_->insert(static_cast<size_t>(at), ghost_->view());
    }
}

void RaceScene::press(Control c) { hold(c, true); }
void RaceScene::release(Control c) { hold(c, false); }

// A control goes down or up. The pedals run the motors while held; a tilt button sets the
// lean, and letting it go centres only the lean it set (the other may be held by then).
void RaceScene::hold(Control c, bool down) {
    const bool racing = state_ == State::Play && !ended_;
    if (racing) ghostRecorder_.control(std::string(down ? "press " : "release ") + controlName(c));
    switch (c) {
    case Control::Gas:
        if (car_.run) car_.run(down);
        break;
    case Control::Brake:
        if (car_.stop) car_.stop(down);
        break;
    case Control::TiltLeft:
    case Control::TiltRight: {
        const Tilt lean = c == Control::TiltLeft ? Tilt::Left : Tilt::Right;
        if (down) tilt_ = lean;
        else if (tilt_ == lean) tilt_ = Tilt::Center;
        break;
    }
    case Control::Leave:
        // Leaving acts on the release; once the finish or the fall has decided the race,
        // it changes nothing.
        if (!down && racing) lose(Ending::Left);
        break;
    }
}

void RaceScene::onFrame() {
    if (state_ != State::Play || paused_) return;
    const Settings& s = app.settings;
    const double S = s.profile.scaleQ;
    const double bx = car_.carBody->x, by = car_.carBody->y;
    // Finish before fall: a body past the finish and below the bottom wins.
    if (bx > groundWidth_ - 50 * S) {
        state_ = State::IsWin;
        dispatchEnd();
        return;
    }
    if (by > s.profile.dHeight + 150) {
        state_ = State::GameOver;
        dispatchEnd();
        return;
    }
    const bool onRoofBefore = roof_.seconds() > 0;
    if (overturned()) {
        lose(Ending::Flipped);
        return;
    }
    if (engineSound_) {
        if (!onRoofBefore && roof_.seconds() > 0) engineSound_->roof();
        const double vy = car_.body->linearVelocity().y;
        if (prevVy_ > 0) engineSound_->landed(prevVy_ - vy);  // a fall stopped short: a landing
        prevVy_ = vy;
        const double wheel = car_.drivenWheel ? car_.drivenWheel->angularVelocity() : 0;
        engineSound_->update(wheel, car_.vehicle ? car_.vehicle->model.maxSpeed : 0, car_.gasHeld && car_.gasHeld());
    }
    if (raceHud_) raceHud_->update(raceSeconds(), bx / (groundWidth_ - 50 * S));
    ghostRecorder_.record(car_.poseParts);
    if (ghost_) ghost_->step();
    if (tilt_ != Tilt::Center) {
        const double av = car_.body->angularVelocity();
        if (tilt_ == Tilt::Right && av < kTiltLimit - kTiltSlack) car_.body->setAngularVelocity(av + kTiltStep);
        if (tilt_ == Tilt::Left && av > -kTiltLimit + kTiltSlack) car_.body->setAngularVelocity(av - kTiltStep);
    }
    // The pedals act everywhere: without the vehicle's regulation its speed would freeze
    // on the last stretch, whatever the player pressed.
    if (car_.process) car_.process();
    // Once the world's right end is on screen the camera and the track's per-frame work
    // stand still; finish, fall, tilt and the pedals still work.
    if (-world_->x + s.profile.dWidth >= groundWidth_ * S) return;
    if (bx * S > 300 && bx < groundWidth_ * S - (s.profile.dWidth + 100) * S) world_->x = -(bx * S) + 300;
    const double rise = by > 300 ? prevBodyY_ - by : 0;
    track_->processBackground(groundWidth_, world_->x / S / 2, rise);
    prevBodyY_ = by;
}

void RaceScene::dispatchEnd() {
    app.engine.clock.performWithDelay(1, [this, alive = aliveToken()] {
        if (!alive) return;
        if (state_ == State::GameOver) lose(Ending::Fell);
        else if (state_ == State::IsWin) win();
    });
}

bool RaceScene::overturned() {
    // The motorbike's rider falls on his head: that ends the ride at once.
    if (car_.riderHead && car_.riderHead->touchingCount(collision::kWorld.categoryBits) > 0) return true;
    return roof_.update(car_.body->angle(), car_.body->touchingCount(collision::kWorld.categoryBits) > 0);
}

bool RaceScene::raceKey(const std::string& keyName, bool down) {
    if (keyName == "p" || keyName == "pause" || keyName == "back" || keyName == "pad_start") {
        if (down && !ended_) paused_ ? resume() : pause();
        return true;
    }
    if (keyName == "r") {
        if (down && !ended_) retry();
        return true;
    }
    if (paused_) return true;  // the pedals wait for the race to go on
    return keys_.onKey(keyName, down);
}

void RaceScene::pause() {
    if (paused_ || ended_ || state_ != State::Play) return;
    auto& eng = app.engine;
    paused_ = true;
    pausedSinceMs_ = eng.clock.now();
    if (physics_) physics_->pause();
    if (app.countdown) app.countdown->setPaused(true);
    eng.audio().setPaused(true);
    const bool rus = app.settings.store.game.lng == "rus";
    RaceCardDef def;
    def.name = "pause";
    def.title = rus ? "Пауза" : "Paused";
    def.lines = {rus ? "Заезд " + std::to_string(race_) : "Race " + std::to_string(race_)};
    def.buttons = {rus ? "Дальше" : "Go on", rus ? "Заново" : "Retry", rus ? "В бар" : "To the bar"};
    def.escapeChoice = 1;  // Escape on the overlay goes on
    def.onChoice = [this, alive = aliveToken()](int choice) {
        if (!alive) return;
        RaceScene& scene = *this;
        if (choice == 1) scene.resume();
        else if (choice == 2) scene.retry();
        else {
            scene.resume();
            scene.release(Control::Leave);
        }
    };
    card_ = std::make_unique<RaceCard>(eng, *hud_, app.settings.profile.dWidth, app.settings.profile.dHeight, std::move(def));
}

void RaceScene::resume() {
    if (!paused_) return;
    auto& eng = app.engine;
    paused_ = false;
    pausedMs_ += eng.clock.now() - pausedSinceMs_;
    if (card_ && card_->view() && card_->view()->name == "pause") card_.reset();
    if (physics_) physics_->start();
    if (app.countdown) app.countdown->setPaused(false);
    eng.audio().setPaused(false);
}

void RaceScene::retry() {
    if (app.options.autopilot && !ended_) return;  // the autopilot drives one race and reports it
    if (paused_) resume();
    if (!ended_) {
        ending_ = Ending::Left;  // a race given up for a new start counts as left
        endRace();
    }
    app.engine.clock.performWithDelay(1, [&director = app.director] { director.changeScene(scene::kPlay); });
}

void RaceScene::recordBest() {
    BestTimes times(app.settings.store.database());
    // Whole milliseconds of the race's time: a win ties an equal best, never beats it.
    const auto ms = static_cast<long long>(std::llround(raceSeconds() * 1000));
    if (ending_ == Ending::Won) newBest_ = times.recordWin(race_, carIndex_, ms);
    if (newBest_ && !app.settings.store.inMemoryOnly())
        saveGhost(app.engine.system.documentsDir, race_, carIndex_, ghostRecorder_.run(), ghostRecorder_.controls());
    bestMs_ = times.best(race_, carIndex_);
    if (!bestMs_ && newBest_) bestMs_ = ms;  // kept for this run only
}

void RaceScene::freeze() {
    frozen_ = true;
    if (physics_) physics_->pause();
}

void RaceScene::lose(Ending why) {
    if (ended_) return;
    ending_ = why;
    endRace();
    if (why == Ending::Left) leaveFor(scene::kBar);
    else showResult();
}

void RaceScene::win() {
    if (ended_) return;
    ending_ = Ending::Won;
    if (track_->isComplete) track_->isComplete();
    endRace();
    nextScene_ = sceneAfterWin(race_, app.settings.store.getQuest());
    showResult();
}

void RaceScene::showResult() {
    if (app.options.autopilot) return;  // the autopilot has reported and quits instead
    freeze();
    auto& eng = app.engine;
    const bool won = ending_ == Ending::Won;
    const bool rus = app.settings.store.game.lng == "rus";
    RaceResult result;
    result.won = won;
    result.seconds = raceSeconds();
    result.newBest = newBest_;
    if (bestMs_) result.bestSeconds = static_cast<double>(*bestMs_) / 1000.0;
    RaceCardDef def;
    def.name = "result";
    def.title = resultTitle(won ? "won" : lossCause(), rus);
    def.lines = resultLines(result, rus);
    if (won) def.buttons = {rus ? "Дальше" : "Go on"};
    else def.buttons = {rus ? "Заново" : "Retry", rus ? "В бар" : "To the bar"};
    def.onChoice = [this, alive = aliveToken(), won](int choice) {
        if (!alive) return;
        RaceScene& scene = *this;
        if (won) scene.leaveFor(scene.nextScene_);
        else if (choice == 1) scene.retry();
        else scene.leaveFor(scene::kBar);
    };
    card_ = std::make_unique<RaceCard>(eng, *hud_, app.settings.profile.dWidth, app.settings.profile.dHeight, std::move(def));
}

void RaceScene::endRace() {
    if (ended_) return;
    ended_ = true;
    endMs_ = app.engine.clock.now();
    auto& eng = app.engine;
    if (listening_) eng.clock.removeFrameListener(frameListener_);
    if (app.countdown) app.countdown->stop();
    if (track_ && track_->free) track_->free();
    if (engineSound_) engineSound_->stop();
    if (listening_) {
        eng.events.removeEventListener(exitListener_);
        eng.events.removeEventListener(gameOverListener_);
        eng.events.removeEventListener(focusListener_);
        eng.events.removeKeyListener(keyListener_);
        if (autopilot_) eng.clock.removeFrameListener(autopilotListener_);
        listening_ = false;
    }
    eng.touch.setMultitouch(false);
    if (paused_) resume();
    recordBest();
    if (app.options.raceCar > 0) report();
}

void RaceScene::leaveFor(SceneName next) {
    if (app.options.autopilot) return;  // the autopilot has reported and quits instead
    // A scene this build does not have yet (a quest scene) must not strand the player
    // on a finished race: the bar takes over.
    app.engine.clock.performWithDelay(1, [&director = app.director, next] {
        if (!director.changeScene(next)) director.changeScene(scene::kBar);
    });
}

void RaceScene::report() {
    const double t = raceSeconds();
    if (ending_ == Ending::Won) {
        std::printf("race %d car %d: won in %.2f s\n", race_, carIndex_, t);
    } else if (ending_ == Ending::None) {
        // The run stopped first (--frames): the race was neither won nor lost.
        std::printf("race %d car %d: unfinished at %.2f s\n", race_, carIndex_, t);
    } else {
        std::printf("race %d car %d: lost (%s) at %.2f s\n", race_, carIndex_, lossCause().c_str(), t);
    }
    std::fflush(stdout);
    if (app.options.autopilot) app.engine.requestQuit();
}

std::string RaceScene::lossCause() const {
    switch (ending_) {
    case Ending::Fell: return "fell";
    case Ending::Flipped: return "flipped";
    case Ending::Left: return "left";
    case Ending::Hazard: {
        // The hazard names its own cause; a "game_over" from elsewhere is just the hazard.
        std::string cause = track_ ? track_->lossCause() : std::string();
        return cause.empty() ? "hazard" : cause;
    }
    default: return {};
    }
}

void RaceScene::unloadMe() {
    auto& eng = app.engine;
    app.functions.stopMusic(music_);
    music_.reset();
    endRace();
    eng.clock.removeFrameListener(raceTimeListener_);
    raceTimeListener_ = 0;
    // The world keeps stepping a moment longer (bodies of the removed tree go with the
    // next step); then it stops and is released.
    if (physics_) {
        eng.clock.performWithDelay(300, [physics = physics_, hook = stepHook_, &eng] {
            physics->pause();
            eng.removeStepHook(hook);
        });
        stepHook_ = 0;
    }
    autopilot_.reset();
    track_.reset();
    car_ = RaceCar{};
    trackContext_.reset();
}

std::unique_ptr<Scene> newRaceScene(AppContext& app) { return std::make_unique<RaceScene>(app); }

} // namespace tarvik
