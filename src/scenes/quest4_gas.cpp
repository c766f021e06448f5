#include "scenes/quest4_gas.h"

#include <iterator>

#include "store/save_store.h"

namespace tarvik {

namespace {

constexpr int kGasMask = idOf(Item::GasMask);
constexpr int kFilter = idOf(Item::Filter);
constexpr int kSpecialFilter = idOf(Item::SpecialFilter);

int countOf(const ItemRows& inventory, int id) {
    const auto it = inventory.find(id);
    return it == inventory.end() ? 0 : it->second.cnt;
}

bool held(const ItemRows& inventory, int id) { return countOf(inventory, id) > 0; }

struct AllowanceRow {
    bool mask, filter, special;  ///< what must be held (false: not asked)
    GasAllowance allowance;
};
// The first row whose gear is all held wins.
constexpr AllowanceRow kAllowances[] = {
    {true, false, true, {10, 0}},
    {true, true, false, {0, 50}},
    {true, false, false, {0, 20}},
    {false, false, false, {0, 10}},
};

} // namespace

GasAllowance quest4Allowance(const ItemRows& inventory) {
    for (const AllowanceRow& row : kAllowances) {
        if (row.mask && !held(inventory, kGasMask)) continue;
        if (row.filter && !held(inventory, kFilter)) continue;
        if (row.special && !held(inventory, kSpecialFilter)) continue;
        return row.allowance;
    }
    return kAllowances[std::size(kAllowances) - 1].allowance;
}

GasTimeOut onGasTimeOut(SaveStore& store) {
    if (!held(store.inventory, kSpecialFilter) && held(store.inventory, kFilter)) {
        store.removeItem(kFilter);
        if (countOf(store.inventory, kFilter) > 1) return GasTimeOut::Renewed;
    }
    return GasTimeOut::Lost;
}

void useFilterOnLeaving(SaveStore& store) {
    if (held(store.inventory, kFilter)) store.removeItem(kFilter);
}

void useFilterOnCompletion(SaveStore& store) {
    if (held(store.inventory, kFilter) && !held(store.inventory, kSpecialFilter)) store.removeItem(kFilter);
}

} // namespace tarvik
