#pragma once
// The Box2D backend of the physics bridge. Box2D keeps its own world in metres; every
// conversion goes through box2d_units.h. Contacts seen during a step are recorded and
// handed to the bodies' handlers after it, when the world is unlocked again.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/physics/physics.h"

namespace engine {

class DispatchQueue;
class Box2dPhysics;

class Box2dBody final : public Body, public std::enable_shared_from_this<Box2dBody> {
public:
    Box2dBody(b2Body* body, const ObjectPtr& object, BodyType type) : body_(body), object_(object), attached_(object.get()), type_(type) {}

    ObjectPtr object() const override { return object_.lock(); }
    BodyType type() const override { return type_; }
    Point position() const override;
    void setPosition(Point p) override;
    double angle() const override;
    void setAngle(double degrees) override;
    Point linearVelocity() const override;
    void setLinearVelocity(Point v) override;
    double angularVelocity() const override;
    void setAngularVelocity(double degreesPerSecond) override;
    void applyTorque(double torque) override;
    void applyForce(Point force, Point atPixels) override;
    void applyLinearImpulse(Point impulse, Point atPixels) override;
    double mass() const override;
    void setEnabled(bool on) override;
    bool isEnabled() const override;
    void setAwake(bool on) override;
    void setFixedRotation(bool on) override;
    void setGravityScale(double s) override;
    void setLinearDamping(double d) override;
    void setAngularDamping(double d) override;
    void setRestBounds(double pixelsPerSecond, double degreesPerSecond) override;
    bool isRemoved() const override { return body_ == nullptr; }
    size_t fixtureCount() const override { return fixtures_; }
    int touchingCount(unsigned categories) const override;

    b2Body* raw() const { return body_; }
    /// Copies the body's position and angle into its display object.
    void copyToObject() const;

private:
    friend class Box2dPhysics;
    /// The attached object while it lives, without taking a share of it: the bridge asks
    /// for every body twice a step.
    DisplayObject* liveObject() const { return object_.expired() ? nullptr : attached_; }

    b2Body* body_;
    std::weak_ptr<DisplayObject> object_;
    DisplayObject* attached_;  // object_'s address, read only while object_ has not expired
    BodyType type_;
    size_t fixtures_ = 0;
    // Rest bounds in metres and radians per second (below 0: none), the steps in a row
    // spent under them, and the last island search that reached the body.
    Box2dPhysics* owner_ = nullptr;
    float restSpeed_ = -1, restTurn_ = -1;
    int restSteps_ = 0;
    unsigned restSearch_ = 0;
};

class Box2dJoint final : public Joint {
public:
    Box2dJoint(b2Joint* joint, JointKind kind) : joint_(joint), kind_(kind) {}

    JointKind kind() const override { return kind_; }
    bool isRemoved() const override { return joint_ == nullptr; }
    Point reactionForce() const override;
    double reactionTorque() const override;
    double motorSpeed() const override;
    double maxMotorTorque() const override;
    bool isMotorEnabled() const override;
    double jointAngle() const override;
    double jointSpeed() const override;
    bool isLimitEnabled() const override;
    double lowerLimit() const override;
    double upperLimit() const override;
    double translation() const override;

    void setMotorSpeed(double speed) override;
    void setMaxMotorTorque(double torque) override;
    void enableMotor(bool on) override;
    void enableLimit(bool on) override;
    void setLimits(double lower, double upper) override;
    void setMaxMotorForce(double force) override;

    b2Joint* raw() const { return joint_; }

private:
    friend class Box2dPhysics;
    b2RevoluteJoint* pivot() const;
    b2PrismaticJoint* piston() const;
    /// What `f` gives for the joint as a pivot or as a piston (both have motors and
    /// limits); `otherwise` for a joint of another kind or one that is gone.
    template <class F, class R>
    R withMotorJoint(F f, R otherwise) const {
        if (auto* j = pivot()) return f(j);
        if (auto* j = piston()) return f(j);
        return otherwise;
    }
    template <class F>
    void forMotorJoint(F f) const {
        if (auto* j = pivot()) f(j);
        if (auto* j = piston()) f(j);
    }
    b2Joint* joint_;
    JointKind kind_;
    /// The speed last asked for, kept in the game's units: Box2D's single-precision
    /// radians would not give back exactly what was set (1200 -> 1199.9999).
    double motorSpeed_ = 0;
};

class Box2dPhysics final : public Physics, private b2ContactListener, private b2DestructionListener {
public:
    explicit Box2dPhysics(DispatchQueue& dispatch);
    ~Box2dPhysics() override;

