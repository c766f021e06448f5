#pragma once
// What the save file may hold is checked before the game uses it: the file can be edited,
// damaged or written by another program. Values that would send a path out of the media
// folder, wrap an integer or leave a range the game relies on are brought back in.
#include "store/records.h"

#include <string>

namespace tarvik {

/// The languages the game has texts and captions for.
bool isKnownLanguage(const std::string& lng);

/// a + b, held at the ends of the int range instead of wrapping.
int saturatingAdd(int a, int b);
/// A whole number of coupons from a real value: NaN gives 0, the ends of the int range hold.
int wholeCoupons(double value);
/// A 64-bit value from the file, held at the ends of the int range.
int clampToInt(long long value);

/// Fixes the fields of a game record read from the file that the game would misuse: an
/// unknown language becomes English, volumes outside 0..1 (or not numbers) are held in it
/// or take their defaults, the unlocked race stays within 1..10. Fields the save hash
/// covers are left as read, so that a changed value still fails the hash check.
void checkGameRecord(GameRecord& game);
/// A price that is not a finite number of coupons of 0 or more takes `fallback`.
double checkedPrice(double price, double fallback);

} // namespace tarvik
