#pragma once
// The rules of the gas mask and its filters, shared by every gas clock (race 2 and the
// gear puzzle of quest 4): how long the player may breathe the gas with what they hold,
// and how a filter renews that time or is used up. Only the save store is needed, so
// any scene can use them.
#include "store/records.h"

namespace tarvik {

class SaveStore;

/// A gas allowance; the clock shows it and runs for one second more.
struct GasAllowance {
    int minutes = 0;
    int seconds = 0;
    bool operator==(const GasAllowance&) const = default;
};

/// First match wins: mask and special filter 10:00; mask and a filter 0:50; mask alone
/// 0:20; otherwise `bareSeconds` (15 in race 2, 10 in quest 4).
GasAllowance gasAllowance(const ItemRows& inventory, int bareSeconds);

/// Filters are used up: one is held and no special filter.
bool filtersWear(const SaveStore& store);

/// The clock has run out: while filters wear, one is used, and the time is renewed
/// (true) only if more than one is left afterwards. False: the gas wins.
bool renewWithFilter(SaveStore& store);

/// Uses one filter if filters wear (leaving a gassed place, finishing in it).
void useFilter(SaveStore& store);

} // namespace tarvik
