#include "race/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app_context.h"
#include "core/settings.h"
#include "race/race_scene.h"
#include "tracks/table_track.h"

namespace tarvik {

namespace {
double normalised(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}
constexpr double kCameraLead = 300;   ///< the camera keeps the body this far from the screen's left edge
constexpr double kAirGap = 100;       ///< body centre this far above the ground: in the air
constexpr double kLookAhead = 0.25;   ///< seconds of turning taken into account when leaning
constexpr double kHalfLength = 80;    ///< from the body's centre to its bumpers, with room
constexpr double kReach = 130;        ///< a danger whose bottom is higher above the ground is out of reach
constexpr double kWheelReach = 60;    ///< how high above the ground the wheels reach, bouncing a little
constexpr double kCruise = 260;       ///< pixels per second counted on with the gas held
constexpr double kAccel = 200;        ///< pixels per second squared counted on from a stand
constexpr double kFastCruise = 500;   ///< the soonest a danger can be reached: downhill, at full speed
constexpr double kFastAccel = 400;
constexpr double kSpareMs = 500;      ///< time kept in hand against a danger switching on
constexpr double kCaution = 1.3;      ///< crossing a danger is counted on to take this much longer
constexpr double kRoomToStand = 2 * kHalfLength + 20;  ///< between two dangers, room for the vehicle
constexpr double kCommitted = 0;     ///< a front this close to a danger drives on through it
constexpr int kPatienceFrames = 60 * 12;  ///< waiting this long, an affordable hit is taken
constexpr double kDangerLookAhead = 900;  ///< how far ahead dangers are watched
constexpr double kSteepDownhill = 7;  ///< degrees: too steep to wait on
constexpr double kRunUp = 250;        ///< a stand before the freeze leaves this much to gather speed
constexpr double kSlopeSearch = 500;  ///< how far back from a danger a place to stand is sought
constexpr double kStopShort = 60;     ///< where to wait before a danger
constexpr double kBraking = 120;     ///< pixels per second squared that braking is counted on for
constexpr double kLeastBraking = 30;  ///< pixels per second squared on the steepest way down
constexpr double kHold = 4;           ///< pixels per second around the wanted speed left to roll
constexpr double kNear = 40;          ///< pixels per second: slower than this near a stand, no gas
constexpr double kRearing = 25;       ///< degrees nose up against the ground: climbing what blocks the way
constexpr double kBlockedSpeed = 120;  ///< pixels per second: slower than this, rearing means blocked
constexpr double kGoingOver = 40;     ///< degrees nose up against the ground: about to go over backwards
constexpr double kRunUpWay = 180;     ///< backing off this far from what blocks the way, for a run-up
constexpr double kBackSpeed = 150;    ///< pixels per second: backing off no faster
constexpr double kBackLimit = 150;    ///< body x: never backing off nearer the world's left end
constexpr double kBoardLean = 4;      ///< degrees off level let go on the river's flat boards
} // namespace

std::optional<Control> Autopilot::controlOf(Pedal p) {
    if (p == Pedal::Gas) return Control::Gas;
    if (p == Pedal::Brake) return Control::Brake;
    return std::nullopt;
}

std::optional<Control> Autopilot::controlOf(Lean l) {
    if (l == Lean::Back) return Control::TiltLeft;
    if (l == Lean::Forward) return Control::TiltRight;
    return std::nullopt;
}

void Autopilot::findGround() {
    auto* track = dynamic_cast<const TableTrack*>(scene_.track());
    // A track whose ground is scenery only (race 4's river) is driven on what its hazard
    // lays over it: keep the vehicle level.
    const bool solid = track && track->table().hasGround && track->table().groundBodies;
    ground_ = solid ? &track->table().ground : nullptr;
    worldBottom_ = scene_.worldBottom();
}

std::optional<double> Autopilot::groundY(double x) const {
    if (!ground_) return std::nullopt;
    return worldBottom_ - ground_->heightAt(x);
}

bool Autopilot::onBoards() const {
    auto* track = dynamic_cast<const TableTrack*>(scene_.track());
    return track && track->table().hasGround && !track->table().groundBodies;
}

double Autopilot::freezeX() const {
    auto* track = dynamic_cast<const TableTrack*>(scene_.track());
    if (!track) return 1e9;
    const auto& profile = track->app().settings.profile;
    return scene_.groundWidth() - (profile.dWidth - kCameraLead) / profile.scaleQ;
}

double Autopilot::groundAngle(double x) const {
    auto a = groundY(x - 24), b = groundY(x + 24);
    if (!a || !b) return 0;
    return slopeDegrees(*b - *a);
}

double Autopilot::slopeDegrees(double rise) { return std::atan2(rise, 48.0) * 180 / M_PI; }

double Autopilot::secondsToCover(double distance, double speed, bool soonest) {
    if (distance <= 0) return 0;
    const double cruise = soonest ? kFastCruise : kCruise, accel = soonest ? kFastAccel : kAccel;
    const double v0 = std::clamp(speed, 0.0, cruise);
    const double rampTime = (cruise - v0) / accel, rampWay = (v0 + cruise) / 2 * rampTime;
    if (distance <= rampWay) return (-v0 + std::sqrt(v0 * v0 + 2 * accel * distance)) / accel;
    return rampTime + (distance - rampWay) / cruise;
}

std::optional<double> Autopilot::dangerAhead(engine::Point p, engine::Point v) {
    auto* track = dynamic_cast<const TableTrack*>(scene_.track());
    const Hazard* hazard = track ? track->hazard() : nullptr;
    if (!hazard) return std::nullopt;
    const double front = p.x + kHalfLength, rear = p.x - kHalfLength;
    // From the freeze on, dangers keep the state they have then, and the vehicle cannot
    // be driven off a stand any more.
    const double freeze = freezeX();
    if (p.x >= freeze) return std::nullopt;
    std::vector<DangerZone> zones;
    for (const DangerZone& z : hazard->dangerZones()) {
        const ReachedZone& r = reachOf(z);
        if (!r.inReach) continue;
        DangerZone reached = z;
        reached.left = r.reachedLeft;
        reached.right = r.reachedRight;
        zones.push_back(reached);
    }
    reachSeen_.swap(reachNow_);
    reachNow_.clear();
    std::sort(zones.begin(), zones.end(), [](const DangerZone& a, const DangerZone& b) { return a.left < b.left; });
    // Dangers closer together than the vehicle can stand between are crossed in one go.
    std::vector<std::vector<DangerZone>> groups;
    for (const DangerZone& z : zones) {
        if (!groups.empty() && z.left - groups.back().back().right < kRoomToStand) groups.back().push_back(z);
        else groups.push_back({z});
    }
    double passedRight = -1e9;  ///< the end of the last danger passed or being crossed
    for (const auto& group : groups) {
        double left = group.front().left, right = group.front().right;
        for (const auto& z : group) right = std::max(right, z.right);
        if (right < rear) {                   // passed
            passedRight = right;
            continue;
        }
        if (left < front + kCommitted) {      // being crossed: drive on
            waitedFrames_ = 0;
            passedRight = right;
            continue;
        }
        // Wait where the vehicle can stand: above a slope that runs down into the danger,
        // unless it is already on that slope.
        double stand = standBefore(left, passedRight);
        if (stand < front - kHalfLength) stand = left - kStopShort;
        // Clear of the danger behind; where the room is short, in the middle of it.
        const double clear = passedRight + 2 * kHalfLength;
        if (stand < clear) stand = clear <= left - kStopShort ? clear : (clear + left - kCommitted) / 2;
        stand = std::min(stand, freeze + kHalfLength - kRunUp);
        const double gap = std::max(stand - front, std::min(0.0, left - kStopShort - front));
        if (gap > kDangerLookAhead) return std::nullopt;
        // Would it hurt while the vehicle is inside it, driving on from here?
        int hurts = 0;
        bool fatal = false;
        for (const auto& z : group) {
            double enterMs = secondsToCover(z.left - front, v.x, true) * 1000;
            double leaveMs = secondsToCover(z.right - rear, v.x) * 1000 * kCaution + kSpareMs;
            if (z.right + kHalfLength > freeze) {  // what it is at the freeze, it stays
                const double freezeMs = secondsToCover(freeze - p.x, v.x) * 1000;
                enterMs = std::min(enterMs, secondsToCover(freeze - p.x, v.x, true) * 1000);
                leaveMs = std::min(leaveMs, freezeMs * kCaution + kSpareMs);
            }
            const bool before = z.hurtsInMs > 0 && leaveMs < z.hurtsInMs;
            const double quietFrom = z.hurtsInMs + z.hurtsForMs + kSpareMs;
            const bool between = enterMs > quietFrom && leaveMs < z.hurtsInMs + z.hurtsForMs + z.quietForMs;
            if (before || between) continue;
            if (z.fatal) fatal = true;
            ++hurts;
        }
        if (hurts == 0) {  // drive through it, and look at the next one
            passedRight = right;
            continue;
        }
        // A careful driver waits for it to pass; after a long wait a hit that can be
        // afforded is taken rather than waiting on, but never one that ends the race.
        const bool patienceLost = waitedFrames_ > kPatienceFrames && hurts < hazard->hitsLeft();
        if (!fatal && patienceLost) {
            passedRight = right;
            continue;
        }
        return gap;
    }
    return std::nullopt;
}

double Autopilot::standBefore(double left, double passedRight) {
    for (const Stand& s : stands_)
        if (s.ground == ground_ && s.worldBottom == worldBottom_ && s.left == left && s.passedRight == passedRight) return s.stand;
    double stand = left - kStopShort;
    while (stand > left - kStopShort - kSlopeSearch && stand - 2 * kHalfLength > passedRight &&
           std::max(groundAngle(stand - 24), groundAngle(stand - 2 * kHalfLength)) > kSteepDownhill)
        stand -= 16;
    if (stands_.size() >= 16) stands_.clear();  // a few dangers at a time: old ones go
    stands_.push_back({ground_, worldBottom_, left, passedRight, stand});
    return stand;
}

const Autopilot::ReachedZone& Autopilot::reachOf(const DangerZone& z) {
    // Most dangers stand still: what was found for the same place last frame holds.
    for (const ReachedZone& seen : reachSeen_)
        if (seen.left == z.left && seen.right == z.right && seen.bottom == z.bottom) return reachNow_.emplace_back(seen);
    ReachedZone r{z.left, z.right, z.bottom, false, z.left, z.right};
    const auto ground = groundY((z.left + z.right) / 2);
    if (!(ground && *ground - z.bottom > kReach)) {  // else it hovers out of reach
        // Where the ground falls away below it, the wheels pass under its edges.
        const auto under = [&](double x) {
            auto g = groundY(x);
            return g && *g - kWheelReach > z.bottom;
        };
        while (r.reachedRight > r.reachedLeft && under(r.reachedRight)) r.reachedRight -= 8;
        while (r.reachedLeft < r.reachedRight && under(r.reachedLeft)) r.reachedLeft += 8;
        r.inReach = r.reachedRight > r.reachedLeft;
    }
    return reachNow_.emplace_back(r);
}

void Autopilot::setPedal(Pedal p) {
    if (p == pedal_) return;
    if (auto c = controlOf(pedal_)) controls_.release(*c);
    pedal_ = p;
    if (auto c = controlOf(p)) controls_.press(*c);
}

void Autopilot::press(Pedal p) {
    // A pedal pressed again holds the wheels at the speed they turn now and pulls them
    // round from there, so pressing it every frame brakes without winding the motor up.
    if (p == pedal_) setPedal(Pedal::None);
    setPedal(p);
}

void Autopilot::setLean(Lean l) {
    if (l == lean_) return;
    if (auto c = controlOf(lean_)) controls_.release(*c);
    lean_ = l;
    if (auto c = controlOf(l)) controls_.press(*c);
}

void Autopilot::drive() {
    if (scene_.state() != RaceScene::State::Play || scene_.ended()) return;
    const auto& body = scene_.car().body;
    if (!body) return;
    findGround();
    ++frames_;
    if (scene_.raceSeconds() > kGiveUpSeconds) {
        controls_.release(Control::Leave);
        return;
    }
    const engine::Point p = body->position();
    const engine::Point v = body->linearVelocity();
    const double angle = normalised(body->angle());
    const double spin = body->angularVelocity();
    const auto ground = groundY(p.x);
    const bool inAir = ground && *ground - p.y > kAirGap;

    const double pitch = normalised(angle - groundAngle(p.x));  // negative: nose up against the ground
    if (backingTo_) {
        // Backing off for a run-up at what blocked the way (a wall of crates), with the
        // nose kept down.
        if (p.x <= *backingTo_ || p.x < kBackLimit) {
            backingTo_.reset();
            setPedal(Pedal::Gas);
        } else {
            setPedal(v.x > -kBackSpeed ? Pedal::Brake : Pedal::None);
        }
        setLean(pitch < -10 ? Lean::Forward : pitch > 10 ? Lean::Back : Lean::None);
        return;
    }
    // Climbing slowly up something it cannot drive over: a careful driver lets go before
    // the vehicle goes over backwards, backs off and comes at it again with speed.
    if (!inAir && reverseFrames_ == 0 && v.x < kBlockedSpeed && pitch < -kRearing) {
        backingTo_ = p.x - kRunUpWay;
        stuckFrames_ = 0;
        setPedal(Pedal::None);
        setLean(Lean::Forward);
        return;
    }
    // Pedals: gas, except a short reverse when the vehicle has been stuck for a while.
    if (reverseFrames_ > 0) {
        --reverseFrames_;
        setPedal(Pedal::Brake);
    } else if (const auto gap = dangerAhead(p, v)) {
        // Come to a stop short of it: no faster than braking can still undo, and stand
        // there (each press holds the wheels at their speed and then pulls them round).
        stuckFrames_ = 0;
        // Downhill the brakes hold less.
        // Only ground that falls away can make it steeper than level, so ground that does
        // not is passed without its angle.
        double downhill = 0;
        for (double x = p.x; x < p.x + std::max(0.0, *gap) + kHalfLength; x += 16) {
            const auto a = groundY(x - 24), b = groundY(x + 24);
            if (a && b && *b - *a > 0) downhill = std::max(downhill, slopeDegrees(*b - *a));
        }
        const double braking = std::max(kLeastBraking, kBraking - 3 * downhill);
        const double target = std::sqrt(std::max(0.0, *gap) * 2 * braking);
        if (inAir) setPedal(Pedal::None);  // a wheel spun up in the air would surge on landing
        else if (v.x > target + kHold) setPedal(Pedal::Brake);
        else if ((v.x < target / 2 && target > kNear) || v.x < -kHold) setPedal(Pedal::Gas);  // gas winds the wheels up: early off
        else setPedal(Pedal::None);
        if (std::abs(v.x) < 2 * kHold) ++waitedFrames_;
    } else {
        setPedal(Pedal::Gas);
        stuckFrames_ = (!inAir && std::abs(v.x) < 15) ? stuckFrames_ + 1 : 0;
        if (stuckFrames_ > 120) {
            stuckFrames_ = 0;
            reverseFrames_ = 45;
        }
    }

    // Lean: keep the body parallel to the ground under it, or where it will land.
    double aimX = p.x + 30;
    if (inAir) aimX = p.x + v.x * 0.45;
    const double target = groundAngle(aimX);
    const double error = normalised(angle + spin * kLookAhead - target);  // positive: nose too low
    // On the boards over the river, held close to level: a vehicle let tip further there
    // lands on a board end, or on the step where a loose board lies on another, askew.
    const double threshold = inAir ? 8 : onBoards() ? kBoardLean : 24;
    if (error > threshold) setLean(Lean::Back);
    else if (error < -threshold) setLean(Lean::Forward);
    else setLean(Lean::None);
    // Rearing steeply, the motor's pull would lift the nose on over: let the gas go.
    if (!inAir && pitch < -kGoingOver && pedal_ == Pedal::Gas) setPedal(Pedal::None);
}

} // namespace tarvik
