/*
 * Builds race 5 from its table; a win unlocks race 6 and raises a lower dialog index to "idx_19".
 */
#include "tracks/ground5.h"

#include "store/save_store.h"
#include "tracks/ground_common.h"

namespace tarvik {

std::unique_ptr<Track> makeGround5(TrackContext& context, std::string& error) {
    return makeProgressTrack(context, 5, error, [](SaveStore& store) {
        store.unlockRace(6);
        raiseDialogIdx(store, "idx_19");
    });
}

} // namespace tarvik
