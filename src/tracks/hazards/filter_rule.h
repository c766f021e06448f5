#pragma once
// The breathing kit of the story: the gas mask, filters and the special filter, and
// the rule by which a filter is used up. A special filter never wears out, so while one
// is held no ordinary filter is taken.
#include "store/save_store.h"

namespace tarvik {

namespace gear {
inline constexpr int kGasMask = 5;
inline constexpr int kFilter = 6;
inline constexpr int kSpecialFilter = 10;
} // namespace gear

/// How many of item `id` the player holds (0 for an item without a row).
int heldCount(const SaveStore& store, int id);

/// Uses up one filter, unless a special filter is held or no filter is left. True when
/// one was taken.
bool useFilter(SaveStore& store);

/// The hits a vehicle can take on a track whose hazard starts it with `base`: one more
/// with the gas mask, one more per filter worn with it, and ten with the mask and a
/// special filter.
int hitsWithGear(const SaveStore& store, int base);

} // namespace tarvik
