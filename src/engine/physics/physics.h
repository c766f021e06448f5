#pragma once
// The physics bridge: a Box2D world seen in the game's units. Positions are content
// pixels (40 pixels = 1 metre), angles degrees, angular speeds degrees per second, y
// down and gravity (0, 10) m/s^2 as on screen. Densities, torques and forces are
// Box2D's own. Each body is attached to a display object; after every step the bridge
// copies the body's position and angle into it. Nothing is destroyed inside a step:
// removals asked for during a step or a contact callback happen right after it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

inline constexpr double kPixelsPerMetre = 40.0;

/// Box2D's own bounds of a body at rest (0.01 m/s and 2 degrees per second).
inline constexpr double kBox2dRestSpeed = 0.4;  ///< pixels per second
inline constexpr double kBox2dRestTurn = 2.0;   ///< degrees per second
/// Steps an island's bodies stay under their rest bounds before the bridge lays it to
/// rest: half a second, as Box2D waits before it puts an island to sleep.
inline constexpr int kRestSteps = 30;
/// How far (pixels) a body without rest bounds must keep from the loosely bounded bodies
/// of an island that is laid to rest, and from the sides of its strictly bounded ones
/// (never above them).
inline constexpr double kRestClearance = 320;
inline constexpr double kRestMargin = 40;

struct Filter {
    std::uint16_t categoryBits = 1;
    std::uint16_t maskBits = 0xFFFF;
};

/// One fixture of a body: a convex polygon (3 to 8 vertices, content pixels relative to
/// the body's origin, clockwise on screen) or a circle.
struct FixtureDef {
    std::vector<Point> polygon;   ///< empty for a circle
    double radius = 0;            ///< circle radius in pixels when polygon is empty
    Point circleCenter{};         ///< circle centre relative to the body's origin
    double density = 1, friction = 0.3, bounce = 0;
    bool isSensor = false;
    Filter filter{};
};

/// An axis-aligned box fixture centred on the body's origin (or offset).
FixtureDef boxFixture(double width, double height, double density = 1, double friction = 0.3, double bounce = 0, Filter filter = {},
                      Point center = {});

enum class BodyType { Static, Dynamic, Kinematic };

class Body;
class Joint;
using BodyPtr = std::shared_ptr<Body>;
using JointPtr = std::shared_ptr<Joint>;

struct ContactEvent {
    enum class Phase { Began, Ended } phase = Phase::Began;
    Body* self = nullptr;
    Body* other = nullptr;
    int selfFixture = 0;   ///< index of the fixture of `self` in its definition order
    int otherFixture = 0;
};

class Body {
public:
    virtual ~Body() = default;
    virtual ObjectPtr object() const = 0;       ///< the attached display object (may be gone)
    virtual BodyType type() const = 0;
    virtual Point position() const = 0;         ///< pixels
    virtual void setPosition(Point p) = 0;
    virtual double angle() const = 0;           ///< degrees
    virtual void setAngle(double degrees) = 0;
    virtual Point linearVelocity() const = 0;   ///< pixels per second
    virtual void setLinearVelocity(Point v) = 0;
    virtual double angularVelocity() const = 0; ///< degrees per second
    virtual void setAngularVelocity(double degreesPerSecond) = 0;
    virtual void applyTorque(double torque) = 0;
    virtual void applyForce(Point force, Point atPixels) = 0;
    virtual void applyLinearImpulse(Point impulse, Point atPixels) = 0;
    virtual double mass() const = 0;
    virtual void setEnabled(bool on) = 0;       ///< body activation
    virtual bool isEnabled() const = 0;
    virtual void setAwake(bool on) = 0;
    virtual void setFixedRotation(bool on) = 0;
    virtual void setGravityScale(double s) = 0;
    virtual void setLinearDamping(double d) = 0;
    virtual void setAngularDamping(double d) = 0;
    /// Speeds under which this body counts as at rest (pixels and degrees per second).
    /// Box2D sleeps only islands whose every body is under its own, strict bounds; a pile
    /// of welded pieces on a hanging ground trembles just above them and never sleeps.
    /// So after each step the bridge puts an island to sleep itself once every body in it
    /// has bounds, one of them looser than Box2D's, and each has stayed under its own for
    /// kRestSteps steps, while no awake body without bounds (a vehicle) is near it (see
    /// kRestClearance). An island with a body without bounds is left to Box2D. A sleeping
    /// island wakes as Box2D's own sleepers do, when something awake touches it.
    virtual void setRestBounds(double pixelsPerSecond, double degreesPerSecond) = 0;
    virtual bool isRemoved() const = 0;
    /// Fixtures that were made (invalid definitions are skipped with a message).
    virtual size_t fixtureCount() const = 0;
    /// How many other bodies this one touches now (solid fixtures on both sides, the
    /// other's category bits meeting `categories`), as of the last step.
    virtual int touchingCount(unsigned categories = 0xFFFF) const = 0;
    /// Contact began/ended with this body; set by the game.
    std::function<void(const ContactEvent&)> onCollision;
    std::string tag;  ///< free text for the game (e.g. "wheel", "ground")
};

