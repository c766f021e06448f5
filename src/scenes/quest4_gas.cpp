#include "scenes/quest4_gas.h"

#include "store/save_store.h"

namespace tarvik {

namespace {
constexpr int kFilter = idOf(Item::Filter);
} // namespace

// The allowance and the time-out follow the gas rules every gas clock shares.
GasAllowance quest4Allowance(const ItemRows& inventory) { return gasAllowance(inventory, 10); }

GasTimeOut onGasTimeOut(SaveStore& store) { return renewWithFilter(store) ? GasTimeOut::Renewed : GasTimeOut::Lost; }

void useFilterOnLeaving(SaveStore& store) {
    // Leaving the puzzle costs a filter even with the special filter held.
    if (store.itemCount(Item::Filter) > 0) store.removeItem(kFilter);
}

void useFilterOnCompletion(SaveStore& store) { useFilter(store); }

} // namespace tarvik