    void start() override { running_ = true; }
    void pause() override { running_ = false; }
    bool isRunning() const override { return running_; }
    void setGravity(Point metresPerSecond2) override;
    void step() override;

    BodyPtr addBody(const ObjectPtr& object, BodyType type, const std::vector<FixtureDef>& fixtures) override;
    void removeBody(Body* body) override;
    JointPtr newPivotJoint(Body& a, Body& b, const PivotJointDef& def) override;
    JointPtr newPistonJoint(Body& a, Body& b, const PistonJointDef& def) override;
    JointPtr newWeldJoint(Body& a, Body& b, const WeldJointDef& def) override;
    void removeJoint(Joint* joint) override;
    size_t bodyCount() const override { return bodies_.size(); }
    size_t jointCount() const override { return joints_.size(); }

    /// For tests: Box2D's own world.
    b2World& world() { return *world_; }

    static constexpr float kTimeStep = 1.0f / 60.0f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr unsigned kRestSearchEvery = 5;

private:
    friend class Box2dBody;
    struct RecordedContact {
        ContactEvent::Phase phase;
        std::shared_ptr<Box2dBody> a, b;
        int fixtureA, fixtureB;
    };

    // b2ContactListener / b2DestructionListener
    void BeginContact(b2Contact* contact) override { record(contact, ContactEvent::Phase::Began); }
    void EndContact(b2Contact* contact) override { record(contact, ContactEvent::Phase::Ended); }
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    void record(b2Contact* contact, ContactEvent::Phase phase);
    void deliverContacts();
    bool deferring() const { return inStep_ || delivering_; }
    void destroyBody(Box2dBody* body);
    void destroyJoint(Box2dJoint* joint);
    void dropOrphans();
    /// Puts to sleep the islands that have stayed under their bodies' rest bounds (see
    /// Body::setRestBounds).
    void layIslandsToRest();
    /// True when the island of `seed` may be laid to rest; its bodies are left in `island`.
    bool islandAtRest(Box2dBody* seed, std::vector<Box2dBody*>& island);
    /// True when no awake body without rest bounds comes within kRestClearance of `island`.
    bool clearOfOthers(const std::vector<Box2dBody*>& island);
    JointPtr keepJoint(b2Joint* joint, JointKind kind);
    /// A joint of both bodies (a dead one when either is not ours): `fill` sets up the
    /// Box2D definition from the two bodies.
    template <class B2Def, class Fill>
    JointPtr createJoint(Body& a, Body& b, JointKind kind, bool collideConnected, Fill fill);
    Box2dBody* own(Body& body) const;

    DispatchQueue& dispatch_;
    std::unique_ptr<b2World> world_;
    bool running_ = false;
    bool inStep_ = false;
    bool delivering_ = false;
    bool looseRestBounds_ = false;  // some body has rest bounds looser than Box2D's
    unsigned restSearch_ = 0;
    std::vector<std::shared_ptr<Box2dBody>> bodies_;
    std::vector<std::shared_ptr<Box2dJoint>> joints_;
    std::vector<RecordedContact> contacts_;
    std::vector<std::shared_ptr<Box2dBody>> bodiesToRemove_;
    std::vector<std::shared_ptr<Box2dJoint>> jointsToRemove_;
};

/// The fixture shape Box2D accepts for `polygon` (pixels): its convex hull in metres,
/// at most 8 points, with nearly equal points merged. Empty, with the reason in `why`,
/// when no such polygon exists (too few distinct points, no area, more than 8 corners).
std::vector<b2Vec2> box2dPolygon(const std::vector<Point>& polygon, const char*& why);

} // namespace engine
