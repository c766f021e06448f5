/*
 * Runs the game's physics on Box2D behind wrappers that speak pixels and degrees where Box2D has
 * metres and radians. Box2D's user data points back at the wrapper, and a wrapper whose raw
 * pointer is null is inert. A step drops bodies whose object is gone, advances the world, puts
 * quiet piles to sleep, moves the display objects and then hands out the contacts recorded on the
 * way. Removals that have to wait are queued and carried out once the handlers have run.
 */
#include "engine/physics/box2d_physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/box2d_units.h"
#include "engine/time/dispatch_queue.h"

namespace engine {

using namespace box2d_units;

namespace {

// Box2D reads joint reactions as impulse x (1 / time step).
constexpr float kInvTimeStep = 1.0f / Box2dPhysics::kTimeStep;

b2BodyType box2dType(BodyType t) {
    switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Twice the signed area of the triangle o, a, b: positive for a counter-clockwise turn with y up,
// 0 when the points lie on one line. For (0,0), (1,0), (0,1) it gives 1.
double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

} // namespace

// Returns the convex hull of the points in metres, or an empty vector with the reason in `why`. A
// concave outline is not refused; it is filled out to its hull.
std::vector<b2Vec2> box2dPolygon(const std::vector<Point>& polygon, const char*& why) {
    // Box2D merges points closer than half a linear slop and asserts when what is left
    // has fewer than three corners or no area; we refuse such polygons beforehand.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> pts;
    for (const Point& p : polygon) {
        b2Vec2 v = metres(p);
        // Has to come before the distance test and the sort: comparisons with NaN are false, so
        // such a point would count as distinct and break the sort's ordering.
        if (!v.IsValid()) {
            why = "a coordinate is not a number";
            return {};
        }
        // The first of several close points stays and later ones are dropped. Squared distances
        // are compared, which spares the root.
        bool near = std::any_of(pts.begin(), pts.end(), [&](const b2Vec2& q) { return b2DistanceSquared(v, q) < weld * weld; });
        if (!near) pts.push_back(v);
    }
    if (pts.size() < 3) {
        why = "fewer than 3 distinct corners";
        return {};
    }
    // Convex hull (monotone chain), counter-clockwise in Box2D's frame, which is
    // clockwise on a y-down screen.
    std::sort(pts.begin(), pts.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Room for both chains, since a point may be pushed once in each pass.
    std::vector<b2Vec2> hull(2 * pts.size());
    size_t k = 0;
    // First chain, from left to right. The `<= 0` also pops points on a straight edge: of (0,0),
    // (1,0), (2,0) the middle one goes, so it does not count towards the corner limit.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Second chain, back from right to left. `t` keeps the pops from eating into the finished
    // first chain. The last point pushed is the starting point again, which is why the resize
    // below drops one.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    double area2 = 0;
    // Sums a fan of triangles around the first corner, which gives twice the area in square
    // metres. Points on one line leave a hull of two, for which the loop does not run and the size
    // test decides.
    for (size_t i = 1; i + 1 < hull.size(); ++i) area2 += cross(hull[0], hull[i], hull[i + 1]);
    if (hull.size() < 3 || area2 < 1e-4) {
        why = "the corners enclose no area";
        return {};
    }
    // Tested on the hull and not on the input, so twelve points of which eight are hull corners
    // still pass.
    if (hull.size() > b2_maxPolygonVertices) {
        why = "more than 8 corners";
        return {};
    }
    return hull;
}

// ---- Box2dBody ------------------------------------------------------------------

Point Box2dBody::position() const { return body_ ? pixels(body_->GetPosition()) : Point{}; }

// The object is moved at once and not by the next step: a step copies nothing while physics is
// paused, and it leaves out static bodies.
void Box2dBody::setPosition(Point p) {
    if (!body_) return;
    body_->SetTransform(metres(p), body_->GetAngle());
    copyToObject();
}

double Box2dBody::angle() const { return body_ ? degrees(body_->GetAngle()) : 0; }

void Box2dBody::setAngle(double deg) {
    if (!body_) return;
    body_->SetTransform(body_->GetPosition(), radians(deg));
    copyToObject();
}

Point Box2dBody::linearVelocity() const { return body_ ? pixels(body_->GetLinearVelocity()) : Point{}; }
void Box2dBody::setLinearVelocity(Point v) {
    if (body_) body_->SetLinearVelocity(metres(v));
}
double Box2dBody::angularVelocity() const { return body_ ? degrees(body_->GetAngularVelocity()) : 0; }
void Box2dBody::setAngularVelocity(double dps) {
    if (body_) body_->SetAngularVelocity(radians(dps));
}
void Box2dBody::applyTorque(double torque) {
    if (body_) body_->ApplyTorque(static_cast<float>(torque), true);
}
// Only the point is converted to metres; the force goes through in Box2D's own unit. The final
// `true` wakes a sleeping body, for which Box2D would otherwise drop the force.
void Box2dBody::applyForce(Point force, Point at) {
    if (body_) body_->ApplyForce({static_cast<float>(force.x), static_cast<float>(force.y)}, metres(at), true);
}
void Box2dBody::applyLinearImpulse(Point impulse, Point at) {
    if (body_) body_->ApplyLinearImpulse({static_cast<float>(impulse.x), static_cast<float>(impulse.y)}, metres(at), true);
}
// Counts distinct bodies, not contacts: a floor touched by two fixtures of this body counts once.
// Sensors and disabled contacts are left out.
int Box2dBody::touchingCount(unsigned categories) const {
    if (!body_) return 0;
    std::vector<const b2Body*> seen;
    for (const b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
        const b2Contact* c = e->contact;
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        // Box2D decides which fixture is A and which is B, so this body's side has to be looked up
        // for each contact.
        const b2Fixture* mine = c->GetFixtureA()->GetBody() == body_ ? c->GetFixtureA() : c->GetFixtureB();
        const b2Fixture* other = mine == c->GetFixtureA() ? c->GetFixtureB() : c->GetFixtureA();
        if (mine->IsSensor() || other->IsSensor()) continue;
        if ((other->GetFilterData().categoryBits & categories) == 0) continue;
        if (std::find(seen.begin(), seen.end(), other->GetBody()) == seen.end()) seen.push_back(other->GetBody());
    }
    return static_cast<int>(seen.size());
}

double Box2dBody::mass() const { return body_ ? body_->GetMass() : 0; }
void Box2dBody::setEnabled(bool on) {
    if (body_) body_->SetEnabled(on);
}
bool Box2dBody::isEnabled() const { return body_ && body_->IsEnabled(); }
void Box2dBody::setAwake(bool on) {
    if (body_) body_->SetAwake(on);
}
void Box2dBody::setFixedRotation(bool on) {
    if (body_) body_->SetFixedRotation(on);
}
void Box2dBody::setGravityScale(double s) {
    if (body_) body_->SetGravityScale(static_cast<float>(s));
}
void Box2dBody::setLinearDamping(double d) {
    if (body_) body_->SetLinearDamping(static_cast<float>(d));
}
void Box2dBody::setAngularDamping(double d) {
    if (body_) body_->SetAngularDamping(static_cast<float>(d));
}

// Negative bounds become 0, so after this call restSpeed_ is at least 0. That is how the rest
// search tells a bounded body from one without bounds, whose restSpeed_ is negative.
void Box2dBody::setRestBounds(double pixelsPerSecond, double degreesPerSecond) {
    if (!body_) return;
    restSpeed_ = metres(std::max(0.0, pixelsPerSecond));
    restTurn_ = radians(std::max(0.0, degreesPerSecond));
    // Turns the rest search on for the world once some body asks for more than Box2D's own sleep
    // tolerance. owner_ is reached only after the test of body_, which is null once the world is
    // gone.
    if (pixelsPerSecond > kBox2dRestSpeed || degreesPerSecond > kBox2dRestTurn) owner_->looseRestBounds_ = true;
}

// Does nothing once either side is gone, the Box2D body or the display object.
void Box2dBody::copyToObject() const {
    DisplayObject* obj = liveObject();
    if (!body_ || notExist(obj)) return;
    Point p = pixels(body_->GetPosition());
    obj->x = p.x;
    obj->y = p.y;
    obj->rotation = degrees(body_->GetAngle());
}

// ---- Box2dJoint -----------------------------------------------------------------

b2RevoluteJoint* Box2dJoint::pivot() const { return joint_ && kind_ == JointKind::Pivot ? static_cast<b2RevoluteJoint*>(joint_) : nullptr; }
b2PrismaticJoint* Box2dJoint::piston() const {
    return joint_ && kind_ == JointKind::Piston ? static_cast<b2PrismaticJoint*>(joint_) : nullptr;
}

Point Box2dJoint::reactionForce() const {
    if (!joint_) return {};
    b2Vec2 f = joint_->GetReactionForce(kInvTimeStep);
    return {f.x, f.y};
}
double Box2dJoint::reactionTorque() const { return joint_ ? joint_->GetReactionTorque(kInvTimeStep) : 0; }

// Degrees per second for a pivot, pixels per second for a piston; other joints ignore it. The
// asked value is kept as well, so motorSpeed() returns it exactly and not after a round trip
// through float and another unit.
void Box2dJoint::setMotorSpeed(double speed) {
    if (!pivot() && !piston()) return;
    motorSpeed_ = speed;
    if (auto* j = pivot()) j->SetMotorSpeed(radians(speed));
    if (auto* j = piston()) j->SetMotorSpeed(metres(speed));
}
double Box2dJoint::motorSpeed() const { return pivot() || piston() ? motorSpeed_ : 0; }
void Box2dJoint::setMaxMotorTorque(double torque) {
    if (auto* j = pivot()) j->SetMaxMotorTorque(static_cast<float>(torque));
}
double Box2dJoint::maxMotorTorque() const {
    if (auto* j = pivot()) return j->GetMaxMotorTorque();
    return 0;
}
namespace {
// What `read` gives of a pivot in degrees or of a piston in pixels; 0 for other joints.
template <class Read>
double reading(b2RevoluteJoint* pivot, b2PrismaticJoint* piston, Read read) {
    // `read` is a generic lambda because the two joint types share method names but no base class
    // that declares them. At most one of the pointers is set.
    if (pivot) return degrees(read(pivot));
    if (piston) return pixels(read(piston));
    return 0;
}
} // namespace

void Box2dJoint::enableMotor(bool on) {
    forMotorJoint([on](auto* j) { j->EnableMotor(on); });
}
bool Box2dJoint::isMotorEnabled() const {
    return withMotorJoint([](auto* j) { return j->IsMotorEnabled(); }, false);
}
double Box2dJoint::jointAngle() const {
    if (auto* j = pivot()) return degrees(j->GetJointAngle());
    return 0;
}
double Box2dJoint::jointSpeed() const {
    return reading(pivot(), piston(), [](auto* j) { return j->GetJointSpeed(); });
}
void Box2dJoint::enableLimit(bool on) {
    forMotorJoint([on](auto* j) { j->EnableLimit(on); });
}
bool Box2dJoint::isLimitEnabled() const {
    return withMotorJoint([](auto* j) { return j->IsLimitEnabled(); }, false);
}
namespace {
// Box2D 2.4.1's prismatic joint corrects a pair of (nearly) equal limits towards zero
// travel instead of towards the limits; so equal limits away from zero are opened to
// just over Box2D's own tolerance (2 linear slops, 0.4 px) around the asked value.
void pistonLimits(b2PrismaticJoint* j, double lower, double upper) {
    const double tolerance = pixels(2.0f * b2_linearSlop);
    // With a tolerance of 0.4 px, limits of 100 and 100 become 99.78 and 100.22, a span of 0.44.
    // Limits centred on zero stay as they are, since a correction towards zero travel is then the
    // right one.
    if (upper - lower < tolerance && std::abs(lower + upper) > 1e-9) {
        const double mid = (lower + upper) / 2, half = 0.55 * tolerance;
        lower = mid - half;
        upper = mid + half;
    }
    j->SetLimits(metres(lower), metres(upper));
}
} // namespace

void Box2dJoint::setLimits(double lower, double upper) {
    // Box2D asserts lower <= upper.
    if (lower > upper) std::swap(lower, upper);
    if (auto* j = pivot()) j->SetLimits(radians(lower), radians(upper));
    if (auto* j = piston()) pistonLimits(j, lower, upper);
}
// Read back from Box2D, so a piston's opened limits show here: 99.78 where 100 and 100 were asked.
double Box2dJoint::lowerLimit() const {
    return reading(pivot(), piston(), [](auto* j) { return j->GetLowerLimit(); });
}
double Box2dJoint::upperLimit() const {
    return reading(pivot(), piston(), [](auto* j) { return j->GetUpperLimit(); });
}
double Box2dJoint::translation() const {
    if (auto* j = piston()) return pixels(j->GetJointTranslation());
    return 0;
}
void Box2dJoint::setMaxMotorForce(double force) {
    if (auto* j = piston()) j->SetMaxMotorForce(static_cast<float>(force));
}

// ---- Box2dPhysics ---------------------------------------------------------------

Box2dPhysics::Box2dPhysics(DispatchQueue& dispatch) : dispatch_(dispatch), world_(std::make_unique<b2World>(b2Vec2(0.0f, 10.0f))) {
    // Gravity starts at 10 along +y, which is down on a y-down screen. As destruction listener
    // this object hears of joints that Box2D destroys together with a body.
    world_->SetContactListener(this);
    world_->SetDestructionListener(this);
}

Box2dPhysics::~Box2dPhysics() {
    // Game objects may hold bodies and joints longer than the world: they become inert.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    // The wrappers test these pointers before they touch Box2D, so a body the game still holds
    // answers with zeros instead of reaching into freed memory.
    for (auto& b : bodies_) b->body_ = nullptr;
    for (auto& j : joints_) j->joint_ = nullptr;
    contacts_.clear();
}

void Box2dPhysics::setGravity(Point g) { world_->SetGravity({static_cast<float>(g.x), static_cast<float>(g.y)}); }

// Gives nullptr for a body of another implementation and for one already destroyed, so callers
// need just this one test.
Box2dBody* Box2dPhysics::own(Body& body) const {
    auto* b = dynamic_cast<Box2dBody*>(&body);
    return b && b->body_ ? b : nullptr;
}

// Places the body where its object stands and gives it the usable fixtures. A refused fixture is
// reported and skipped, and the body is made even if none is left.
BodyPtr Box2dPhysics::addBody(const ObjectPtr& object, BodyType type, const std::vector<FixtureDef>& fixtures) {
    b2BodyDef def;
    def.type = box2dType(type);
    if (object) {
        def.position = metres(Point{object->x, object->y});
        def.angle = radians(object->rotation);
    }
    b2Body* raw = world_->CreateBody(&def);
    auto body = std::make_shared<Box2dBody>(raw, object, type);
    body->owner_ = this;
    // A plain pointer without ownership. It stays valid because bodies_ shares the wrapper until
    // destroyBody, which keeps it alive until Box2D has let go of the body.
    raw->GetUserData().pointer = reinterpret_cast<uintptr_t>(body.get());
    int index = 0;
    for (const FixtureDef& f : fixtures) {
        // Skipped fixtures use up a number too, so the index in a contact event matches the
        // caller's list: if fixture 0 is refused, the next one is still 1.
        const int n = index++;
        b2FixtureDef fd;
        // Both shapes are declared outside the branches because fd.shape points at one of them
        // until CreateFixture has cloned it.
        b2PolygonShape poly;
        b2CircleShape circle;
        if (f.polygon.empty()) {
            // Written as a negation so that NaN is refused along with zero and negative radii.
            if (!(f.radius > 0)) {
                std::fprintf(stderr, "tarvik: physics: fixture %d skipped: a circle needs a radius above 0\n", n);
                continue;
            }
            circle.m_radius = metres(f.radius);
            circle.m_p = metres(f.circleCenter);
            fd.shape = &circle;
        } else {
            const char* why = "";
            auto hull = box2dPolygon(f.polygon, why);
            if (hull.empty()) {
                std::fprintf(stderr, "tarvik: physics: polygon fixture %d skipped: %s\n", n, why);
                continue;
            }
            poly.Set(hull.data(), static_cast<int32>(hull.size()));
            fd.shape = &poly;
        }
        if (f.density < 0) std::fprintf(stderr, "tarvik: physics: fixture %d: negative density taken as 0\n", n);
        fd.density = static_cast<float>(std::max(0.0, f.density));
        fd.friction = static_cast<float>(f.friction);
        fd.restitution = static_cast<float>(f.bounce);
        fd.isSensor = f.isSensor;
        fd.filter.categoryBits = f.filter.categoryBits;
        fd.filter.maskBits = f.filter.maskBits;
        fd.userData.pointer = static_cast<uintptr_t>(n);
        raw->CreateFixture(&fd);
        ++body->fixtures_;
    }
    bodies_.push_back(body);
    return body;
}

// Box2D is locked during a step and must not destroy anything then, so the body is queued while
// deferring() holds. The queue shares ownership, and a second request for the same body adds
// nothing.
void Box2dPhysics::removeBody(Body* body) {
    auto* b = body ? own(*body) : nullptr;
    if (!b) return;
    if (deferring()) {
        auto keep = b->shared_from_this();
        if (std::find(bodiesToRemove_.begin(), bodiesToRemove_.end(), keep) == bodiesToRemove_.end())
            bodiesToRemove_.push_back(std::move(keep));
        return;
    }
    destroyBody(b);
}

// Safe to reach twice for one body: a null body_ means that the work is done. Box2D's callbacks
// during DestroyBody read the wrapper through the user data, so it has to outlive that call.
void Box2dPhysics::destroyBody(Box2dBody* b) {
    if (!b->body_) return;
    auto keep = b->shared_from_this();  // the contacts that end now may still name it
    world_->DestroyBody(b->body_);      // its joints say goodbye first
    b->body_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), keep), bodies_.end());
}

