/*
 * Turns the mirrored save into the text that SaveStore digests. Loading recomputes that digest and
 * resets the game on a mismatch, so changing the number format or the field order here costs
 * players their existing progress.
 */
#include "store/save_hash.h"

#include <cmath>
#include <cstdio>

namespace tarvik {

std::string hashNumber(double value) {
    // The longest "%.0f" result is a sign, 309 digits and the terminator, 311 bytes, so no finite
    // double is cut short.
    char text[400];
    if (value == 0) {
        return "0";  // -0 too: both are the integral value zero
    }
    if (std::isfinite(value) && std::trunc(value) == value) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        // Infinities and NaN land here too, beside fractions such as 2.5.
        std::snprintf(text, sizeof text, "%.14g", value);
    }
    return text;
}

std::string saveHashMessage(const GameRecord& game, const CarRows& cars, const ItemRows& inventory) {
    std::string message;
    message += hashNumber(game.currentday);
    message += hashNumber(game.currentcar);
    message += hashNumber(game.start);
    message += hashNumber(game.israte);
    message += game.player_name;
    message += game.dialog;
    message += hashNumber(game.quest);
    message += hashNumber(game.money);
    for (int id = 1; id <= 6; ++id) {
        // A missing row adds nothing, and rows with ids above 6 never count.
        if (auto it = cars.find(id); it != cars.end()) {
            const CarRecord& car = it->second;
            message += hashNumber(car.id) + car.name + hashNumber(car.price) + hashNumber(car.unlock);
        }
    }
    for (int id = 1; id <= 12; ++id) {
        if (auto it = inventory.find(id); it != inventory.end()) {
            const ItemRecord& item = it->second;
            // Item 5 at price 20 with count 3 adds "5203".
            message += hashNumber(item.id) + hashNumber(item.price) + hashNumber(item.cnt);
        }
    }
    return message;
}

} // namespace tarvik
