// The list of hazards by the kind a track's table names: one line per hazard unit.
#include <string_view>

#include "tracks/hazards/hazard.h"

namespace tarvik {

std::unique_ptr<Hazard> makeGasClock(HazardContext& context);
std::unique_ptr<Hazard> makeEmission(HazardContext& context);
std::unique_ptr<Hazard> makeBridge(HazardContext& context);
std::unique_ptr<Hazard> makeHitHazard(HazardContext&);
std::unique_ptr<Hazard> makeCrateStacks(HazardContext&);
std::unique_ptr<Hazard> makeShortCircuit(HazardContext&);

namespace {
struct Entry {
    std::string_view kind;
    HazardFactory make;
};
// Add a line here for each new hazard, e.g. {"gas", &makeGasClock}.
constexpr Entry kHazards[] = {
    {"", nullptr},  // no hazard
    {"gas", &makeGasClock},       // race 2
    {"emission", &makeEmission},  // race 3
    {"bridge", &makeBridge},      // race 4
    {"hits", &makeHitHazard},         // races 5, 6, 7
    {"crates", &makeCrateStacks},     // race 8
    {"shortCircuit", &makeShortCircuit},  // race 9
};
} // namespace

HazardFactory findHazard(const std::string& kind) {
    if (kind.empty()) return nullptr;
    for (const auto& e : kHazards)
        if (e.kind == kind) return e.make;
    return nullptr;
}

} // namespace tarvik
