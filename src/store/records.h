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
struct ItemRecord {
    int id = 0;
    double price = 0;            ///< coupons, for buying and selling
    int cnt = 0;                 ///< how many the player holds

    bool operator==(const ItemRecord&) const = default;
};

/// The ids of the inventory rows: what each item is in the story.
enum class Item : int {
    TinnedFood = 1,         ///< found in the searches, sold to the seekers
    GoldNut = 2,            ///< found in the searches, sold to the looters
    GoldChain = 3,          ///< found in the searches, sold to the looters
    Sausage = 4,            ///< found in the searches, sold to the seekers
    GasMask = 5,            ///< longer gas clocks, more hits in the gas hazards
    Filter = 6,             ///< a gas-mask filter, used up by the gas hazards
    OldFlashlight = 7,      ///< given at the send-off
    Battery = 8,            ///< a minute of light in a search
    SpecialFlashlight = 9,  ///< ten minutes of light, a larger circle
    SpecialFilter = 10,     ///< filters are no longer used up
    Pda = 11,               ///< the PDA with the map
    Board = 12,             ///< a plank for the bridges of race 4
};

/// The ids of the vehicle rows, named as the rows are.
enum class Car : int {
    Zaz = 1,   ///< the barman's repaired car, quest 1
    Uaz = 2,
    Uaz2 = 3,  ///< the looters' gift; stands more emissions in race 3
    Jawa = 4,  ///< the motorbike, with its rider
    Azlk = 5,
    Vaz = 6,
};

/// The row id of an item or a vehicle.
constexpr int idOf(Item item) { return static_cast<int>(item); }
constexpr int idOf(Car car) { return static_cast<int>(car); }

/// Rows indexed by their id, iterated in ascending id order.
using CarRows = std::map<int, CarRecord>;
using ItemRows = std::map<int, ItemRecord>;

} // namespace tarvik
