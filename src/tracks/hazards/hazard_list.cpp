// The list of hazards by the kind a track's table names: one line per hazard unit.
#include <string_view>

#include "tracks/hazards/hazard.h"

namespace tarvik {

namespace {
struct Entry {
    std::string_view kind;
    HazardFactory make;
};
// Add a line here for each new hazard, e.g. {"gas", &makeGasClock}.
constexpr Entry kHazards[] = {
    {"", nullptr},  // no hazard
};
} // namespace

HazardFactory findHazard(const std::string& kind) {
    if (kind.empty()) return nullptr;
    for (const auto& e : kHazards)
        if (e.kind == kind) return e.make;
    return nullptr;
}

} // namespace tarvik