void Box2dPhysics::removeJoint(Joint* joint) {
    auto* j = dynamic_cast<Box2dJoint*>(joint);
    if (!j || !j->joint_) return;
    if (deferring()) {
        // The queue needs a shared pointer and the caller gives a plain one, so the owner is
        // looked up in joints_.
        for (auto& kept : joints_)
            if (kept.get() == j && std::find(jointsToRemove_.begin(), jointsToRemove_.end(), kept) == jointsToRemove_.end())
                jointsToRemove_.push_back(kept);
        return;
    }
    destroyJoint(j);
}

// The erase may free `j` when joints_ holds the last reference, so the raw joint is copied out
// first and `j` is not used afterwards. DestroyJoint does not call SayGoodbye, which is why the
// bookkeeping is done here.
void Box2dPhysics::destroyJoint(Box2dJoint* j) {
    if (!j->joint_) return;
    b2Joint* raw = j->joint_;
    j->joint_ = nullptr;
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [&](const auto& p) { return p.get() == j; }), joints_.end());
    world_->DestroyJoint(raw);
}

// Box2D calls this for a joint that goes down with one of its bodies and frees the joint itself
// afterwards. The pointer is cleared before the erase, which may free the wrapper.
void Box2dPhysics::SayGoodbye(b2Joint* joint) {
    auto* j = reinterpret_cast<Box2dJoint*>(joint->GetUserData().pointer);
    if (!j) return;
    j->joint_ = nullptr;
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [&](const auto& p) { return p.get() == j; }), joints_.end());
}

