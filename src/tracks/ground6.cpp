/*
 * Builds race 6 from its table; a win unlocks race 7 and raises a lower dialog index to "idx_20".
 */
#include "tracks/ground6.h"

#include "store/save_store.h"
#include "tracks/ground_common.h"

namespace tarvik {

std::unique_ptr<Track> makeGround6(TrackContext& context, std::string& error) {
    return makeProgressTrack(context, 6, error, [](SaveStore& store) {
        store.unlockRace(7);
        raiseDialogIdx(store, "idx_20");
    });
}

} // namespace tarvik
