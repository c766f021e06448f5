/*
 * Builds race 8 from its table; a win unlocks race 9 and raises a lower dialog index to "idx_22".
 */
#include "tracks/ground8.h"

#include "store/save_store.h"
#include "tracks/ground_common.h"

namespace tarvik {

std::unique_ptr<Track> makeGround8(TrackContext& context, std::string& error) {
    return makeProgressTrack(context, 8, error, [](SaveStore& store) {
        store.unlockRace(9);
        raiseDialogIdx(store, "idx_22");
    });
}

} // namespace tarvik
