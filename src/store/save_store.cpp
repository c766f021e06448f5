#include "store/save_store.h"

#include "engine/system/digest.h"
#include "store/datascripts.h"
#include "store/player_name.h"
#include "store/record_columns.h"
#include "store/save_hash.h"

#include <cmath>
#include <iterator>
#include <iostream>
#include <system_error>
#include <utility>

namespace tarvik {
namespace {

constexpr const char* kFileName = "data.db";

// Codes that say the file itself is not a save we can read. Anything else (locked, no
// permission, disk full, I/O) is a condition of the machine, and the file is left alone.
bool isDamage(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR ||
           code == SQLITE_FORMAT || code == SQLITE_SCHEMA || code == SQLITE_MISMATCH;
}

} // namespace

SaveStore::SaveStore(std::filesystem::path documentsDir, std::string deviceName,
                     std::string digestKey)
    : path_(std::move(documentsDir) / kFileName),
      deviceName_(std::move(deviceName)),
      digestKey_(std::move(digestKey)) {}

void SaveStore::init() {
    std::error_code ignored;  // a directory that cannot be made shows up as an unusable file
    std::filesystem::create_directories(path_.parent_path(), ignored);
    try {
        openAndLoad(path_.string());
        state_ = SaveFileState::Loaded;
    } catch (const sqlite::Error& error) {
        db_.close();
        std::filesystem::path movedTo;
        bool fresh = false;
        if (isDamage(error.code()) && moveDamagedFileAside(movedTo)) {
            std::cerr << "Save file " << path_.string() << " is damaged (" << error.what()
                      << "); moved it to " << movedTo.string() << " and started a new save\n";
            try {
                openAndLoad(path_.string());
                state_ = SaveFileState::Replaced;
                fresh = true;
            } catch (const std::exception&) {
                db_.close();
            }
        }
        if (!fresh) {
            std::cerr << "Save file " << path_.string() << " cannot be used (" << error.what()
                      << "); the file is left as it is and this run is not saved\n";
            try {
                openAndLoad(":memory:");
            } catch (const std::exception&) {
                // Memory databases only fail when memory is out; the mirror keeps its defaults.
            }
            state_ = SaveFileState::Unavailable;
        }
    } catch (const std::exception& error) {
        std::cerr << "Save file " << path_.string() << " cannot be used (" << error.what()
                  << "); this run is not saved\n";
        db_.close();
        state_ = SaveFileState::Unavailable;
    }
}

void SaveStore::openAndLoad(const std::string& where) {
    db_.open(where);
    load();
}

void SaveStore::load() {
    ensureSchema();
    ensureDefaultCars();
    ensureDefaultItems();
    {
        auto count = db_.prepare(datascripts::kCountGame);
        count.step();
        if (count.integer(0) == 0) {
            db_.prepare(datascripts::kInsertGame).bind(1, playerNameFrom(deviceName_)).run();
            game = readGame();
            setHash();
        }
    }
    game = readGame();
    if (game.hash != saveHash()) {
        resetGame();
    }
}

void SaveStore::ensureSchema() {
    // A file that is not a database, or whose pages are broken, fails here already.
    auto check = db_.prepare("PRAGMA quick_check");
    if (!check.step() || check.text(0) != "ok") {
        throw sqlite::Error(SQLITE_CORRUPT, "integrity check failed");
    }
    // Tables of an older or foreign layout lack columns: preparing the probe fails on them.
    // Checked before anything is created, so that a file moved aside stays as it was.
    const std::string probes[] = {
        columnProbe("gamedata", kGameColumns),
        columnProbe("cars", kCarColumns),
        columnProbe("inventar", kItemColumns),
    };
    const char* tables[] = {"gamedata", "cars", "inventar"};
    for (std::size_t i = 0; i < std::size(tables); ++i) {
        auto exists = db_.prepare("SELECT count(*) FROM sqlite_master WHERE name = ?1");
        exists.bind(1, std::string(tables[i]));
        if (exists.step() && exists.integer(0) > 0) {
            db_.prepare(probes[i]);
        }
    }
    for (const char* sql : datascripts::kSchema) {
        db_.exec(sql);
    }
}

// The default rows go in when the table is empty; a row that has gone missing from a
// filled table is put back too, so every scene finds vehicles 1 to 6 and items 1 to 12.
void SaveStore::ensureDefaultCars() {
    readCars();
    bool inserted = false;
    for (const auto& row : datascripts::kDefaultCars) {
        if (!cars.contains(row.id)) {
            db_.prepare(datascripts::kInsertCar)
                .bind(1, row.id)
                .bind(2, std::string(row.name))
                .bind(3, row.price)
                .bind(4, row.unlock)
                .run();
            inserted = true;
        }
    }
    if (inserted) {
        readCars();
    }
}

void SaveStore::ensureDefaultItems() {
    readItems();
    bool inserted = false;
    for (const auto& row : datascripts::kDefaultItems) {
        if (!inventory.contains(row.id)) {
            db_.prepare(datascripts::kInsertItem)
                .bind(1, row.id)
                .bind(2, row.price)
                .bind(3, row.cnt)
                .run();
            inserted = true;
        }
    }
    if (inserted) {
        readItems();
    }
}

void SaveStore::readCars() {
    CarRows rows;
    auto select = db_.prepare(datascripts::kSelectCars);
    while (select.step()) {
        CarRecord car = readRecord(select, kCarColumns);
        rows[car.id] = std::move(car);
    }
    cars = std::move(rows);
}

void SaveStore::readItems() {
    ItemRows rows;
    auto select = db_.prepare(datascripts::kSelectItems);
    while (select.step()) {
        ItemRecord item = readRecord(select, kItemColumns);
        rows[item.id] = item;
    }
    inventory = std::move(rows);
}

GameRecord SaveStore::readGame() const {
    auto select = db_.prepare(datascripts::kSelectGame);
    return select.step() ? readRecord(select, kGameColumns) : GameRecord{};
}

bool SaveStore::moveDamagedFileAside(std::filesystem::path& movedTo) const {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path target = path_;
        target += ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(target, ec)) {
            continue;
        }
        std::filesystem::rename(path_, target, ec);
        if (ec) {
            return false;
        }
        // A journal left beside the damaged file belongs to it, not to the new file.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            std::filesystem::path from = path_;
            from += suffix;
            if (std::filesystem::exists(from, ec)) {
                std::filesystem::path to = target;
                to += suffix;
                std::filesystem::rename(from, to, ec);
            }
        }
        movedTo = target;
        return true;
    }
    return false;
}

