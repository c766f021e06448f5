/*
 * Turns JSON text of named polygon fixtures into a ShapeLibrary and makes scaled copies of it for
 * the physics engine. Loading runs from loadCarData or loadShapeLibrary, which find and read the
 * file, through parseShapeLibrary to readFixture, which checks one fixture at a time. The helpers
 * report a bad value by throwing std::runtime_error with its place in the message;
 * parseShapeLibrary catches it and gives its caller false and a reason instead.
 */
#include "shapes/shape_library.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tarvik {

using nlohmann::json;

// Sums the cross products of neighbouring corners (shoelace formula), the modulo closing the
// polygon from the last corner to the first. The square (0,0), (10,0), (10,10), (0,10) gives 0 +
// 100 + 100 + 0 = 200, twice its area of 100; the reverse order gives -200.
double clockwiseArea2(const std::vector<engine::Point>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// Each corner must turn strictly clockwise, so three neighbouring corners on a line or a corner
// repeated in a row refuse the polygon.
bool isConvexClockwise(const std::vector<engine::Point>& p) {
    if (p.size() < 3) return false;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const auto& c = p[(i + 2) % p.size()];
        // With y down, a clockwise turn on screen has a positive cross product.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return false;
    }
    // A star drawn with only right turns winds twice: its area gives it away.
    double turn = 0;
    // Adds up the turning angles, each positive once the loop above has passed. One trip round
    // makes 2π: a square has four turns of π/2. A five-pointed star passes that loop too, but its
    // five turns of 4π/5 add up to 4π and are refused.
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const auto& c = p[(i + 2) % p.size()];
        turn += std::atan2((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
    }
    return std::abs(turn - 2 * M_PI) < 1e-6 && clockwiseArea2(p) > 0;
}

// The pointer aims into `shapes`, so it holds only until that vector is changed or destroyed.
const LibraryShape* ShapeLibrary::find(const std::string& shape) const {
    for (const auto& s : shapes)
        if (s.name == shape) return &s;
    return nullptr;
}

ShapeSet ShapeLibrary::physicsData(double scale) const {
    ShapeSet set;
    for (const auto& s : shapes) {
        // Indexing creates the entry, so a shape without fixtures still appears, with an empty
        // list.
        auto& list = set.data[s.name];
        for (const auto& f : s.fixtures) {
            // Scaling works on a copy, so a later call with another scale starts from the same
            // unscaled numbers.
            engine::FixtureDef d = f.def;
            for (auto& p : d.polygon) {
                p.x *= scale;
                p.y *= scale;
            }
            list.push_back(std::move(d));
        }
    }
    return set;
}

namespace {

// Only an absent key yields the fallback; a key present with null or a string throws.
double number(const json& j, const char* key, double fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const json& v = j.at(key);
    if (!v.is_number()) throw std::runtime_error(where + ": \"" + key + "\" is not a number");
    return v.get<double>();
}

std::uint16_t bits(const json& filter, const char* key, const std::string& where) {
    if (!filter.contains(key) || !filter.at(key).is_number_integer())
        throw std::runtime_error(where + ": filter needs a whole \"" + std::string(key) + "\"");
    // Checked in the wide type first: the cast alone would turn 65536 into 0 and -1 into 65535.
    auto v = filter.at(key).get<long long>();
    if (v < 0 || v > 0xFFFF) throw std::runtime_error(where + ": \"" + key + "\" is not a 16-bit mask");
    return static_cast<std::uint16_t>(v);
}

LibraryFixture readFixture(const json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + " is not an object");
    LibraryFixture f;
    f.part = j.value("part", std::string());
    f.def.density = number(j, "density", 0, where);
    f.def.friction = number(j, "friction", 0, where);
    f.def.bounce = number(j, "bounce", 0, where);
    if (f.def.density < 0) throw std::runtime_error(where + ": negative density");
    if (j.contains("isSensor")) {
        if (!j.at("isSensor").is_boolean()) throw std::runtime_error(where + ": \"isSensor\" is not true or false");
        f.def.isSensor = j.at("isSensor").get<bool>();
    }
    if (!j.contains("filter") || !j.at("filter").is_object()) throw std::runtime_error(where + ": no filter");
    f.def.filter.categoryBits = bits(j.at("filter"), "categoryBits", where);
    f.def.filter.maskBits = bits(j.at("filter"), "maskBits", where);
    if (!j.contains("shape") || !j.at("shape").is_array()) throw std::runtime_error(where + ": no shape");
    const json& xy = j.at("shape");
    // An even count keeps xy[i + 1] in range in the loop below.
    if (xy.size() % 2 != 0) throw std::runtime_error(where + ": odd number of coordinates");
    if (xy.size() < 6 || xy.size() > 16) throw std::runtime_error(where + ": " + std::to_string(xy.size() / 2) + " corners, not 3 to 8");
    for (size_t i = 0; i < xy.size(); i += 2) {
        if (!xy[i].is_number() || !xy[i + 1].is_number()) throw std::runtime_error(where + ": a coordinate is not a number");
        f.def.polygon.push_back({xy[i].get<double>(), xy[i + 1].get<double>()});
    }
    if (!isConvexClockwise(f.def.polygon)) throw std::runtime_error(where + ": the polygon is not convex and clockwise on screen");
    return f;
}

} // namespace