// A null `raw` gives an inert joint that is not listed. Callers therefore get an object in either
// case and may call its methods without a test.
JointPtr Box2dPhysics::keepJoint(b2Joint* raw, JointKind kind) {
    auto joint = std::make_shared<Box2dJoint>(raw, kind);
    if (raw) {
        raw->GetUserData().pointer = reinterpret_cast<uintptr_t>(joint.get());
        joints_.push_back(joint);
    }
    return joint;
}

// Shared path of the three joint kinds: `fill` sets what is special to the kind, and it runs only
// when both bodies still exist. Otherwise the result is an inert joint.
template <class B2Def, class Fill>
JointPtr Box2dPhysics::createJoint(Body& a, Body& b, JointKind kind, bool collideConnected, Fill fill) {
    Box2dBody *ba = own(a), *bb = own(b);
    if (!ba || !bb) return keepJoint(nullptr, kind);
    B2Def jd;
    fill(jd, ba->body_, bb->body_);
    jd.collideConnected = collideConnected;
    return keepJoint(world_->CreateJoint(&jd), kind);
}

JointPtr Box2dPhysics::newPivotJoint(Body& a, Body& b, const PivotJointDef& def) {
    auto joint =
        createJoint<b2RevoluteJointDef>(a, b, JointKind::Pivot, def.collideConnected, [&](b2RevoluteJointDef& jd, b2Body* ba, b2Body* bb) {
        jd.Initialize(ba, bb, metres(def.anchor));
        jd.enableLimit = def.enableLimit;
        // Box2D needs lower <= upper, so limits given as 30 and -30 are taken as -30 to 30.
        jd.lowerAngle = radians(std::min(def.lowerAngle, def.upperAngle));
        jd.upperAngle = radians(std::max(def.lowerAngle, def.upperAngle));
        jd.enableMotor = def.enableMotor;
        jd.motorSpeed = radians(def.motorSpeed);
        jd.maxMotorTorque = static_cast<float>(def.maxMotorTorque);
    });
    // Box2D already has this speed from the definition; the call makes the wrapper remember it for
    // motorSpeed().
    joint->setMotorSpeed(def.motorSpeed);
    return joint;
}

