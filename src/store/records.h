#pragma once
// The three tables of the save file as records; a default-constructed record holds the
// column defaults of the schema, so a NULL column reads as its default.
#include <map>
#include <string>

namespace tarvik {

/// The single row of `gamedata`, one field per column, named as the columns.
struct GameRecord {
    int id = 1;
    int currentday = 1;
    int currentcar = 1;          ///< selected vehicle, 1 to 6
    int unlockrace = 1;          ///< highest race the player may drive, 1 to 10
    int start = -1;              ///< -1 until the first new game, then 1
    std::string lng = "eng";     ///< "eng" or "rus"
    double sound = 1;            ///< sound volume, 0 to 1
    double music = 0.5;          ///< music volume, 0 to 1
    std::string hash;            ///< the stored save hash, as last read from the file
    int israte = -1;
    std::string player_name;
    std::string dialog = "idx1"; ///< saved dialog index
    int quest = -1;              ///< running quest, -1 for none
    int money = 100;             ///< the player's coupons

    bool operator==(const GameRecord&) const = default;
};

/// A row of `cars`.
struct CarRecord {
    int id = 0;
    std::string name;
    double price = 1;            ///< coupons
    int unlock = -1;             ///< 1 once owned, else 0

    bool operator==(const CarRecord&) const = default;
};

/// A row of `inventar`.
struct InventarRecord {
    int id = 0;
    double price = 0;            ///< coupons, for buying and selling
    int cnt = 0;                 ///< how many the player holds

    bool operator==(const InventarRecord&) const = default;
};

/// Rows indexed by their id, iterated in ascending id order.
using CarRows = std::map<int, CarRecord>;
using InventarRows = std::map<int, InventarRecord>;

} // namespace tarvik
