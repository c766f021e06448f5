#pragma once
// What the tracks of races 2 to 10 share beyond the table machinery: a track read from
// its table with the story progress its win writes, and the rule for raising the
// stored dialog index.
#include <functional>
#include <memory>
#include <string>

#include "tracks/table_track.h"

namespace tarvik {

class SaveStore;

/// Stores `idx` as the dialog index when the stored one sorts before it. Indices are
/// compared as texts, byte by byte, never as numbers ("idx9" sorts after "idx64").
void raiseDialogIdx(SaveStore& store, const std::string& idx);

/// The track of `race` read from its table, with `isComplete` set to `onWin` (given the
/// save store). Nothing, with the reason in `error`, when the table cannot be read.
std::unique_ptr<Track> makeProgressTrack(TrackContext& context, int race, std::string& error,
                                         std::function<void(SaveStore&)> onWin);

/// The same for a track class of its own, already made from its table.
std::unique_ptr<Track> withProgress(std::unique_ptr<TableTrack> track, TrackContext& context, std::string& error,
                                    std::function<void(SaveStore&)> onWin);

} // namespace tarvik
