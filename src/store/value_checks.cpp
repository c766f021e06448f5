/*
 * Brings numbers and settings into ranges the game can use, by clamping where a nearest valid
 * value exists and by a fallback where none does.
 */
#include "store/value_checks.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tarvik {

namespace {
constexpr int kRaces = 10;

double checkedVolume(double volume, double fallback) { return std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : fallback; }
} // namespace

bool isKnownLanguage(const std::string& lng) { return lng == "eng" || lng == "rus"; }

int saturatingAdd(int a, int b) {
    int sum = 0;
    // Overflow needs two operands of the same sign, so the sign of b tells which end was passed.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? INT_MAX : INT_MIN;
    }
    return sum;
}

int wholeCoupons(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    // The range tests above also catch infinities and keep this cast defined. Halves round away
    // from zero: 2.5 gives 3, -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}

int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

void checkGameRecord(GameRecord& game) {
    const GameRecord defaults;
    if (!isKnownLanguage(game.lng)) {
        game.lng = defaults.lng;
    }
    // An infinite volume takes the default, while a finite 1.5 is clamped to 1.
    game.sound = checkedVolume(game.sound, defaults.sound);
    game.music = checkedVolume(game.music, defaults.music);
    game.unlockrace = std::clamp(game.unlockrace, 1, kRaces);
}

double checkedPrice(double price, double fallback) { return std::isfinite(price) && price >= 0 && price <= INT_MAX ? price : fallback; }

} // namespace tarvik
