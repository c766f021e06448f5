/*
 * Joins a table track to the save-game changes of its win: makeProgressTrack creates the track,
 * and withProgress checks it and attaches the callback.
 */
#include "tracks/ground_common.h"

#include "core/app_context.h"
#include "core/settings.h"

namespace tarvik {

// The index never moves back: winning race 2 again with "idx_19" stored keeps "idx_19", since
// "idx_10" sorts before it.
void raiseDialogIdx(SaveStore& store, const std::string& idx) {
    // std::string compares by char_traits<char>, which orders bytes as unsigned values.
    if (store.getDialogIdx() < idx) store.setDialogIdx(idx);
}

std::unique_ptr<Track> withProgress(std::unique_ptr<TableTrack> track, TrackContext& context, std::string& error,
                                    std::function<void(SaveStore&)> onWin) {
    if (!track->ok()) {
        error = track->error();
        return nullptr;
    }
    SaveStore& store = context.app.settings;
    // The callback holds a reference to the store, not a copy, so the store must outlive the
    // track.
    track->isComplete = [&store, onWin = std::move(onWin)] { onWin(store); };
    return track;
}

std::unique_ptr<Track> makeProgressTrack(TrackContext& context, int race, std::string& error,
                                         std::function<void(SaveStore&)> onWin) {
    return withProgress(std::make_unique<TableTrack>(context, race), context, error, std::move(onWin));
}

} // namespace tarvik
