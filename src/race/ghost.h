#pragma once
// The ghost of the best run: while a race is driven its vehicle's pose (position and turn
// of the body, the wheels and, on the motorbike, the rider's parts) is kept frame by
// frame, with the controls the driver pressed and the race's seed. When the race is won
// in a new best time, the run is written to the documents folder as
// ghosts/race<N>-car<M>.ghost (the poses) beside race<N>-car<M>.tape (the controls).
// Driven again with that vehicle, a see-through copy of the vehicle follows the stored
// poses (no second simulation runs).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/group.h"

namespace engine {
class Display;
}

namespace tarvik {

struct Pose {
    double x, y, rotation;
};

/// A run: for each frame one pose per part, in the order of the vehicle's pose parts.
struct GhostRun {
    std::uint32_t seed = 0;
    int parts = 0;
    std::vector<Pose> poses;  ///< frames x parts
    size_t frames() const { return parts > 0 ? poses.size() / static_cast<size_t>(parts) : 0; }
};

/// The files of race `race` with vehicle `car` in `documents`.
std::filesystem::path ghostPath(const std::filesystem::path& documents, int race, int car);
std::filesystem::path ghostTapePath(const std::filesystem::path& documents, int race, int car);

/// Writes a run and its controls ("<frame> <press|release> <control>" lines); false when
/// either file cannot be written (nothing else is lost: the race has ended).
bool saveGhost(const std::filesystem::path& documents, int race, int car, const GhostRun& run, const std::vector<std::string>& controls);
/// Reads a run; false (and an empty run) when there is none or it is damaged.
bool loadGhost(const std::filesystem::path& documents, int race, int car, GhostRun& run);

class GhostRecorder {
public:
    /// One running frame: the poses of `parts`.
    void record(const std::vector<engine::ObjectPtr>& parts);
    /// A control pressed or released at the current frame.
    void control(const std::string& what);
    GhostRun& run() { return run_; }
    const std::vector<std::string>& controls() const { return controls_; }

private:
    GhostRun run_;
    std::vector<std::string> controls_;
    size_t frame_ = 0;
};

/// The see-through copy of the vehicle that drives the stored run.
class GhostPlayer {
public:
    static constexpr double kAlpha = 0.35;
    /// Copies of `parts` (pictures with their paths and sizes) in `world`, behind the
    /// vehicle; nothing shows when the run has another number of parts.
    GhostPlayer(engine::Display& display, engine::Group& world, const std::vector<engine::ObjectPtr>& parts, GhostRun run);
    /// Moves the copy to the next frame's poses; after the run's end the ghost is gone.
    void step();
    const engine::GroupPtr& view() const { return group_; }
    size_t frame() const { return frame_; }

private:
    engine::GroupPtr group_;
    std::vector<engine::ObjectPtr> copies_;
    GhostRun run_;
    size_t frame_ = 0;
};

} // namespace tarvik
