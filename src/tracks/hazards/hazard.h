#pragma once
// A track's danger: the gas clock, the emissions, the bridge, the crates... A track's
// table names its hazard ("hazard": {"kind": "...", ...}); the table track makes it
// from the list of hazards (hazard_list.cpp) and drives it through the track contract:
// built with the world and the front groups, stepped every running frame, told of a
// win, freed when the race ends for any reason. A hazard ends the race by calling
// `lose(cause)`, which raises the app-wide "game_over" once.
//
// A new hazard is one file deriving from Hazard plus one line in hazard_list.cpp.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/liveness.h"
#include "engine/display/group.h"
#include "engine/engine_fwd.h"
#include "engine/non_copyable.h"

namespace tarvik {

struct AppContext;
class TableTrack;

/// What a hazard is built with. Its timers, tweens and "system time" use `clock` and
/// `tweens` (the race's own time, which stands still while the race is paused), never
/// the engine's.
struct HazardContext {
    AppContext& app;
    engine::Physics& physics;
    engine::Clock& clock;    ///< the race's clock
    engine::Tweens& tweens;  ///< tweens on the race's clock
    TableTrack& track;             ///< its table, ground shapes, layers and picture folder
    const nlohmann::json& params;  ///< the table's "hazard" object (its "kind" and its numbers)
};

/// A stretch of the track that hurts, as a driver who looks ahead sees it: where it
/// reaches and when it hurts.
struct DangerZone {
    double left = 0, right = 0;  ///< world x
    double top = 0, bottom = 0;  ///< world y (down) of its reach
    double hurtsInMs = 0;        ///< 0: it hurts now
    double hurtsForMs = 0;       ///< how long it then hurts (from now, when it hurts now)
    double quietForMs = 0;       ///< how long it stays harmless after that
    bool fatal = false;          ///< touching it ends the race at once
};

class Hazard : engine::NonCopyable {
public:
    explicit Hazard(HazardContext& context) : context_(context) {}
    virtual ~Hazard() = default;

    /// Builds the hazard's objects of the world, after the ground segments.
    virtual void buildWorld(engine::Group& /*world*/) {}
    /// Builds the hazard's labels, clocks and front objects, after the front layers.
    virtual void buildFront(engine::Group& /*front*/) {}
    /// Every running frame, after the scenery has moved: W the ground width, X the
    /// camera, R the rise (as the track's processBackground gets them).
    virtual void step(double /*groundWidth*/, double /*cameraX*/, double /*rise*/) {}
    /// The race was won, before the table's progress is written.
    virtual void onWin() {}
    /// The race has ended for any reason (won, lost, left): stop clocks and sounds.
    virtual void free() {}
    /// False for a hazard with nothing to clean up: its track then has no free().
    virtual bool cleansUp() const { return true; }

    /// What hurts where and when, for drivers that look ahead (the autopilot).
    virtual std::vector<DangerZone> dangerZones() const { return {}; }
    /// Hits the vehicle can still take before the race is lost (0: it takes none, or the
    /// hazard does not count hits).
    virtual int hitsLeft() const { return 0; }

    /// Why this hazard ended the race ("gas", "emission", "hits", "fire", "short"), or
    /// empty while it has not.
    const std::string& lossCause() const { return cause_; }

    /// For clock, timer and tween callbacks that may come after the race: dead once the
    /// hazard is destroyed (see core/liveness.h).
    AliveToken aliveToken() const { return liveness_.token(); }

protected:
    /// Ends the race as lost by this hazard; only the first call counts.
    void lose(const std::string& cause);

    HazardContext& context_;

private:
    std::string cause_;
    Liveness liveness_;
};

using HazardFactory = std::unique_ptr<Hazard> (*)(HazardContext&);

/// The factory of the hazard kind `kind` from the list of hazards, or nullptr.
HazardFactory findHazard(const std::string& kind);

} // namespace tarvik
