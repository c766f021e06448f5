#pragma once
// The breathing kit of the story (the gas mask, filters and the special filter) in the
// dangers that count hits, and the rule by which a filter is used up: a special filter
// never wears out, so while one is held no ordinary filter is taken.
#include "store/save_store.h"

namespace tarvik {

/// Uses up one filter, unless a special filter is held or no filter is left. True when
/// one was taken.
bool useFilter(SaveStore& store);

/// The hits a vehicle can take on a track whose danger starts it with `base`: one more
/// with the gas mask, one more per filter worn with it, and ten with the mask and a
/// special filter.
int hitsWithGear(const SaveStore& store, int base);

} // namespace tarvik
