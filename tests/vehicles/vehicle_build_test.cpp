// Building the vehicles: the garage's picture-only preview, the race build with its
// bodies, joints and rider, the placement of the parts, and the clear refusals.
#include <cmath>
#include <filesystem>

#include "core/app_context.h"
#include "support/committed_data.h"
#include "shapes/shape_library.h"
#include "vehicle_fixture.h"

namespace tarvik::test {
namespace {

// Counts the world's bodies and joints around each build, then looks into the group itself, so
// that neither a stray body nor a stray picture gets by.
TEST_F(VehicleWorld, TheMenuPreviewMakesPicturesOnlyWithNothingToDrive) {
    for (int n : kAllCars) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        const size_t bodies = physics->bodyCount(), joints = physics->jointCount();
        auto g = harness.engine().display().newGroup(nullptr);
        auto car = newCar(context, n, *g, CarMode::Menu);
        ASSERT_TRUE(car);
        EXPECT_FALSE(car->hasControls());
        EXPECT_EQ(physics->bodyCount(), bodies);
        EXPECT_EQ(physics->jointCount(), joints);
        for (VehiclePart* p : {&car->carBody, &car->locker, &car->rearPivot, &car->frontPivot, &car->rearWheel, &car->frontWheel})
            EXPECT_FALSE(p->body);
        EXPECT_FALSE(car->frontPiston || car->rearPiston || car->rearMotor || car->frontMotor || car->lockerWeld);
        EXPECT_FALSE(car->rider) << "no rider in the garage";
        // Back layer first, body last, nothing else.
        const size_t parts = car->locker.view ? 6 : 5;
        ASSERT_EQ(g->numChildren(), parts);
        EXPECT_EQ(g->child(0), car->locker.view ? car->locker.view : car->frontPivot.view);
        EXPECT_EQ(g->child(parts - 1), car->carBody.view);
        // The pedals do nothing at all.
        car->run(true);
        car->stop(true);
        car->process();
        EXPECT_FALSE(car->isAccelerating);
        EXPECT_FALSE(car->isBraking);
    }
    // An absolute count after the loop, besides the differences within it: the world was never
    // given a body.
    EXPECT_EQ(physics->bodyCount(), 0u);
}

// The physics pointer may be null for a preview. A race build has to notice that itself and refuse
// with a message instead of using the pointer.
TEST_F(VehicleWorld, TheMenuPreviewNeedsNoPhysicsWorld) {
    VehicleContext noWorld{harness.ctx(), nullptr};
    for (int n : kAllCars) EXPECT_TRUE(newCar(noWorld, n, *world, CarMode::Menu)) << n;
    std::string error;
    EXPECT_FALSE(newCar(noWorld, 1, *world, CarMode::Race, &error));
    EXPECT_NE(error.find("physics"), std::string::npos) << error;
}

// Checks the totals against the vehicle table, so an added part or joint has to be entered in
// these sums as well.
TEST_F(VehicleWorld, ARaceBuildHasTheBodiesAndJointsOfItsTable) {
    for (int n : kAllCars) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        const CarDef& model = *findCar(n);
        // Differences are taken because nothing here removes the vehicles of earlier rounds from
        // the world.
        const size_t bodies = physics->bodyCount(), joints = physics->jointCount();
        auto car = race(n);
        ASSERT_TRUE(car);
        EXPECT_TRUE(car->hasControls());
        // The rider's eight parts hang together by seven joints, and two more pin the hand and the
        // foot to the motorbike. A vehicle with a rider and no locker thus adds 5 + 8 = 13 bodies
        // and 4 + 9 = 13 joints.
        const size_t riderBodies = model.hasRider ? 8 : 0, riderJoints = model.hasRider ? 7 + 2 : 0;
        // The five are the body, two pivots and two wheels. The four joints below are two pistons
        // and two motors, and a locker adds one body and one weld.
        EXPECT_EQ(physics->bodyCount() - bodies, 5u + (model.hasLocker ? 1 : 0) + riderBodies);
        EXPECT_EQ(physics->jointCount() - joints, 4u + (model.hasLocker ? 1 : 0) + riderJoints);
        ShapeLibrary lib;
        std::string error;
        ASSERT_TRUE(loadCarData(committedDataDir(), n, lib, error)) << error;
        // The mass box counts here too: it is a sensor, but still a fixture of the body.
        EXPECT_EQ(car->carBody.body->fixtureCount(), lib.find("body")->fixtures.size());
        EXPECT_EQ(car->locker.body != nullptr, model.hasLocker);
        EXPECT_EQ(car->lockerWeld != nullptr, model.hasLocker);
        EXPECT_EQ(car->maxSpeed, model.maxSpeed);
        EXPECT_EQ(car->inc, 25);
        EXPECT_FALSE(car->isAccelerating);
        EXPECT_FALSE(car->isBraking);
        for (auto* j : {car->rearMotor.get(), car->frontMotor.get()}) {
            EXPECT_EQ(j->kind(), engine::JointKind::Pivot);
            EXPECT_FALSE(j->isMotorEnabled()) << "motors start off";
        }
        EXPECT_EQ(car->frontPiston->kind(), engine::JointKind::Piston);
        EXPECT_EQ(car->rearPiston->kind(), engine::JointKind::Piston);
        // The wheel's radius: half the shown width of the wheel picture, less one.
        EXPECT_NEAR(car->wheelRadius, car->frontWheel.view->width() * model.displayScale / 2 - 1, 1e-9);
        // For example, a wheel picture 80 wide shown at scale 0.5 has a radius of 40 / 2 - 1 = 19.
        EXPECT_GE(car->wheelRadius, 17);
    }
}

