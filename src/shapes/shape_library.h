#pragma once
// Shape libraries as data files: data/shapes/<name>.json, read by one loader. A file
// holds, per named shape, the fixtures of one body in order:
//
//   {
//     "library": "cardata1",
//     "image": {"width": 144, "height": 46, "scale": 1},     (optional, for the art)
//     "shapes": {
//       "body": [
//         {"part": "hull", "density": 0, "friction": 0, "bounce": 0,
//          "filter": {"categoryBits": 1, "maskBits": 65535},
//          "shape": [x1, y1, x2, y2, ...]},
//         ...
//         {"part": "mass", "density": 2, "friction": 0, "bounce": 0, "isSensor": true,
//          "filter": {"categoryBits": 0, "maskBits": 0}, "shape": [...]}
//       ]
//     }
//   }
//
// "shape" is one convex polygon of 3 to 8 corners in content pixels relative to the
// centre of the body's image, y down, clockwise as seen on screen. "isSensor" may be left
// out (false). "part" names what the polygon is in the picture; the asset generator
// paints the image from the same polygons, so what is drawn is what collides. Keys the
// loader does not know (notes, art hints) are ignored.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shapes/shape_set.h"

namespace tarvik {

struct LibraryFixture {
    engine::FixtureDef def;
    std::string part;  ///< what the polygon is in the picture ("hull", "cabin", "mass" ...)
};

struct LibraryShape {
    std::string name;
    std::vector<LibraryFixture> fixtures;
};

struct ShapeLibrary {
    std::string name;                 ///< "cardata1", ...
    double imageWidth = 0, imageHeight = 0, imageScale = 1;  ///< of the picture, if given
    std::vector<LibraryShape> shapes;  ///< by name

    /// A fresh shape set: every polygon coordinate multiplied by `scale`; density,
    /// friction, bounce and filter unchanged.
    ShapeSet physicsData(double scale = 1) const;
    const LibraryShape* find(const std::string& shape) const;
};

/// Parses a library from its text. False, with the reason in `error` (naming the shape and
/// fixture), when the text is not such a library; `out` is then left unchanged.
bool parseShapeLibrary(const std::string& text, ShapeLibrary& out, std::string& error);
/// Reads <dataDir>/shapes/<name>.json.
bool loadShapeLibrary(const std::filesystem::path& dataDir, const std::string& name, ShapeLibrary& out, std::string& error);
std::filesystem::path shapeLibraryPath(const std::filesystem::path& dataDir, const std::string& name);

/// The shape library of vehicle `car` (1 to 6): "cardata" + car.
bool loadCarData(const std::filesystem::path& dataDir, int car, ShapeLibrary& out, std::string& error);

/// Twice the signed area of a polygon as drawn on a y-down screen: positive when its
/// corners run clockwise on screen.
double clockwiseArea2(const std::vector<engine::Point>& polygon);
/// True for a strictly convex polygon whose corners run clockwise on screen.
bool isConvexClockwise(const std::vector<engine::Point>& polygon);

} // namespace tarvik
