/*
 * Reads a crate stack from its JSON table and builds it in the world as dynamic bodies welded
 * together. parseCrateStack turns the piece names in the joints into indexes, and newBox uses
 * those same indexes for its pictures and bodies, so the order of the pieces must stay the same
 * from one to the other.
 */
#include "tracks/hazards/crate_stack.h"

#include <algorithm>

#include "core/app_context.h"
#include "engine/engine.h"

namespace tarvik {

// Works on a local definition and moves it to `out` only at the end, so a failed parse leaves
// `out` as it was.
bool parseCrateStack(const nlohmann::json& table, const std::string& folder, CrateStackDef& out, std::string& error) {
    CrateStackDef def;
    def.folder = folder;
    try {
        for (const auto& p : table.at("pieces")) {
            CratePieceDef piece;
            piece.piece = p.at("piece").get<std::string>();
            piece.file = p.at("file").get<std::string>();
            piece.width = p.at("size").at(0).get<double>();
            piece.height = p.at("size").at(1).get<double>();
            piece.x = p.at("at").at(0).get<double>();
            piece.y = p.at("at").at(1).get<double>();
            piece.shape = p.at("shape").get<std::string>();
            def.pieces.push_back(std::move(piece));
        }
        // Needs the pieces read first. When two pieces share a name, the joints get the first one.
        auto indexOf = [&](const std::string& name) {
            auto it = std::find_if(def.pieces.begin(), def.pieces.end(), [&](const auto& p) { return p.piece == name; });
            if (it == def.pieces.end()) throw std::runtime_error("a joint names the piece \"" + name + "\", which the stack lacks");
            return static_cast<int>(it - def.pieces.begin());
        };
        for (const auto& j : table.at("joints"))
            def.joints.push_back(
                {indexOf(j.at(0).get<std::string>()), indexOf(j.at(1).get<std::string>()), indexOf(j.at(2).get<std::string>())});
    } catch (const std::exception& e) {
        // Missing keys, values of the wrong type and unknown piece names all arrive here as
        // exceptions and become one message.
        error = std::string("the crate stack: ") + e.what();
        return false;
    }
    out = std::move(def);
    return true;
}

// The joint indexes are used without a range check, so each must be below the number of pieces, as
// parseCrateStack ensures.
CrateStack newBox(AppContext& app, engine::Physics& physics, engine::Group& group, const CrateStackDef& def, const ShapeSet& shapes,
                  double dx, double dy) {
    CrateStack stack;
    auto& display = app.engine.display();
    for (const auto& p : def.pieces) {
        auto image = display.newImageRect(&group, def.folder + p.file, p.width, p.height);
        image->name = "crate" + p.piece;
        image->x = dx + p.x;
        image->y = dy + p.y;
        stack.bodies.push_back(physics.addBody(image, engine::BodyType::Dynamic, shapes.get(p.shape)));
        stack.pieces.push_back(std::move(image));
    }
    // Welding waits until every body exists, because a joint may name pieces in any order.
    for (const auto& j : def.joints) {
        engine::WeldJointDef weld;
        // The weld point is the position of the anchor piece after the shift: a piece at (40, -20)
        // with an offset of (1000, 300) gives (1040, 280).
        weld.anchor = {stack.pieces[j.anchor]->x, stack.pieces[j.anchor]->y};
        stack.jn.push_back(physics.newWeldJoint(*stack.bodies[j.a], *stack.bodies[j.b], weld));
    }
    return stack;
}

} // namespace tarvik
