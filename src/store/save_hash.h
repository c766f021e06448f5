#pragma once
// The save hash: a keyed digest over the story-relevant state of the memory mirror.
#include "store/records.h"

#include <string>

namespace tarvik {

/// Numbers as they enter the hash message: integral values without decimal point or
/// exponent (8000, -1), any other value with up to 14 significant digits ("%.14g").
std::string hashNumber(double value);

/// The message the save hash is computed over, without separators: from the game record
/// currentday, currentcar, start, israte, player_name, dialog, quest, money; then for
/// vehicles 1 to 6 id, name, price, unlock; then for items 1 to 12 id, price, cnt.
/// unlockrace, lng, the volumes and the stored hash are left out on purpose: they are
/// not part of the story.
std::string saveHashMessage(const GameRecord& game, const CarRows& cars, const ItemRows& inventory);

} // namespace tarvik