JointPtr Box2dPhysics::newPistonJoint(Body& a, Body& b, const PistonJointDef& def) {
    auto joint = createJoint<b2PrismaticJointDef>(a, b, JointKind::Piston, def.collideConnected,
                                                  [&](b2PrismaticJointDef& jd, b2Body* ba, b2Body* bb) {
        b2Vec2 axis(static_cast<float>(def.axis.x), static_cast<float>(def.axis.y));
        // Normalize returns the length from before, so an axis of practically no length is
        // replaced by the vertical one.
        if (axis.Normalize() < b2_epsilon) axis.Set(0.0f, 1.0f);
        jd.Initialize(ba, bb, metres(def.anchor), axis);
        jd.enableLimit = def.enableLimit;
        jd.enableMotor = def.enableMotor;
        jd.motorSpeed = metres(def.motorSpeed);
        jd.maxMotorForce = static_cast<float>(def.maxMotorForce);
    });
    // Limits are set through the wrapper and not in the definition, so that swapped limits are put
    // in order and nearly equal ones opened as in any later call.
    joint->setLimits(def.lowerTranslation, def.upperTranslation);
    joint->setMotorSpeed(def.motorSpeed);
    return joint;
}

JointPtr Box2dPhysics::newWeldJoint(Body& a, Body& b, const WeldJointDef& def) {
    return createJoint<b2WeldJointDef>(a, b, JointKind::Weld, def.collideConnected, [&](b2WeldJointDef& jd, b2Body* ba, b2Body* bb) {
        jd.Initialize(ba, bb, metres(def.anchor));
        jd.stiffness = static_cast<float>(def.stiffness);
        jd.damping = static_cast<float>(def.damping);
    });
}

