#pragma once
// A bare Box2D world with a display group, no game around it: bodies are rectangles and
// circles placed in the group, stepped by hand.
#include <gtest/gtest.h>

#include <memory>

#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/physics/physics.h"
#include "engine/time/dispatch_queue.h"

namespace tarvik::test {

struct Thing {
    engine::ObjectPtr object;
    engine::BodyPtr body;
};

class PhysicsWorld : public ::testing::Test {
protected:
    void SetUp() override { physics->start(); }

    /// A w x h box centred at (x, y).
    Thing box(double x, double y, double w, double h, engine::BodyType type = engine::BodyType::Dynamic, engine::Filter filter = {},
              bool sensor = false, double density = 1) {
        auto r = std::make_shared<engine::Rect>(w, h);
        r->x = x;
        r->y = y;
        group->insert(r);
        auto f = engine::boxFixture(w, h, density, 0.5, 0, filter);
        f.isSensor = sensor;
        return {r, physics->addBody(r, type, {f})};
    }
    Thing disc(double x, double y, double radius, engine::BodyType type = engine::BodyType::Dynamic) {
        auto c = std::make_shared<engine::Circle>(radius);
        c->x = x;
        c->y = y;
        group->insert(c);
        engine::FixtureDef f;
        f.radius = radius;
        return {c, physics->addBody(c, type, {f})};
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) physics->step();
    }

    engine::DispatchQueue dispatch;
    std::unique_ptr<engine::Physics> physics = engine::makeBox2dPhysics(dispatch);
    engine::GroupPtr group = std::make_shared<engine::Group>();
};

} // namespace tarvik::test
