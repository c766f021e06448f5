#pragma once
// How long the player may breathe the workshop's gas in the gear puzzle, and what a
// time-out costs: the protective gear held decides the allowance; a filter is used up
// at each time-out unless the special filter is held, and while at least two filters
// are left after that, the clock runs once more.
#include "store/records.h"
#include "tracks/hazards/gas_filters.h"

namespace tarvik {

class SaveStore;

/// The allowance for the gear held: gas mask with special filter 10:00, gas mask with a
/// filter 0:50, gas mask alone 0:20, anything else 0:10.
GasAllowance quest4Allowance(const ItemRows& inventory);

enum class GasTimeOut {
    Renewed,  ///< a filter was used and the clock runs again
    Lost,     ///< the attempt is over
};

/// The rule at a time-out; uses a filter where it applies (written at once).
GasTimeOut onGasTimeOut(SaveStore& store);

/// What leaving the puzzle by the back button costs: one filter, if any is held.
void useFilterOnLeaving(SaveStore& store);

/// What the finished repair costs: one filter, unless the special filter is held.
void useFilterOnCompletion(SaveStore& store);

} // namespace tarvik