// Only notes the contact, since game code must not run while Box2D is working. Pairs in which
// neither body has a handler are dropped here. The shared pointers keep both bodies alive until
// delivery, even if one is destroyed before it.
void Box2dPhysics::record(b2Contact* contact, ContactEvent::Phase phase) {
    b2Fixture *fa = contact->GetFixtureA(), *fb = contact->GetFixtureB();
    auto* a = reinterpret_cast<Box2dBody*>(fa->GetBody()->GetUserData().pointer);
    auto* b = reinterpret_cast<Box2dBody*>(fb->GetBody()->GetUserData().pointer);
    if (!a || !b || (!a->onCollision && !b->onCollision)) return;
    contacts_.push_back({phase, a->shared_from_this(), b->shared_from_this(), static_cast<int>(fa->GetUserData().pointer),
                         static_cast<int>(fb->GetUserData().pointer)});
}

// Collected first and destroyed after, because destroyBody erases from bodies_ and would
// invalidate the loop over it.
void Box2dPhysics::dropOrphans() {
    std::vector<Box2dBody*> orphans;
    for (auto& b : bodies_)
        if (notExist(b->liveObject())) orphans.push_back(b.get());
    for (auto* b : orphans) destroyBody(b);
}

void Box2dPhysics::step() {
    if (!running_) return;
    dropOrphans();
    inStep_ = true;
    world_->Step(kTimeStep, kVelocityIterations, kPositionIterations);
    inStep_ = false;
    // Comes after the step, whose new velocities it judges.
    layIslandsToRest();
    for (auto& b : bodies_)
        if (b->type_ != BodyType::Static) b->copyToObject();
    deliverContacts();  // last: a handler may end the world's owner afterwards
}

