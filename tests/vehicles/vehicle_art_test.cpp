// What the player sees is what collides: each body picture is opaque inside the
// collision pieces of its shape library and empty outside them; the other pictures have
// the sizes the vehicles are built with.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <memory>

#include "support/committed_data.h"
#include "shapes/shape_library.h"
#include "vehicle_fixture.h"

namespace tarvik::test {
namespace {

// Owns one decoded picture. The pointer stays null when the file can't be loaded, so a test checks
// it before asking for pixels, and the locker test uses it to tell whether a file exists.
struct Picture {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s{nullptr, SDL_FreeSurface};
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            // Brought to one 32-bit format, with alpha in the top byte, whatever the file holds.
            // The conversion makes a new surface, so the raw one is freed here.
            s.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
            SDL_FreeSurface(raw);
        }
    }
    // Rows are stepped in bytes by the pitch, which may be more than four times the width; only
    // then is the row read as 32-bit pixels. The caller keeps x and y within the picture.
    int alpha(int x, int y) const {
        auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        return static_cast<int>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    }
};

// Returns the distance from q to the nearest edge, positive on either side of the outline, and
// tells the side through `inside`. That flag is right only for convex clockwise polygons: q is
// inside when no edge has it on its left. In a 10 by 10 square from the origin, (5, 2) lies inside
// at distance 2.
double distanceToPolygon(const std::vector<engine::Point>& p, engine::Point q, bool& inside) {
    inside = true;
    double d = 1e9;
    for (size_t i = 0; i < p.size(); ++i) {
        auto a = p[i], b = p[(i + 1) % p.size()];
        double cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        if (cross < 0) inside = false;
        // The place along the edge nearest to q, 0 at a and 1 at b. Clamping makes the corner
        // count when q lies beyond an end. Neighbouring corners must differ, or this divides by
        // zero.
        double dx = b.x - a.x, dy = b.y - a.y, t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy);
        t = std::clamp(t, 0.0, 1.0);
        d = std::min(d, std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy));
    }
    return d;
}

std::string media(VehicleWorld*, Harness& h, const std::string& rel) { return h.engine().system.resourceDir + "/media/" + rel; }

class VehicleArt : public VehicleWorld {};

TEST_F(VehicleArt, EachBodyPictureIsExactlyItsCollisionPieces) {
    for (int n : kAllCars) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        const CarDef& model = *findCar(n);
        Picture pic(media(this, harness, "play/cars/" + std::to_string(n) + "/body.png"));
        ASSERT_TRUE(pic.s) << "body.png of vehicle " << n;
        ASSERT_EQ(pic.s->w, model.bodyWidth);
        ASSERT_EQ(pic.s->h, model.bodyHeight);
        ShapeLibrary lib;
        std::string error;
        ASSERT_TRUE(loadCarData(committedDataDir(), n, lib, error)) << error;
        const ShapeSet set = lib.physicsData();
        auto pieces = set.get("body");
        pieces.pop_back();  // the mass box
        // The picture's size as shown. The pieces are measured in this size from the body's
        // centre, so wheels and pixels are brought into the same frame before comparing.
        const double k = model.displayScale, W = model.bodyWidth * k, H = model.bodyHeight * k;
        // A pivot's y counts from the lower edge of the shown body, hence the H / 2.
        const engine::Point wheels[] = {{model.rearPivot.x, H / 2 + model.rearPivot.y}, {model.frontPivot.x, H / 2 + model.frontPivot.y}};
        const double wheelR = wheelRadius(model, model.wheelWidth);
        int opaqueInside = 0, inside = 0, clearOutside = 0, outside = 0;
        for (int py = 0; py < pic.s->h; ++py)
            for (int px = 0; px < pic.s->w; ++px) {
                // The middle of the pixel, scaled and then moved to the body's centre. For a
                // picture 200 wide at scale 0.5, W is 100 and pixel 0 lies at 0.25 - 50 = -49.75.
                engine::Point q{(px + 0.5) * k - W / 2, (py + 0.5) * k - H / 2};
                double nearest = 1e9;
                bool in = false;
                // Being in one piece is enough to be inside. The nearest edge is taken over all
                // pieces, so pixels along a seam between two pieces are skipped like those at the
                // outer edge.
                for (const auto& f : pieces) {
                    bool i = false;
                    double d = distanceToPolygon(f.polygon, q, i);
                    in = in || i;
                    nearest = std::min(nearest, d);
                }
                if (nearest < 1.2) continue;  // the antialiased edge
                // The motorbike's fork, swing arm and hubs are drawn over the wheels' discs.
                bool onWheel = false;
                for (auto w : wheels) onWheel = onWheel || std::hypot(q.x - w.x, q.y - w.y) < wheelR + 2.2;  // with its antialiased rim
                if (in) {
                    ++inside;
                    // Counted instead of expected one by one, so that a wrong picture gives one
                    // failure, not thousands. The limits 240 and 8 out of 255 allow for slight
                    // blending.
                    opaqueInside += pic.alpha(px, py) > 240;
                } else if (!(model.hasRider && onWheel)) {
                    ++outside;
                    clearOutside += pic.alpha(px, py) < 8;
                }
            }
        // Without this an empty count would pass the next check as 0 == 0.
        EXPECT_GT(inside, 100);
        EXPECT_EQ(opaqueInside, inside) << "every pixel inside the pieces is painted";
        EXPECT_EQ(clearOutside, outside) << "nothing is painted outside them";
    }
}

