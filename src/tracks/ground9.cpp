/*
 * Builds race 9 from its table; a win unlocks race 10 and raises a lower dialog index to "idx_23".
 */
#include "tracks/ground9.h"

#include "store/save_store.h"
#include "tracks/ground_common.h"

namespace tarvik {

std::unique_ptr<Track> makeGround9(TrackContext& context, std::string& error) {
    return makeProgressTrack(context, 9, error, [](SaveStore& store) {
        store.unlockRace(10);
        raiseDialogIdx(store, "idx_23");
    });
}

} // namespace tarvik