// Puts piles to sleep that jitter too much for Box2D's own tolerance but stay within the bounds
// their bodies were given. A body has to be slow for kRestSteps steps in a row, then its whole
// island must agree and nothing may be coming near.
void Box2dPhysics::layIslandsToRest() {
    if (!looseRestBounds_) return;
    bool ready = false;
    for (auto& b : bodies_) {
        const b2Body* raw = b->body_;
        if (!raw || raw->GetType() != b2_dynamicBody) continue;
        const bool resting = raw->IsAwake() && raw->IsEnabled() && b->restSpeed_ >= 0 &&
                             raw->GetLinearVelocity().LengthSquared() <= b->restSpeed_ * b->restSpeed_ &&
                             std::abs(raw->GetAngularVelocity()) <= b->restTurn_;
        // One step over either bound starts the count again from 0, as does being asleep or
        // disabled.
        b->restSteps_ = resting ? b->restSteps_ + 1 : 0;
        ready = ready || b->restSteps_ >= kRestSteps;
    }
    // Islands are looked for every few steps only: a search walks every contact of the
    // island, and half a second at rest is over a few steps later.
    if (!ready || ++restSearch_ % kRestSearchEvery != 0) return;
    std::vector<Box2dBody*> island;
    for (auto& b : bodies_) {
        // A body that carries this search's mark belongs to an island that was already judged.
        if (b->restSteps_ < kRestSteps || b->restSearch_ == restSearch_) continue;
        if (!islandAtRest(b.get(), island) || !clearOfOthers(island)) continue;
        for (Box2dBody* member : island) {
            // All members go to sleep together, because Box2D wakes the sleeping bodies in the
            // island of an awake one.
            member->body_->SetAwake(false);
            member->restSteps_ = 0;
        }
    }
}

