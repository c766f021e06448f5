/*
 * Builds the rag doll from two constant tables: a part row gives picture, place and circle
 * fixture, a joint row gives two parts, an anchor and a range of turn. newMan() walks the part
 * table first, because the joint table refers to the views and bodies made there. A change of pose
 * or size is therefore a change of table rows, while the two loops stay as they are.
 */
#include "race/rider.h"

#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "shapes/shape_set.h"

namespace tarvik {

namespace {

struct PartRow {
    RiderPart Rider::* field;
    const char* name;
    double w, h;        ///< picture size as shown
    double dx, dy;      ///< centre from the reference point
    double radius, density;
    engine::Filter filter;
};

// Back to front, as inserted.
constexpr PartRow kParts[] = {
    {&Rider::leg1, "leg1", 12, 29, 10, 45, 4, 20, collision::kPivot},  {&Rider::leg2, "leg2", 10, 24, 10, 62, 4, 20, collision::kPivot},
    {&Rider::leg3, "leg3", 18, 10, 14, 72, 4, 20, collision::kPivot},  {&Rider::trunk, "trunk", 20, 34, 10, 28, 10, 50, collision::kWheel},
    {&Rider::hand1, "hand1", 22, 9, 19, 21, 4, 20, collision::kPivot}, {&Rider::hand2, "hand2", 19, 9, 33, 21, 4, 20, collision::kPivot},
    {&Rider::hand3, "hand3", 11, 9, 40, 23, 4, 20, collision::kPivot}, {&Rider::head, "head", 15, 16, 13, 8, 4, 20, collision::kPivot},
};

/// A joint of the figure: the anchor is on the second part at
/// (x + kx * w + dx, y + ky * h + dy), w and h its shown size.
struct JointRow {
    RiderPart Rider::* first;
    RiderPart Rider::* second;
    double kx, dx, ky, dy;
    double lower, upper;  ///< degrees, the second part's turn relative to the first
};

// Worked for the head with the reference point at (0, 0): its picture stands at (13, 8) and is 16
// high, so the neck's anchor is (13 + 0 * 15 + 0, 8 + 0.5 * 16 - 2) = (13, 14).
constexpr JointRow kJoints[] = {
    {&Rider::trunk, &Rider::head, 0, 0, 0.5, -2, -10, 10},   {&Rider::trunk, &Rider::hand1, -0.5, 4, 0, 0, -5, 90},
    {&Rider::hand1, &Rider::hand2, -0.5, 4, 0, 0, -90, -70}, {&Rider::hand2, &Rider::hand3, -0.5, 2, 0, 0, -10, 10},
    {&Rider::trunk, &Rider::leg1, 0, 0, -0.5, 5, -80, -50},  {&Rider::leg1, &Rider::leg2, 0, 0, -0.5, 5, 60, 90},
    {&Rider::leg2, &Rider::leg3, 0, -6, -0.5, 5, -5, 5},
};

} // namespace

std::unique_ptr<Rider> newMan(AppContext& app, engine::Physics& physics, engine::Group& group, double x, double y) {
    auto man = std::make_unique<Rider>();
    auto& display = app.engine.display();
    const std::string dir = app.settings.getImgPathPlay() + "humans/man/";
    for (const PartRow& row : kParts) {
        // The row holds a pointer to member, so one loop reaches each named field of the rider.
        RiderPart& part = (*man).*row.field;
        part.view = display.newImageRect(&group, dir + row.name + ".png", row.w, row.h);
        part.view->name = std::string("man.") + row.name;
        part.view->x = x + row.dx;
        part.view->y = y + row.dy;
        engine::FixtureDef f;
        f.radius = row.radius;
        f.density = row.density;
        f.friction = 0;
        f.bounce = 0;
        f.filter = row.filter;
        // The view must stand in its place by now, since the body is made centred on it.
        part.body = physics.addBody(part.view, engine::BodyType::Dynamic, {f});
    }
    for (const JointRow& row : kJoints) {
        RiderPart& a = (*man).*row.first;
        RiderPart& b = (*man).*row.second;
        engine::PivotJointDef def;
        def.anchor = {b.view->x + row.kx * b.view->width() + row.dx, b.view->y + row.ky * b.view->height() + row.dy};
        def.enableLimit = true;
        def.lowerAngle = row.lower;
        def.upperAngle = row.upper;
        man->joints.push_back(physics.newPivotJoint(*a.body, *b.body, def));
    }
    return man;
}

} // namespace tarvik
