#pragma once
// The SQL of the save file: schema, default rows and the new-game reset. Every value that
// comes from the game is passed as a bound parameter; the literals here are our own.
#include <array>

namespace tarvik::datascripts {

/// Created in this order: gamedata, cars, inventar.
inline constexpr std::array<const char*, 3> kSchema = {
    "CREATE TABLE IF NOT EXISTS gamedata ("
    "id INTEGER NOT NULL PRIMARY KEY, "
    "currentday INTEGER DEFAULT 1, "
    "currentcar INTEGER DEFAULT 1, "
    "unlockrace INTEGER DEFAULT 1, "
    "start INTEGER DEFAULT -1, "
    "lng VARCHAR(3) DEFAULT 'eng', "
    "sound float DEFAULT 1, "
    "music float DEFAULT 0.5, "
    "hash VARCHAR(32) DEFAULT '', "
    "israte INTEGER DEFAULT -1, "
    "player_name VARCHAR(128) DEFAULT '', "
    "dialog VARCHAR(32) DEFAULT 'idx1', "
    "quest INTEGER DEFAULT -1, "
    "money INTEGER DEFAULT 100)",
    "CREATE TABLE IF NOT EXISTS cars ("
    "id INTEGER NOT NULL PRIMARY KEY, "
    "name VARCHAR(128), "
    "price float DEFAULT 1, "
    "unlock INTEGER DEFAULT -1)",
    "CREATE TABLE IF NOT EXISTS inventar ("
    "id INTEGER NOT NULL PRIMARY KEY, "
    "price float DEFAULT 0, "
    "cnt INTEGER DEFAULT 0)",
};

struct DefaultCar {
    int id;
    const char* name;
    double price;
    int unlock;
};

struct DefaultItem {
    int id;
    double price;
    int cnt;
};

inline constexpr std::array<DefaultCar, 6> kDefaultCars = {{
    {1, "ZAZ", 0, 0},
    {2, "UAZ", 8000, 0},
    {3, "UAZ2", 1, 0},
    {4, "Jawa", 1500, 0},
    {5, "AZLK", 5000, 0},
    {6, "VAZ", 4500, 0},
}};

// clang-format off: the table keeps its columns.
inline constexpr std::array<DefaultItem, 12> kDefaultItems = {{
    {1, 25, 0}, {2, 200, 0}, {3, 100, 0}, {4, 50, 0}, {5, 500, 0}, {6, 100, 0},
    {7, 0, 0},  {8, 50, 0},  {9, 300, 0}, {10, 800, 0}, {11, 0, 0}, {12, 0, 0},
}};
// clang-format on

inline constexpr const char* kCountCars = "SELECT count(*) FROM cars";
inline constexpr const char* kCountItems = "SELECT count(*) FROM inventar";
inline constexpr const char* kCountGame = "SELECT count(*) FROM gamedata";

inline constexpr const char* kInsertCar = "INSERT OR IGNORE INTO cars (id, name, price, unlock) VALUES (?1, ?2, ?3, ?4)";
inline constexpr const char* kInsertItem = "INSERT OR IGNORE INTO inventar (id, price, cnt) VALUES (?1, ?2, ?3)";
/// The initial row: hash '0', the player's name, every other column its default.
inline constexpr const char* kInsertGame = "INSERT INTO gamedata (id, hash, player_name) VALUES (1, '0', ?1)";

inline constexpr const char* kSelectGame = "SELECT * FROM gamedata LIMIT 1";
inline constexpr const char* kSelectCars = "SELECT * FROM cars ORDER BY id";
inline constexpr const char* kSelectItems = "SELECT * FROM inventar ORDER BY id";

/// New game: three statements run one after another. Language, volumes, israte, the
/// player's name and the prices keep their values.
inline constexpr std::array<const char*, 3> kNewGame = {
    "UPDATE gamedata SET currentday = 1, currentcar = 1, start = 1, hash = '0', "
    "dialog = 'idx1', money = 100, unlockrace = 1, quest = -1",
    "UPDATE cars SET unlock = 0",
    "UPDATE inventar SET cnt = 0",
};

inline constexpr const char* kSetHash = "UPDATE gamedata SET hash = ?1";
inline constexpr const char* kSetDialog = "UPDATE gamedata SET dialog = ?1, hash = ?2";
inline constexpr const char* kSetSound = "UPDATE gamedata SET sound = ?1";
inline constexpr const char* kSetMusic = "UPDATE gamedata SET music = ?1";
inline constexpr const char* kSetLang = "UPDATE gamedata SET lng = ?1";
inline constexpr const char* kSetUnlockRace = "UPDATE gamedata SET unlockrace = ?1, hash = ?2";
inline constexpr const char* kSetCar = "UPDATE gamedata SET currentcar = ?1, hash = ?2";
inline constexpr const char* kSetQuest = "UPDATE gamedata SET quest = ?1, hash = ?2";
inline constexpr const char* kSetMoney = "UPDATE gamedata SET money = ?1, hash = ?2";
inline constexpr const char* kUnlockCar = "UPDATE cars SET unlock = 1 WHERE id = ?1";
/// Everything the game changes in the game record, for a save that failed earlier.
inline constexpr const char* kWriteGame =
    "UPDATE gamedata SET currentday = ?1, currentcar = ?2, unlockrace = ?3, start = ?4, "
    "lng = ?5, sound = ?6, music = ?7, dialog = ?8, quest = ?9, money = ?10, hash = ?11";
inline constexpr const char* kSetCarUnlock = "UPDATE cars SET unlock = ?1 WHERE id = ?2";
inline constexpr const char* kSetItemCount = "UPDATE inventar SET cnt = ?1 WHERE id = ?2";

} // namespace tarvik::datascripts