TEST_F(VehicleArt, BodyPiecesKeepClearOfTheWheelsOverTheWholeSuspensionTravel) {
    for (int n : kAllCars) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        const CarDef& model = *findCar(n);
        ShapeLibrary lib;
        std::string error;
        ASSERT_TRUE(loadCarData(committedDataDir(), n, lib, error)) << error;
        const ShapeSet set = lib.physicsData();
        auto pieces = set.get("body");
        pieces.pop_back();
        const double H = model.bodyHeight * model.displayScale, r = wheelRadius(model, model.wheelWidth);
        // The wheel's place in the body's frame: a piston with the pivot first lets the
        // body rise 4 px and sink 1; with the body first the pivot itself moves.
        const double up = model.pistonBodyFirst ? 4 : 1, down = model.pistonBodyFirst ? 1 : 4;
        for (const PivotOffset& o : {model.rearPivot, model.frontPivot})
            for (double dy = -up; dy <= down + 1e-9; dy += 0.5)
                for (const auto& f : pieces) {
                    bool in = false;
                    const double d = distanceToPolygon(f.polygon, {o.x, H / 2 + o.y + dy}, in);
                    // Both checks are needed: the distance is positive inside a piece too, so a
                    // large one alone proves nothing.
                    EXPECT_FALSE(in);
                    EXPECT_GT(d, r + 1.0) << "wheel at " << o.x << " moved by " << dy;
                }
    }
}

TEST_F(VehicleArt, BackLayersWheelsAndRiderPartsHaveTheirSizes) {
    for (int n : kAllCars) {
        const CarDef& model = *findCar(n);
        const std::string dir = "play/cars/" + std::to_string(n) + "/";
        Picture wheel(media(this, harness, dir + "wheel.png"));
        ASSERT_TRUE(wheel.s) << n;
        EXPECT_EQ(wheel.s->w, model.wheelWidth);
        EXPECT_EQ(wheel.s->h, model.wheelWidth);
        // Taken at the middle column near the top, where a round tyre comes closest to the edge.
        EXPECT_GT(wheel.alpha(model.wheelWidth / 2, 1), 200) << "the tyre reaches the picture's edge";
        Picture locker(media(this, harness, dir + "locker.png"));
        // A picture that fails to load is null, so locker.png has to be there exactly for the
        // vehicles whose table entry has a locker.
        EXPECT_EQ(locker.s != nullptr, model.hasLocker) << n;
        if (locker.s) {
            EXPECT_EQ(locker.s->w, model.lockerWidth);
            EXPECT_EQ(locker.s->h, model.lockerHeight);
        }
    }
    const struct {
        const char* part;
        double w, h;
    } parts[] = {{"head", 15, 16}, {"trunk", 20, 34}, {"hand1", 22, 9}, {"hand2", 19, 9},
                 {"hand3", 11, 9}, {"leg1", 12, 29},  {"leg2", 10, 24}, {"leg3", 18, 10}};
    for (const auto& p : parts) {
        Picture pic(media(this, harness, std::string("play/humans/man/") + p.part + ".png"));
        ASSERT_TRUE(pic.s) << p.part;
        // Compares the scale across with the scale down. A head of 30 by 32 gives 2 and 2; one of
        // 30 by 33 gives 2 and 2.06 and fails, as it would look stretched.
        EXPECT_NEAR(pic.s->w / p.w, pic.s->h / p.h, 0.05) << p.part << " keeps the shape it is shown at";
    }
}

} // namespace
} // namespace tarvik::test
