#include "scenes/quest4_gas.h"

#include <iterator>

#include "store/save_store.h"

namespace tarvik {

namespace {

constexpr int kGasMask = 5;
constexpr int kFilter = 6;
constexpr int kSpecialFilter = 10;

int countOf(const InventarRows& inventory, int id) {
    const auto it = inventory.find(id);
    return it == inventory.end() ? 0 : it->second.cnt;
}

bool held(const InventarRows& inventory, int id) { return countOf(inventory, id) > 0; }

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

GasAllowance quest4Allowance(const InventarRows& inventory) {
    for (const AllowanceRow& row : kAllowances) {
        if (row.mask && !held(inventory, kGasMask)) continue;
        if (row.filter && !held(inventory, kFilter)) continue;
        if (row.special && !held(inventory, kSpecialFilter)) continue;
        return row.allowance;
    }
    return kAllowances[std::size(kAllowances) - 1].allowance;
}

GasTimeOut onGasTimeOut(SaveStore& store) {
    if (!held(store.inventar, kSpecialFilter) && held(store.inventar, kFilter)) {
        store.removeInventar(kFilter);
        if (countOf(store.inventar, kFilter) > 1) return GasTimeOut::Renewed;
    }
    return GasTimeOut::Lost;
}

void useFilterOnLeaving(SaveStore& store) {
    if (held(store.inventar, kFilter)) store.removeInventar(kFilter);
}

void useFilterOnCompletion(SaveStore& store) {
    if (held(store.inventar, kFilter) && !held(store.inventar, kSpecialFilter)) store.removeInventar(kFilter);
}

} // namespace tarvik
