#pragma once
// Race 4's bridge as tests and tools see it: the posts of each segment and the boards
// with their pivots, once built (see bridge.cpp).
#include <vector>

#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/physics/physics.h"
#include "tracks/hazards/hazard.h"

namespace tarvik {

class BridgeHazard : public Hazard {
public:
    struct Post {
        engine::CirclePtr view;  ///< invisible
        engine::BodyPtr body;    ///< static circle of radius 10
    };
    struct Board {
        engine::ImagePtr view;
        engine::BodyPtr body;
        std::vector<engine::JointPtr> pivots;  ///< to the segment's anchor
        std::vector<double> limits;            ///< degrees either way; 0 holds the board fixed
    };

    using Hazard::Hazard;
    /// The posts, per segment (the segment's `points`).
    const std::vector<std::vector<Post>>& posts() const { return posts_; }
    /// Every board built, left to right; none without boards in the inventory.
    const std::vector<Board>& boards() const { return boards_; }

protected:
    std::vector<std::vector<Post>> posts_;
    std::vector<Board> boards_;
};

} // namespace tarvik