// A preview is enough for this, since it places the same parts without a world that could move
// them.
TEST_F(VehicleWorld, PartsArePlacedFromTheBodysNaturalSizeAndShownHeight) {
    const double top = 100 * harness.settings().profile.offsetCar;
    for (int n : kAllCars) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        const CarDef& model = *findCar(n);
        auto g = harness.engine().display().newGroup(nullptr);
        auto car = newCar(context, n, *g, CarMode::Menu);
        ASSERT_TRUE(car);
        const auto& body = *car->carBody.view;
        EXPECT_EQ(body.width(), model.bodyWidth) << "the picture is drawn at the table's size";
        EXPECT_EQ(body.height(), model.bodyHeight);
        // Placed by half the natural width, not the shown one; width() does not change with
        // xScale. A body 200 wide at scale 0.5 has its centre at 200 and its shown left edge at
        // 150.
        EXPECT_DOUBLE_EQ(body.x, body.width() / 2 + 100);
        EXPECT_DOUBLE_EQ(body.y, body.height() / 2 + top);
        EXPECT_DOUBLE_EQ(body.xScale, model.displayScale);
        // The pivots, unlike the body, go by the shown height: their y is an offset from the lower
        // edge of the body as drawn.
        const double H = body.height() * model.displayScale;
        EXPECT_DOUBLE_EQ(car->rearPivot.view->x, body.x + model.rearPivot.x);
        EXPECT_DOUBLE_EQ(car->rearPivot.view->y, body.y + H / 2 + model.rearPivot.y);
        EXPECT_DOUBLE_EQ(car->frontPivot.view->x, body.x + model.frontPivot.x);
        EXPECT_DOUBLE_EQ(car->frontPivot.view->y, body.y + H / 2 + model.frontPivot.y);
        EXPECT_DOUBLE_EQ(car->rearPivot.view->alpha, 0) << "pivots are invisible";
        EXPECT_DOUBLE_EQ(car->rearPivot.view->width(), 6);
        EXPECT_DOUBLE_EQ(car->rearWheel.view->x, car->rearPivot.view->x);
        EXPECT_DOUBLE_EQ(car->rearWheel.view->y, car->rearPivot.view->y);
        EXPECT_DOUBLE_EQ(car->frontWheel.view->x, car->frontPivot.view->x);
        EXPECT_DOUBLE_EQ(car->frontWheel.view->xScale, model.displayScale);
        if (car->locker.view) {
            // The locker goes by its own natural width, so its centre differs from the body's in x
            // when the two pictures differ in width, while y is the body's.
            EXPECT_DOUBLE_EQ(car->locker.view->x, car->locker.view->width() / 2 + 100);
            EXPECT_DOUBLE_EQ(car->locker.view->y, body.y);
        }
    }
}

