/*
 * Builds race 10 from its table; a win raises the dialog index to "idx_30" and unlocks no race.
 */
#include "tracks/ground10.h"

#include "store/save_store.h"
#include "tracks/ground_common.h"

namespace tarvik {

std::unique_ptr<Track> makeGround10(TrackContext& context, std::string& error) {
    return makeProgressTrack(context, 10, error, [](SaveStore& store) {
        raiseDialogIdx(store, "idx_30");
    });
}

} // namespace tarvik
