#pragma once
// A driver for tests and demos (--autopilot). It uses only the race's own controls (gas,
// brake, tilt) and what a player sees: where the vehicle is, how it is turned and how
// fast it moves and turns, and the ground ahead. It holds the gas, keeps the vehicle
// level with the ground under it (in the air: with the ground where it will land),
// backs up when it is stuck, backs off and comes again with a run-up when it rears up
// against something it cannot climb (race 8's crates), waits before a danger that would
// hurt while it crosses (as the track's hazard shows where and when), and gives up
// (leaves for the bar) after three minutes.
#include <optional>
#include <vector>

#include "engine/display/geometry.h"
#include "race/race_controls.h"

namespace tarvik {

class RaceScene;
struct DangerZone;
namespace surface {
struct Profile;
}

class Autopilot {
public:
    Autopilot(const RaceScene& scene, ControlSink& controls) : scene_(scene), controls_(controls) {}

    /// One frame of driving.
    void drive();

    static constexpr double kGiveUpSeconds = 180;

private:
    enum class Pedal { None, Gas, Brake };
    enum class Lean { None, Back, Forward };
    /// The control a pedal or a lean holds down; none for letting go.
    static std::optional<Control> controlOf(Pedal p);
    static std::optional<Control> controlOf(Lean l);
    void setPedal(Pedal p);
    /// Presses the pedal afresh (releasing it first when it is held).
    void press(Pedal p);
    void setLean(Lean l);
    /// Finds the surface the vehicle drives on, once a frame, for groundY.
    void findGround();
    /// Height of the ground (world y) at world x, if the track shows its surface.
    std::optional<double> groundY(double x) const;
    /// True on a track whose ground is scenery, driven on what its hazard lays over it
    /// (race 4's boards over the river).
    bool onBoards() const;
    /// The body x from which the world's right end is on screen: from there on the track
    /// (its dangers too) and the vehicle's motor regulation stand still.
    double freezeX() const;
    /// The ground's slope angle at x, degrees clockwise (downhill is positive).
    double groundAngle(double x) const;
    /// The angle of a slope that rises `rise` pixels over 48 (groundAngle's measure).
    static double slopeDegrees(double rise);
    /// The distance to the nearest danger ahead that would hurt while the vehicle
    /// crosses it, so that the vehicle should wait short of it; none when the way is safe.
    std::optional<double> dangerAhead(engine::Point position, engine::Point velocity);
    /// Seconds to drive `distance` from `speed` with the gas held: a cautious guess, or
    /// the soonest it can take.
    static double secondsToCover(double distance, double speed, bool soonest = false);

    const RaceScene& scene_;
    ControlSink& controls_;
    Pedal pedal_ = Pedal::None;
    Lean lean_ = Lean::None;
    int stuckFrames_ = 0;
    int reverseFrames_ = 0;
    int frames_ = 0;
    int waitedFrames_ = 0;  ///< frames stood before the danger ahead
    std::optional<double> backingTo_;  ///< backing off for a run-up, down to this body x
    const surface::Profile* ground_ = nullptr;  ///< this frame's surface; none: drive level
    double worldBottom_ = 0;
    /// Where a danger at (left, right, bottom) meets the wheels: out of reach, or its
    /// left and right ends trimmed where the ground falls away below it.
    struct ReachedZone {
        double left, right, bottom;
        bool inReach;
        double reachedLeft, reachedRight;
    };
    const ReachedZone& reachOf(const DangerZone& z);
    std::vector<ReachedZone> reachSeen_, reachNow_;  ///< last frame's dangers, and this frame's
    /// Where to wait for a danger whose left end is `left`, past the danger that ends at
    /// `passedRight`: above a slope that runs down into it, unless there is no such place.
    /// It depends on nothing else, and a vehicle waiting asks it every frame, so the
    /// places found are kept.
    double standBefore(double left, double passedRight);
    struct Stand {
        const surface::Profile* ground;
        double worldBottom, left, passedRight, stand;
    };
    std::vector<Stand> stands_;
};

} // namespace tarvik