// Tries each vehicle in both modes, because either condition alone, the motorbike or the race,
// must not bring a rider.
TEST_F(VehicleWorld, TheRiderRidesOnlyTheMotorbikeAndOnlyInARace) {
    for (int n : kAllCars) {
        for (CarMode mode : {CarMode::Race, CarMode::Menu}) {
            auto g = harness.engine().display().newGroup(nullptr);
            std::string error;
            auto car = newCar(context, n, *g, mode, &error);
            ASSERT_TRUE(car) << error;
            const bool rides = n == 4 && mode == CarMode::Race;
            EXPECT_EQ(car->rider != nullptr, rides) << n;
            EXPECT_EQ(car->riderHand != nullptr, rides) << n;
            size_t named = 0;
            // rfind from position 0 matches only at the start of the name, so this counts the
            // children whose names begin with "man.".
            for (const auto& child : g->children()) named += child->name.rfind("man.", 0) == 0;
            EXPECT_EQ(named, rides ? 8u : 0u) << n;
            if (!rides) continue;
            // The rider is drawn in front of the motorbike, legs first and head last.
            const int bodyAt = g->indexOf(car->carBody.view.get());
            auto parts = car->rider->parts();
            // The order of parts() is the drawing order, with no other picture between: part 0
            // comes right after the body and part 7 seven places later.
            for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(g->indexOf(parts[i]->view.get()), bodyAt + 1 + static_cast<int>(i));
            EXPECT_EQ(car->rider->joints.size(), 7u);
            for (auto& j : car->rider->joints) {
                EXPECT_TRUE(j->isLimitEnabled());
                EXPECT_FALSE(j->isRemoved());
            }
            // Hand and foot are pinned to the motorbike at their moved places.
            const auto& body = *car->carBody.view;
            // Body positions go through Box2D, which keeps single-precision metres, so they get a
            // wider tolerance than the pictures' own coordinates further down.
            EXPECT_NEAR(car->rider->hand3.body->position().x, body.x + 15, 1e-3);
            EXPECT_NEAR(car->rider->hand3.body->position().y, body.y - 15, 1e-3);
            EXPECT_NEAR(car->rider->leg3.body->position().x, body.x, 1e-3);
            EXPECT_NEAR(car->rider->leg3.body->position().y, body.y + 15, 1e-3);
            EXPECT_NEAR(car->rider->head.view->x, body.x - 20 + 13, 1e-9);
            EXPECT_NEAR(car->rider->head.view->y, body.y - 55 + 8, 1e-9);
            // The disc's area times its density: 10 px are 0.25 m, at 40 px to the metre, which
            // gives a mass of about 9.82.
            EXPECT_NEAR(car->rider->trunk.body->mass(), M_PI * 0.25 * 0.25 * 50, 1e-3) << "radius 10 px, density 50";
        }
    }
}

