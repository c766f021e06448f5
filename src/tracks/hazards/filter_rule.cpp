/*
 * Works out from the held item counts whether a filter is spent and how many hits are allowed.
 */
#include "tracks/hazards/filter_rule.h"

namespace tarvik {

bool useFilter(SaveStore& store) {
    if (store.itemCount(Item::SpecialFilter) != 0 || store.itemCount(Item::Filter) <= 0) return false;
    store.removeItem(Item::Filter);
    return true;
}

int hitsWithGear(const SaveStore& store, int base) {
    const bool mask = store.itemCount(Item::GasMask) > 0;
    const int filters = store.itemCount(Item::Filter);
    int hits = base;
    if (mask) hits += 1;
    if (mask && filters > 0) hits += filters;
    // Replaces the sum: base 3 with 12 filters gives 16, but 10 here.
    if (mask && store.itemCount(Item::SpecialFilter) > 0) hits = 10;
    return hits;
}

} // namespace tarvik
