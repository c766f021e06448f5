/*
 * Builds race 2 from its table; a win lifts the dialog index to "idx_10" or keeps a later one, and
 * unlocks race 3.
 */
#include "tracks/ground2.h"

#include "store/save_store.h"
#include "tracks/ground_common.h"

namespace tarvik {

std::unique_ptr<Track> makeGround2(TrackContext& context, std::string& error) {
    return makeProgressTrack(context, 2, error, [](SaveStore& store) {
        raiseDialogIdx(store, "idx_10");
        store.unlockRace(3);
    });
}

} // namespace tarvik
