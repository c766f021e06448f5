// Race 4's bridge: the river has no ground to drive on, only hidden posts standing out
// of the water and, when the player brings boards (item 12), a chain of boards over
// them. Some boards turn on pivots within their limits (a limit of 0 holds a board
// fixed), the others lie loose on the posts. Without boards the vehicle falls into
// the river, and the race scene's fall rule ends the race. Boards are never used up.
#include <memory>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "core/json_number.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "shapes/shape_set.h"
#include "tracks/hazards/bridge.h"
#include "tracks/layer_expr.h"
#include "tracks/table_track.h"

namespace tarvik {

namespace {

class Bridge : public BridgeHazard {
public:
    explicit Bridge(HazardContext& context) : BridgeHazard(context) {}

    bool cleansUp() const override { return false; }

    void buildWorld(engine::Group& world) override {
        AppContext& app = context_.app;
        const auto& p = context_.params;
        const double H = app.settings.profile.dHeight;
        auto names = [H](const std::string& n) -> std::optional<double> {
            if (n == "H") return H;
            return std::nullopt;
        };
        auto number = [&](const nlohmann::json& v) {
            if (v.is_number()) return v.get<double>();
            if (v.is_string()) return evalExpr(v.get<std::string>(), names).value;
            return 0.0;
        };
        const int item = wholeNumberOr(p, "item", 12);
        auto held = app.settings.store.inventory.find(item);
        const bool boards = held != app.settings.store.inventory.end() && held->second.cnt > 0;
        const std::string boardImage = context_.track.imageDir() + p.value("boardImage", std::string("board.png"));
        const auto& boardShape = context_.track.shapes().get(p.value("boardShape", std::string("board")));
        const double boardW = p.value("boardWidth", 516.0), boardH = p.value("boardHeight", 21.0);
        // Rusted hinges: a pivot holds its board still against the board's own weight
        // and gives way to a vehicle's (a motor held at speed 0 is the joint's friction).
        const double hinge = p.value("hingeFriction", 0.0);
        const auto& segments = context_.track.segments();
        const auto list = p.value("segments", nlohmann::json::array());
        auto& display = app.engine.display();
        for (size_t i = 0; i < list.size() && i < segments.size(); ++i) {
            const auto& seg = list[i];
            auto& posts = posts_.emplace_back();
            for (const auto& pt : seg.value("posts", nlohmann::json::array())) {
                if (!pt.is_array() || pt.size() != 2) continue;
                const double x = number(pt[0]), y = number(pt[1]);
                Post post;
                post.view = display.newCircle(&world, x, y + 5, 10);
                post.view->alpha = 0;
                post.view->name = "post";
                engine::FixtureDef f;
                f.radius = 10;
                f.density = 100;
                f.friction = 0;
                f.bounce = 0;
                post.body = context_.physics.addBody(post.view, engine::BodyType::Static, {f});
                posts.push_back(std::move(post));
            }
            if (!boards || !segments[i].anchorBody) continue;
            for (const auto& b : seg.value("boards", nlohmann::json::array())) {
                const auto at = b.value("at", nlohmann::json::array());
                if (!at.is_array() || at.size() != 2) continue;
                Board board;
                board.view = display.newImageRect(&world, boardImage, boardW, boardH);
                board.view->x = number(at[0]);
                board.view->y = number(at[1]);
                board.view->name = "board";
                board.body = context_.physics.addBody(board.view, engine::BodyType::Dynamic, boardShape);
                for (const auto& pv : b.value("pivots", nlohmann::json::array())) {
                    if (!pv.is_array() || pv.size() != 3) continue;
                    const double limit = number(pv[2]);
                    engine::PivotJointDef def;
                    def.anchor = {number(pv[0]), number(pv[1])};
                    def.enableLimit = true;
                    def.lowerAngle = limit > 0 ? -limit : 0;
                    def.upperAngle = limit > 0 ? limit : 0;
                    def.enableMotor = hinge > 0;
                    def.maxMotorTorque = hinge;
                    board.pivots.push_back(context_.physics.newPivotJoint(*segments[i].anchorBody, *board.body, def));
                    board.limits.push_back(limit);
                }
                boards_.push_back(std::move(board));
            }
        }
    }
};

} // namespace

std::unique_ptr<Hazard> makeBridge(HazardContext& context) { return std::make_unique<Bridge>(context); }

} // namespace tarvik