template <class... Values>
void SaveStore::write(const char* sql, const Values&... values) {
    try {
        auto statement = db_.prepare(sql);
        int index = 1;
        (statement.bind(index++, values), ...);
        statement.run();
    } catch (const std::exception&) {
        // Not examined: the memory mirror keeps the new value.
    }
}

void SaveStore::resetGame() {
    for (const char* sql : datascripts::kNewGame) {
        write(sql);
    }
    getCars();
    getItems();
    game = get();
    setHash();
}

GameRecord SaveStore::get() const {
    try {
        return readGame();
    } catch (const std::exception&) {
        return game;
    }
}

void SaveStore::getCars() {
    try {
        readCars();
    } catch (const std::exception&) {
        // The mirror keeps what it had.
    }
}

void SaveStore::getItems() {
    try {
        readItems();
    } catch (const std::exception&) {
    }
}

void SaveStore::setDialogIdx(const std::string& key) {
    game.dialog = key;
    write(datascripts::kSetDialog, game.dialog, saveHash());
}

void SaveStore::setSound(double volume) {
    game.sound = volume;
    write(datascripts::kSetSound, game.sound);
}

void SaveStore::setMusic(double volume) {
    game.music = volume;
    write(datascripts::kSetMusic, game.music);
}

void SaveStore::setLang(const std::string& lng) {
    game.lng = lng;
    write(datascripts::kSetLang, game.lng);
}

void SaveStore::unlockRace(int race) {
    if (race <= game.unlockrace) {
        return;
    }
    game.unlockrace = race;
    write(datascripts::kSetUnlockRace, game.unlockrace, saveHash());
}

void SaveStore::setCar(int id) {
    game.currentcar = id;
    write(datascripts::kSetCar, game.currentcar, saveHash());
}

void SaveStore::setQuest(int quest) {
    game.quest = quest;
    write(datascripts::kSetQuest, game.quest, saveHash());
}

void SaveStore::changeMoney(int delta) {
    game.money += delta;
    write(datascripts::kSetMoney, game.money, saveHash());
    setHash();
}

void SaveStore::unlockCar(int id) {
    auto car = cars.find(id);
    if (car == cars.end()) {
        return;
    }
    car->second.unlock = 1;
    write(datascripts::kUnlockCar, id);
    setHash();
}

int SaveStore::itemCount(Item item) const {
    const auto it = inventory.find(idOf(item));
    return it == inventory.end() ? 0 : it->second.cnt;
}

void SaveStore::addItem(int id) {
    auto item = inventory.find(id);
    if (item == inventory.end()) {
        return;
    }
    item->second.cnt += 1;
    write(datascripts::kSetItemCount, item->second.cnt, id);
    setHash();
}

void SaveStore::removeItem(int id) {
    auto item = inventory.find(id);
    if (item == inventory.end()) {
        return;
    }
    item->second.cnt -= 1;
    write(datascripts::kSetItemCount, item->second.cnt, id);
    setHash();
}

void SaveStore::setItemCount(int id, int count) {
    auto item = inventory.find(id);
    if (item == inventory.end()) {
        return;
    }
    item->second.cnt = count;
    write(datascripts::kSetItemCount, item->second.cnt, id);
    setHash();
}

void SaveStore::keepInMemory() {
    if (inMemoryOnly_) {
        return;
    }
    try {
        db_.moveToMemory();
    } catch (const std::exception&) {
        // Without a copy the run still must not write the file: an empty database in
        // memory takes the writes (and drops them); the mirror keeps every value.
        try {
            db_.open(":memory:");
        } catch (const std::exception&) {
            db_.close();
        }
    }
    inMemoryOnly_ = true;
}

void SaveStore::sellItem(int id) {
    auto item = inventory.find(id);
    if (item == inventory.end()) {
        return;
    }
    // Prices are whole coupons; rounding only guards against a fractional price in the file.
    changeMoney(static_cast<int>(std::lround(item->second.cnt * item->second.price)));
    item->second.cnt = 0;
    write(datascripts::kSetItemCount, item->second.cnt, id);
    setHash();
}

void SaveStore::setHash() { write(datascripts::kSetHash, saveHash()); }

bool SaveStore::availableCar() const {
    int owned = 0;
    for (int id = 1; id <= 6; ++id) {
        if (auto car = cars.find(id); car != cars.end()) {
            owned += car->second.unlock;
        }
    }
    return owned > 0;
}

std::string SaveStore::saveHash() const {
    return engine::hmacSha512Hex(digestKey_, saveHashMessage(game, cars, inventory));
}

} // namespace tarvik