struct PivotJointDef {          ///< revolute joint
    Point anchor;               ///< world anchor in pixels
    bool enableLimit = false;
    double lowerAngle = 0, upperAngle = 0;   ///< degrees
    bool enableMotor = false;
    double motorSpeed = 0;                   ///< degrees per second (body B relative to A)
    double maxMotorTorque = 0;
    bool collideConnected = false;
};

struct PistonJointDef {         ///< prismatic joint
    Point anchor;               ///< world anchor in pixels
    Point axis{0, 1};           ///< direction, need not be unit length
    bool enableLimit = false;
    double lowerTranslation = 0, upperTranslation = 0;  ///< pixels
    bool enableMotor = false;
    double motorSpeed = 0;      ///< pixels per second
    double maxMotorForce = 0;
    bool collideConnected = false;
};

struct WeldJointDef {
    Point anchor;               ///< world anchor in pixels
    double stiffness = 0, damping = 0;  ///< 0 and 0: rigid
    bool collideConnected = false;
};

enum class JointKind { Pivot, Piston, Weld };

/// Speeds, angles and translations are those of the second body relative to the first.
/// A removed joint (also one whose body was removed) answers zeros and ignores calls.
class Joint {
public:
    virtual ~Joint() = default;
    virtual JointKind kind() const = 0;
    /// Force on the second body in newtons (y down), at the rate of one step of 1/60 s.
    virtual Point reactionForce() const = 0;
    virtual double reactionTorque() const = 0;   ///< newton-metres on the second body
    virtual bool isRemoved() const = 0;
    // Motors (pivot: degrees per second and torque; piston: pixels per second and force)
    virtual void setMotorSpeed(double /*speed*/) {}
    virtual double motorSpeed() const { return 0; }
    virtual void setMaxMotorTorque(double) {}
    virtual double maxMotorTorque() const { return 0; }
    virtual void enableMotor(bool) {}
    virtual bool isMotorEnabled() const { return false; }
    virtual double jointAngle() const { return 0; }   ///< pivot: degrees
    virtual double jointSpeed() const { return 0; }   ///< degrees or pixels per second
    // Limits (pivot: degrees; piston: pixels along the axis)
    virtual void enableLimit(bool) {}
    virtual bool isLimitEnabled() const { return false; }
    virtual void setLimits(double /*lower*/, double /*upper*/) {}
    virtual double lowerLimit() const { return 0; }
    virtual double upperLimit() const { return 0; }
    virtual double translation() const { return 0; }  ///< piston: pixels
    virtual void setMaxMotorForce(double) {}
};

class Physics {
public:
    virtual ~Physics() = default;
    virtual void start() = 0;                 ///< steps begin (one per frame)
    virtual void pause() = 0;
    virtual bool isRunning() const = 0;   ///< step() does nothing until start()
    virtual void setGravity(Point metresPerSecond2) = 0;
    /// One step of 1/60 s (velocity 8, position 3 iterations) and the position copy.
    virtual void step() = 0;

    virtual BodyPtr addBody(const ObjectPtr& object, BodyType type, const std::vector<FixtureDef>& fixtures) = 0;
    virtual void removeBody(Body* body) = 0;   ///< deferred when inside a step
    virtual JointPtr newPivotJoint(Body& a, Body& b, const PivotJointDef& def) = 0;
    virtual JointPtr newPistonJoint(Body& a, Body& b, const PistonJointDef& def) = 0;
    virtual JointPtr newWeldJoint(Body& a, Body& b, const WeldJointDef& def) = 0;
    virtual void removeJoint(Joint* joint) = 0; ///< deferred when inside a step
    virtual size_t bodyCount() const = 0;
    virtual size_t jointCount() const = 0;
    /// A body attached to an object that has been removed is removed at the next step.
    /// Contact events are delivered after the step, once positions are copied; bodies
    /// and joints removed while they are delivered go when the last one has run.
};

class DispatchQueue;
/// A Box2D world with gravity (0, 10). `dispatch` wraps collision callbacks like every
/// other engine callback.
std::unique_ptr<Physics> makeBox2dPhysics(DispatchQueue& dispatch);

} // namespace engine