// Fills `island` by walking from `seed` with a stack. The answer is true when every member has
// been slow long enough and at least one has bounds looser than Box2D's; without such a body
// Box2D's own sleep is enough.
bool Box2dPhysics::islandAtRest(Box2dBody* seed, std::vector<Box2dBody*>& island) {
    // The island as Box2D builds it: bodies linked by touching contacts and by joints,
    // never through a static body.
    island.clear();
    bool atRest = true, loose = false;
    const float box2dSpeed = metres(kBox2dRestSpeed), box2dTurn = radians(kBox2dRestTurn);
    seed->restSearch_ = restSearch_;
    std::vector<Box2dBody*> stack{seed};
    auto reach = [&](b2Body* other) {
        auto* b = reinterpret_cast<Box2dBody*>(other->GetUserData().pointer);
        if (other->GetType() == b2_staticBody || !b || b->restSearch_ == restSearch_) return;
        // Marked when pushed and not when popped, so a body reached over several contacts goes on
        // the stack once.
        b->restSearch_ = restSearch_;
        stack.push_back(b);
    };
    while (!stack.empty()) {
        Box2dBody* b = stack.back();
        stack.pop_back();
        island.push_back(b);
        // The walk does not stop at the first restless body: it goes on so that the whole island
        // is marked and its other members do not start the same search again.
        atRest = atRest && b->restSteps_ >= kRestSteps;
        loose = loose || b->restSpeed_ > box2dSpeed || b->restTurn_ > box2dTurn;
        for (b2ContactEdge* e = b->body_->GetContactList(); e; e = e->next) {
            const b2Contact* c = e->contact;
            if (c->IsTouching() && c->IsEnabled() && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) reach(e->other);
        }
        for (b2JointEdge* e = b->body_->GetJointList(); e; e = e->next) reach(e->other);
    }
    return atRest && loose;
}

