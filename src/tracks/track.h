#pragma once
// The contract of a track, `ground<N>`. The race scene calls, in this order:
// newBackground, getBgHeight, newGround, (the car is built), newGroundFront, then
// processBackground every running frame; on a win isComplete if the track has it, and
// free if it has it once the race has ended for any reason. A track loses the race by
// dispatching the app-wide event "game_over"; lossCause then says why.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/engine_fwd.h"

namespace tarvik {

struct AppContext;

/// What a track is built with: the application, the race's physics world and the
/// race's own time. Every timer, tween and "system time" of a track or its hazard uses
/// `clock` and `tweens`, never the engine's: they stand still while the race is paused.
struct TrackContext {
    AppContext& app;
    engine::Physics& physics;
    engine::Clock& clock;    ///< the race's clock (now() in ms, performWithDelay, frame listeners)
    engine::Tweens& tweens;  ///< tweens on the race's clock
    int car = 1;             ///< the vehicle driven (the saved one, or the one --car names)
};

class Track {
public:
    virtual ~Track() = default;

    /// Builds the background layers into `group`, then sends `group` to the back.
    virtual void newBackground(engine::Group& group) = 0;
    /// The height of the track's designated background layer.
    virtual double getBgHeight() const = 0;
    /// Builds the ground segments and the hazard objects of the world into `group`.
    virtual void newGround(engine::Group& group, double bgHeight) = 0;
    /// Builds the foreground layers and hazard labels and sets the group's scale and offset.
    virtual void newGroundFront(engine::Group& group) = 0;
    /// Every running frame: W the ground width, X the camera (world x / S / 2), R the rise.
    virtual void processBackground(double groundWidth, double cameraX, double rise) = 0;

    /// Why the track's hazard ended the race ("gas", "emission", ...), empty if it did not.
    virtual std::string lossCause() const { return {}; }

    /// Optional: writes the story progress of a win. Empty on tracks without it.
    std::function<void()> isComplete;
    /// Optional: clean-up when the race ends. Empty on tracks without it.
    std::function<void()> free;
};

/// Builds the track of `race` from its table (data/tracks/track<N>.json) with the hazard
/// the table names; nullptr with the reason in `error` when there is no such race, its
/// table cannot be read or it names a hazard that does not exist.
std::unique_ptr<Track> makeTrack(int race, TrackContext& context, std::string& error);

} // namespace tarvik
