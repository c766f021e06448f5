/*
 * Builds race 7 from its table; a win unlocks race 8 and raises a lower dialog index to "idx_21".
 */
#include "tracks/ground7.h"

#include "store/save_store.h"
#include "tracks/ground_common.h"

namespace tarvik {

std::unique_ptr<Track> makeGround7(TrackContext& context, std::string& error) {
    return makeProgressTrack(context, 7, error, [](SaveStore& store) {
        store.unlockRace(8);
        raiseDialogIdx(store, "idx_21");
    });
}

} // namespace tarvik
