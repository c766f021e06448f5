#pragma once
// A stack of crates (`box1`): seventeen loose pieces, each a picture with a dynamic body
// from the crate shape library, held together by weld joints. A stack is what the
// track's table describes: its pieces in drawing order and its joints in order.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/physics/physics.h"
#include "shapes/shape_set.h"

namespace tarvik {

struct AppContext;

struct CratePieceDef {
    std::string piece;  ///< "2.4"
    std::string file;   ///< its picture, under the folder of the pieces
    double width = 0, height = 0;
    double x = 0, y = 0;  ///< centre, relative to the stack's offset
    std::string shape;    ///< its shape in the library
};

struct CrateStackDef {
    std::string folder;  ///< "media/play/race/8/box1/"
    std::vector<CratePieceDef> pieces;
    struct Weld {
        int a, b, anchor;  ///< indices into pieces
    };
    std::vector<Weld> joints;
};

/// Reads the pieces and joints from a hazard's table; false with the fault in `error`.
bool parseCrateStack(const nlohmann::json& table, const std::string& folder, CrateStackDef& out, std::string& error);

struct CrateStack {
    std::vector<engine::ImagePtr> pieces;
    std::vector<engine::BodyPtr> bodies;
    std::vector<engine::JointPtr> jn;  ///< the joints still intact, in order
};

/// Builds one stack in `group` at the offset (dx, dy) from a fresh set of `shapes`.
CrateStack newBox(AppContext& app, engine::Physics& physics, engine::Group& group, const CrateStackDef& def, const ShapeSet& shapes,
                  double dx, double dy);

} // namespace tarvik
