/*
 * Builds race 3 from its table; a win raises a lower dialog index to "idx_13" and unlocks race 4.
 */
#include "tracks/ground3.h"

#include "store/save_store.h"
#include "tracks/ground_common.h"

namespace tarvik {

std::unique_ptr<Track> makeGround3(TrackContext& context, std::string& error) {
    return makeProgressTrack(context, 3, error, [](SaveStore& store) {
        raiseDialogIdx(store, "idx_13");
        store.unlockRace(4);
    });
}

} // namespace tarvik
