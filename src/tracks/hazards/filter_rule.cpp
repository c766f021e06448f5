#include "tracks/hazards/filter_rule.h"

namespace tarvik {

int heldCount(const SaveStore& store, int id) {
    auto it = store.inventar.find(id);
    return it == store.inventar.end() ? 0 : it->second.cnt;
}

bool useFilter(SaveStore& store) {
    if (heldCount(store, gear::kSpecialFilter) != 0 || heldCount(store, gear::kFilter) <= 0) return false;
    store.removeInventar(gear::kFilter);
    return true;
}

int hitsWithGear(const SaveStore& store, int base) {
    const bool mask = heldCount(store, gear::kGasMask) > 0;
    const int filters = heldCount(store, gear::kFilter);
    int hits = base;
    if (mask) hits += 1;
    if (mask && filters > 0) hits += filters;
    if (mask && heldCount(store, gear::kSpecialFilter) > 0) hits = 10;
    return hits;
}

} // namespace tarvik