// Two seconds' worth of checks on a settled rider: the limits are enforced by the solver over
// several steps, not at the build, so the angles are read only after the frames have run.
TEST_F(VehicleWorld, TheRiderBendsIntoItsLimitsAndStaysOnTheMotorbike) {
    flatGround(50);
    auto car = race(4);
    frames(*car, 120);
    // Hips, knee and elbow start outside their ranges; the solver brings them in.
    const struct {
        // Indices into the rider's joint list, with the range in degrees; changing the order in
        // which the joints are made means changing these too.
        size_t joint;
        double lower, upper;
    } bent[] = {{2, -90, -70}, {4, -80, -50}, {5, 60, 90}};
    for (const auto& b : bent) {
        const double a = car->rider->joints[b.joint]->jointAngle();
        // Box2D's joints give a little under load: within 8 degrees of the range.
        EXPECT_GE(a, b.lower - 8) << "joint " << b.joint;
        EXPECT_LE(a, b.upper + 8) << "joint " << b.joint;
    }
    const auto& body = *car->carBody.view;
    EXPECT_LT(std::hypot(car->rider->trunk.view->x - body.x, car->rider->trunk.view->y - body.y), 45) << "the rider sits on the motorbike";
    // Up is the smaller y.
    EXPECT_LT(car->rider->head.view->y, body.y) << "head up";
}

// A range of 0 to 0 with the limit switched on holds a piston rigid. The real limits come with
// process(), so a vehicle that is built but not yet processed keeps its shape.
TEST_F(VehicleWorld, BothPistonsAreLockedUntilTheFirstProcess) {
    for (int n : kAllCars) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        auto g = harness.engine().display().newGroup(nullptr);
        auto car = newCar(context, n, *g, CarMode::Race);
        ASSERT_TRUE(car);
        for (auto* piston : {car->frontPiston.get(), car->rearPiston.get()}) {
            EXPECT_TRUE(piston->isLimitEnabled());
            EXPECT_NEAR(piston->lowerLimit(), 0, 1e-6);
            EXPECT_NEAR(piston->upperLimit(), 0, 1e-6);
        }
        // The world runs here without process(), which would open the limits.
        steps(30);
        EXPECT_NEAR(car->frontPiston->translation(), 0, 0.3) << "no travel while locked";
        EXPECT_NEAR(car->rearPiston->translation(), 0, 0.3);
        car->process();
        // Which side opens depends on the order of the piston's bodies, so either one will do.
        EXPECT_TRUE(car->frontPiston->upperLimit() > 1 || car->frontPiston->lowerLimit() < -0.5) << "limits from the first process()";
        // The bodies go at the step after the removal, so the next vehicle doesn't meet this one
        // in the world.
        g->removeSelf();
        steps(1);
    }
}

TEST_F(VehicleWorld, PistonBodyOrderDecidesWhichWayTheSuspensionGives) {
    flatGround(50);
    for (int n : kAllCars) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        auto g = harness.engine().display().newGroup(world.get());
        std::string error;
        auto car = newCar(context, n, *g, CarMode::Race, &error);
        ASSERT_TRUE(car) << error;
        frames(*car, 120);
        // At rest the weight pushes the body down on its pivots. With the pivot first the
        // body's travel up the axis stays at or (Box2D's joints give a little under a
        // heavy body) just below its lower limit 0; with the body first (vehicle 3) the
        // pivot rides up to and a little past the upper limit 4.
        EXPECT_NEAR(car->rearPiston->upperLimit(), 4, 1e-6);
        // A piston's travel is that of its second body as seen from the first. Swapping the two
        // turns the sign, so the same sagging body ends up at the low limit in one case and at the
        // high one in the other.
        if (findCar(n)->pistonBodyFirst) EXPECT_GT(car->rearPiston->translation(), 3.5);
        else EXPECT_LT(car->rearPiston->translation(), 0.5);
        // These two bounds are wide on purpose: they allow for soft joints and catch only a piston
        // that no longer holds.
        EXPECT_GT(car->rearPiston->translation(), -4.5) << "and the body does not fall through";
        EXPECT_LT(car->rearPiston->translation(), 8);
        g->removeSelf();
        steps(1);
    }
}

