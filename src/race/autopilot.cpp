#include "race/autopilot.h"

#include <algorithm>
#include <cmath>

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
constexpr double kAirGap = 100;       ///< body centre this far above the ground: in the air
constexpr double kLookAhead = 0.25;   ///< seconds of turning taken into account when leaning
constexpr double kHalfLength = 80;    ///< from the body's centre to its bumpers, with room
constexpr double kReach = 130;        ///< a danger whose bottom is higher above the ground is out of reach
constexpr double kCrossSpeed = 110;   ///< pixels per second counted on for crossing a danger
constexpr double kSpareMs = 1000;     ///< time kept in hand against a danger switching on
constexpr double kDangerLookAhead = 900;  ///< how far ahead dangers are watched
constexpr double kSteepDownhill = 7;  ///< degrees: too steep to wait on
constexpr double kStopShort = 40;     ///< where to wait before a danger
constexpr double kBraking = 90;      ///< pixels per second squared that braking is counted on for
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

std::optional<double> Autopilot::groundY(double x) const {
    auto* track = dynamic_cast<const TableTrack*>(scene_.track());
    // A track whose ground is scenery only (race 4's river) is driven on what its hazard
    // lays over it: keep the vehicle level.
    if (!track || !track->table().hasGround || !track->table().groundBodies) return std::nullopt;
    return scene_.worldBottom() - track->table().ground.heightAt(x);
}

double Autopilot::groundAngle(double x) const {
    auto a = groundY(x - 24), b = groundY(x + 24);
    if (!a || !b) return 0;
    return std::atan2(*b - *a, 48.0) * 180 / M_PI;
}

std::optional<double> Autopilot::dangerAhead(engine::Point p, engine::Point v) const {
    auto* track = dynamic_cast<const TableTrack*>(scene_.track());
    const Hazard* hazard = track ? track->hazard() : nullptr;
    if (!hazard) return std::nullopt;
    const double front = p.x + kHalfLength, rear = p.x - kHalfLength;
    const double speed = std::max(v.x, kCrossSpeed);
    std::optional<double> nearest;
    for (const DangerZone& z : hazard->dangerZones()) {
        if (z.right < rear || z.left < front) continue;  // behind, or already being crossed
        const double gap = z.left - front;
        if (gap > kDangerLookAhead || (nearest && gap > *nearest)) continue;
        const auto ground = groundY((z.left + z.right) / 2);
        if (ground && *ground - z.bottom > kReach) continue;  // hovers out of reach
        const double enterMs = gap / speed * 1000;
        const double leaveMs = (z.right - rear) / kCrossSpeed * 1000 * 1.3;
        const bool crossesBefore = z.hurtsInMs > 0 && leaveMs + kSpareMs < z.hurtsInMs;
        const bool arrivesAfter = enterMs > z.hurtsInMs + z.hurtsForMs + kSpareMs;
        if (crossesBefore || arrivesAfter) continue;
        // Wait where the vehicle can stand: above a slope that runs down into the danger.
        double stand = z.left;
        while (stand > front && groundAngle(stand - 24) > kSteepDownhill) stand -= 16;
        nearest = stand - front;
    }
    return nearest;
}

void Autopilot::setPedal(Pedal p) {
    if (p == pedal_) return;
    if (auto c = controlOf(pedal_)) controls_.release(*c);
    pedal_ = p;
    if (auto c = controlOf(p)) controls_.press(*c);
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

    // Pedals: gas, except a short reverse when the vehicle has been stuck for a while.
    if (reverseFrames_ > 0) {
        --reverseFrames_;
        setPedal(Pedal::Brake);
    } else if (const auto gap = dangerAhead(p, v)) {
        // Come to a stop short of it: no faster than braking can still undo.
        stuckFrames_ = 0;
        const double allowed = std::sqrt(std::max(0.0, *gap - kStopShort) * kBraking);
        if (v.x > allowed) setPedal(Pedal::Brake);
        else setPedal(*gap > kStopShort + 40 ? Pedal::Gas : Pedal::None);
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
    const double threshold = inAir ? 8 : 24;
    if (error > threshold) setLean(Lean::Back);
    else if (error < -threshold) setLean(Lean::Forward);
    else setLean(Lean::None);
}

} // namespace tarvik
