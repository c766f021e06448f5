#pragma once
// The rules of the gas mask and its filters, shared by every gas clock (race 2 and the
// gear puzzle of quest 4) and the dangers that count hits (races 6 and 7): how long the
// player may breathe the gas with what they hold, how many hits the kit adds, and how a
// filter renews the time or is used up (a special filter never wears out, so while one
// is held no ordinary filter is taken). Only the save store is needed, so any scene can
// use them.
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

/// Uses one filter if filters wear (leaving a gassed place, finishing in it, a hit);
/// true when one was taken.
bool useFilter(SaveStore& store);

/// The hits a vehicle can take on a track whose danger starts it with `base`: one more
/// with the gas mask, one more per filter worn with it, and ten with the mask and a
/// special filter.
int hitsWithGear(const SaveStore& store, int base);

} // namespace tarvik