// Removing a group marks its bodies, and the step carries it out; code that counts bodies has to
// let one step pass.
TEST_F(VehicleWorld, RemovingTheGroupDropsEveryBodyAtTheNextStep) {
    auto car = race(4);
    ASSERT_GT(physics->bodyCount(), 0u);
    world->removeSelf();
    steps(1);
    EXPECT_EQ(physics->bodyCount(), 0u);
    // The vehicle still owns its body and joint objects after the world has let go of them, so
    // they can be asked whether they were removed. The joint went along without being removed by
    // name.
    EXPECT_TRUE(car->carBody.body->isRemoved());
    EXPECT_TRUE(car->rearMotor->isRemoved());
    car->run(true);  // a late pedal on a dropped vehicle does no harm
    car->process();
}

TEST_F(VehicleWorld, ABadVehicleNumberOrADamagedLibraryIsRefusedWithItsReason) {
    // Just below the range, just above it, and negative.
    for (int n : {0, 7, -1}) {
        std::string error;
        EXPECT_FALSE(newCar(context, n, *world, CarMode::Race, &error));
        EXPECT_NE(error.find("no vehicle"), std::string::npos) << error;
        EXPECT_FALSE(newCar(context, n, *world, CarMode::Menu, &error));
    }
    // A data folder whose library is damaged.
    auto dir = harness.documentsDir() / "data";
    std::filesystem::create_directories(dir / "shapes");
    // The folder ends up with a good library for vehicle 2, a cut-off one for vehicle 1 and none
    // for vehicle 3, which gives the three outcomes checked below.
    std::filesystem::copy_file(std::filesystem::path(committedDataDir()) / "shapes" / "cardata2.json", dir / "shapes" / "cardata2.json");
    {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the loader reads it.
        std::ofstream(dir / "shapes" / "cardata1.json") << "{\"shapes\": {\"body\": [";
    }
    auto& system = harness.engine().system;
    const std::string saved = system.dataDir;
    // Only the data folder changes; the pictures still come from where they were. The checks up to
    // the restoring line are EXPECTs, so a failure does not skip it.
    system.dataDir = dir.string();
    std::string error;
    EXPECT_FALSE(newCar(context, 1, *world, CarMode::Race, &error));
    EXPECT_NE(error.find("cardata1.json"), std::string::npos) << error;
    EXPECT_FALSE(newCar(context, 3, *world, CarMode::Race, &error)) << "no library at all";
    EXPECT_NE(error.find("cardata3.json"), std::string::npos) << error;
    EXPECT_TRUE(newCar(context, 2, *world, CarMode::Race, &error)) << error;
    EXPECT_TRUE(newCar(context, 1, *world, CarMode::Menu, &error)) << "the preview needs no library";
    system.dataDir = saved;
    // Five bodies and a locker. The refused builds left none behind, and the preview made none.
    EXPECT_EQ(physics->bodyCount(), 6u) << "only vehicle 2 was built";
}

TEST_F(VehicleWorld, MissingPicturesKeepTheVehicleItsSizeAndItDrives) {
    // Set before the build, since the pictures are looked up while the parts are made.
    harness.settings().profile.imgpath = "no-such-media";
    flatGround(50);
    auto car = race(1);
    ASSERT_TRUE(car);
    const CarDef& model = *findCar(1);
    // With no file to measure, the size comes from the vehicle table, and the placement and the
    // wheels can go on from it.
    EXPECT_EQ(car->carBody.view->width(), model.bodyWidth);
    EXPECT_NEAR(car->wheelRadius, model.wheelWidth / 2.0 - 1, 1e-9);
    // Read before the vehicle settles, so the 200 px at the end have to cover more than the small
    // shift of landing on the ground.
    const double x0 = car->carBody.view->x;
    frames(*car, 60);
    car->run(true);
    frames(*car, 120, true);
    EXPECT_GT(car->carBody.view->x, x0 + 200);
}

} // namespace
} // namespace tarvik::test
