#include "tracks/hazards/gas_filters.h"

#include "store/save_store.h"

namespace tarvik {

GasAllowance gasAllowance(const SaveStore& store, int bareSeconds) {
    const bool mask = store.itemCount(Item::GasMask) > 0;
    if (mask && store.itemCount(Item::SpecialFilter) > 0) return {10, 0};
    if (mask && store.itemCount(Item::Filter) > 0) return {0, 50};
    if (mask) return {0, 20};
    return {0, bareSeconds};
}

bool filtersWear(const SaveStore& store) {
    return store.itemCount(Item::SpecialFilter) == 0 && store.itemCount(Item::Filter) > 0;
}

bool renewWithFilter(SaveStore& store) {
    if (!filtersWear(store)) return false;
    store.removeItem(Item::Filter);
    return store.itemCount(Item::Filter) > 1;
}

void useFilter(SaveStore& store) {
    if (filtersWear(store)) store.removeItem(Item::Filter);
}

} // namespace tarvik
