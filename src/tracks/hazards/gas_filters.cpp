/*
 * Turns the breathing gear held into a time allowance or a hit count, and spends ordinary filters
 * under one shared condition, `filtersWear`.
 */
#include "tracks/hazards/gas_filters.h"

#include "store/save_store.h"

namespace tarvik {

namespace {
bool held(const ItemRows& inventory, Item item) {
    const auto it = inventory.find(idOf(item));
    // A row whose count has dropped to zero counts as not held.
    return it != inventory.end() && it->second.cnt > 0;
}
} // namespace

GasAllowance gasAllowance(const ItemRows& inventory, int bareSeconds) {
    const bool mask = held(inventory, Item::GasMask);
    if (mask && held(inventory, Item::SpecialFilter)) return {10, 0};
    if (mask && held(inventory, Item::Filter)) return {0, 50};
    if (mask) return {0, 20};
    return {0, bareSeconds};
}

bool filtersWear(const SaveStore& store) { return store.itemCount(Item::SpecialFilter) == 0 && store.itemCount(Item::Filter) > 0; }

bool renewWithFilter(SaveStore& store) {
    if (!filtersWear(store)) return false;
    store.removeItem(Item::Filter);
    // Counted after the removal: three filters leave two and renew the time, while two leave one,
    // which returns false although a filter was spent.
    return store.itemCount(Item::Filter) > 1;
}

bool useFilter(SaveStore& store) {
    if (!filtersWear(store)) return false;
    store.removeItem(Item::Filter);
    return true;
}

int hitsWithGear(const SaveStore& store, int base) {
    const bool mask = store.itemCount(Item::GasMask) > 0;
    const int filters = store.itemCount(Item::Filter);
    int hits = base;
    // Filters add nothing without the mask.
    if (mask) hits += 1;
    if (mask && filters > 0) hits += filters;
    if (mask && store.itemCount(Item::SpecialFilter) > 0) hits = 10;
    return hits;
}

} // namespace tarvik
