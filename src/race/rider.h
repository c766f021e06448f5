#pragma once
// The rider of the motorbike: a rag doll of eight small round bodies linked by seven
// pivots with rotation limits. Built upright and straight; three of the limits exclude
// that pose, so the joint solver bends the figure into a riding pose in its first steps.
// Nothing in the game reads the figure's state: it is picture and physics only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/physics/physics.h"

namespace tarvik {

struct AppContext;

struct RiderPart {
    engine::ImagePtr view;  ///< media/play/humans/man/<name>.png at its table size
    engine::BodyPtr body;   ///< a dynamic circle centred on the picture
};

class Rider {
public:
    RiderPart head, trunk, hand1, hand2, hand3, leg1, leg2, leg3;
    /// The seven joints within the figure, in the order of the joint table.
    std::vector<engine::JointPtr> joints;

    /// The parts in the order they are inserted (back to front).
    std::array<RiderPart*, 8> parts() { return {&leg1, &leg2, &leg3, &trunk, &hand1, &hand2, &hand3, &head}; }
};

/// Builds the figure into `group` with its reference point at (x, y): the eight pictures
/// (inserted back to front: legs, trunk, hands, head), their bodies, then the joints.
std::unique_ptr<Rider> newMan(AppContext& app, engine::Physics& physics, engine::Group& group, double x, double y);

} // namespace tarvik