bool Box2dPhysics::clearOfOthers(const std::vector<Box2dBody*>& island) {
    // No awake body without rest bounds (a vehicle) comes near: within kRestClearance of
    // the box of the island's loosely bounded bodies (the pile), or within a narrow margin
    // of the box of its strictly bounded ones (the ground under it) or anywhere above that,
    // from where it would land on them straight after.
    const float box2dSpeed = metres(kBox2dRestSpeed), box2dTurn = radians(kBox2dRestTurn);
    // Box 0 encloses the loosely bounded bodies and box 1 the strictly bounded ones; `any` tells
    // whether a box holds anything yet.
    b2AABB boxes[2];
    bool any[2] = {false, false};
    for (Box2dBody* b : island) {
        const int strict = b->restSpeed_ <= box2dSpeed && b->restTurn_ <= box2dTurn ? 1 : 0;
        for (const b2Fixture* f = b->body_->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                // The first fixture sets the box and later ones widen it, since a new b2AABB holds
                // no usable empty box to combine with.
                if (any[strict]) boxes[strict].Combine(f->GetAABB(i));
                else boxes[strict] = f->GetAABB(i);
                any[strict] = true;
            }
        }
    }
    const float clearance = metres(kRestClearance), margin = metres(kRestMargin);
    boxes[0].lowerBound -= b2Vec2(clearance, clearance);
    boxes[0].upperBound += b2Vec2(clearance, clearance);
    // The smaller y is the upper edge on screen, so this box reaches from just below the strict
    // bodies up without end.
    boxes[1].lowerBound = {boxes[1].lowerBound.x - margin, -b2_maxFloat};  // y points down
    boxes[1].upperBound += b2Vec2(margin, margin);
    for (auto& other : bodies_) {
        const b2Body* raw = other->body_;
        // Members of the island are not caught by this test: a body without bounds gathers no
        // resting steps, so its island would have failed islandAtRest before.
        if (!raw || other->restSpeed_ >= 0 || raw->GetType() == b2_staticBody || !raw->IsAwake() || !raw->IsEnabled()) continue;
        for (const b2Fixture* f = raw->GetFixtureList(); f; f = f->GetNext())
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                for (int k = 0; k < 2; ++k)
                    if (any[k] && b2TestOverlap(boxes[k], f->GetAABB(i))) return false;
    }
    return true;
}

// Hands each recorded contact to both bodies, A's handler first, and then carries out the removals
// that were queued. All of it is one run of the dispatch queue.
void Box2dPhysics::deliverContacts() {
    if (contacts_.empty()) return;
    dispatch_.run([this] {
        delivering_ = true;
        // The list is moved out so that contacts recorded during the handlers or the removals go
        // into a fresh one and wait for the next delivery. The clear() is there because a
        // moved-from vector has no promised content.
        auto events = std::move(contacts_);
        contacts_.clear();
        for (const RecordedContact& c : events) {
            const std::pair<Box2dBody*, Box2dBody*> sides[] = {{c.a.get(), c.b.get()}, {c.b.get(), c.a.get()}};
            for (int side = 0; side < 2; ++side) {
                auto [self, other] = sides[side];
                // Tested right before each call, because an earlier handler in this round may have
                // removed the body or taken its handler away.
                if (self->isRemoved() || !self->onCollision) continue;
                ContactEvent ev;
                ev.phase = c.phase;
                ev.self = self;
                ev.other = other;
                ev.selfFixture = side == 0 ? c.fixtureA : c.fixtureB;
                ev.otherFixture = side == 0 ? c.fixtureB : c.fixtureA;
                auto handler = self->onCollision;  // it may replace itself
                handler(ev);
            }
        }
        delivering_ = false;
        // The queues are emptied only after the last handler, so events still to come can name a
        // body that was queued. Entries that are already gone by now are passed over by the null
        // tests in destroyJoint and destroyBody.
        auto joints = std::move(jointsToRemove_);
        jointsToRemove_.clear();
        for (auto& j : joints) destroyJoint(j.get());
        auto bodies = std::move(bodiesToRemove_);
        bodiesToRemove_.clear();
        for (auto& b : bodies) destroyBody(b.get());
    });
}

std::unique_ptr<Physics> makeBox2dPhysics(DispatchQueue& dispatch) { return std::make_unique<Box2dPhysics>(dispatch); }

} // namespace engine