bool parseShapeLibrary(const std::string& text, ShapeLibrary& out, std::string& error) {
    try {
        json j = json::parse(text);
        if (!j.is_object()) throw std::runtime_error("not an object");
        ShapeLibrary lib;
        lib.name = j.value("library", std::string());
        if (j.contains("image")) {
            const json& img = j.at("image");
            lib.imageWidth = number(img, "width", 0, "image");
            lib.imageHeight = number(img, "height", 0, "image");
            lib.imageScale = number(img, "scale", 1, "image");
        }
        if (!j.contains("shapes") || !j.at("shapes").is_object()) throw std::runtime_error("no \"shapes\"");
        // nlohmann::json keeps object keys sorted by default, so shapes arrive by name, while
        // fixtures keep their order in the file.
        for (const auto& [name, list] : j.at("shapes").items()) {
            if (!list.is_array()) throw std::runtime_error("shape \"" + name + "\" is not a list of fixtures");
            LibraryShape shape{name, {}};
            for (size_t i = 0; i < list.size(); ++i)
                shape.fixtures.push_back(readFixture(list[i], "shape \"" + name + "\" fixture " + std::to_string(i + 1)));
            lib.shapes.push_back(std::move(shape));
        }
        out = std::move(lib);
        return true;
    } catch (const std::exception& e) {
        // Also reached by the exceptions nlohmann::json throws itself, for broken syntax or a
        // `part` that is not a string.
        error = e.what();
        return false;
    }
}

std::filesystem::path shapeLibraryPath(const std::filesystem::path& dataDir, const std::string& name) {
    return dataDir / "shapes" / (name + ".json");
}

bool loadShapeLibrary(const std::filesystem::path& dataDir, const std::string& name, ShapeLibrary& out, std::string& error) {
    auto path = shapeLibraryPath(dataDir, name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the shape library " + path.string();
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string why;
    if (!parseShapeLibrary(ss.str(), out, why)) {
        error = "shape library " + path.string() + ": " + why;
        return false;
    }
    // A file without a `library` key takes the name it was asked for.
    if (out.name.empty()) out.name = name;
    return true;
}

// Car 3 reads shapes/cardata3.json under `dataDir`.
bool loadCarData(const std::filesystem::path& dataDir, int car, ShapeLibrary& out, std::string& error) {
    return loadShapeLibrary(dataDir, "cardata" + std::to_string(car), out, error);
}

} // namespace tarvik
