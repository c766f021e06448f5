#include "store/save_store.h"

#include "engine/system/digest.h"
#include "store/datascripts.h"
#include "store/player_name.h"
#include "store/record_columns.h"
#include "store/save_hash.h"
#include "store/value_checks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR || code == SQLITE_FORMAT || code == SQLITE_SCHEMA ||
           code == SQLITE_MISMATCH;
}

// What the player is told, in the game's languages.
constexpr SaveStore::Notice kNoticeCannotWrite = {"The game cannot be saved just now. It goes on and saves again when it can.",
                                                  "Игру сейчас не сохранить. Она идёт дальше и сохранится, когда сможет."};
constexpr SaveStore::Notice kNoticeUnusable = {"The save file cannot be used: this game is not saved.",
                                               "Файл сохранения недоступен: эта игра не сохраняется."};
constexpr SaveStore::Notice kNoticeInUse = {"Another copy of the game is using the save: this game is not saved.",
                                            "Сохранение занято другой копией игры: эта игра не сохраняется."};

double defaultCarPrice(int id) {
    for (const auto& row : datascripts::kDefaultCars) {
        if (row.id == id) return row.price;
    }
    return 0;
}

double defaultItemPrice(int id) {
    for (const auto& row : datascripts::kDefaultItems) {
        if (row.id == id) return row.price;
    }
    return 0;
}

} // namespace

SaveStore::SaveStore(std::filesystem::path documentsDir, std::string deviceName, std::string digestKey)
    : path_(std::move(documentsDir) / kFileName), deviceName_(std::move(deviceName)), digestKey_(std::move(digestKey)) {}

SaveStore::~SaveStore() {
    db_.close();
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // closing the file lets the lock go
    }
}

void SaveStore::init() {
    std::error_code ignored;  // a directory that cannot be made shows up as an unusable file
    std::filesystem::create_directories(path_.parent_path(), ignored);
    db_.limitWait(kSaveWaitMs);
    if (!lockFolder()) {
        readCopyOfFile();
    } else {
        try {
            openAndLoad(path_.string());
            state_ = SaveFileState::Loaded;
        } catch (const sqlite::Error& error) {
            db_.close();
            std::filesystem::path movedTo;
            bool fresh = false;
            if (isDamage(error.code()) && moveDamagedFileAside(movedTo)) {
                std::cerr << "Save file " << path_.string() << " is damaged (" << error.what() << "); moved it to " << movedTo.string()
                          << " and started a new save\n";
                try {
                    openAndLoad(path_.string());
                    state_ = SaveFileState::Replaced;
                    fresh = true;
                } catch (const std::exception&) {
                    db_.close();
                }
            }
            if (!fresh) {
                tellOnce("Save file " + path_.string() + " cannot be used (" + error.what() +
                             "); the file is left as it is and this run is not saved",
                         kNoticeUnusable);
                try {
                    openAndLoad(":memory:");
                } catch (const std::exception&) {
                    // Memory databases only fail when memory is out; the mirror keeps its defaults.
                }
                state_ = SaveFileState::Unavailable;
            }
        } catch (const std::exception& error) {
            tellOnce("Save file " + path_.string() + " cannot be used (" + error.what() + "); this run is not saved", kNoticeUnusable);
            db_.close();
            state_ = SaveFileState::Unavailable;
        }
    }
}

// One copy of the game at a time writes the save: a second copy on the same folder would
// overwrite the first one's progress with its own older state.
bool SaveStore::lockFolder() {
    if (lockFd_ >= 0) {
        return true;  // held since an earlier init()
    }
    std::filesystem::path lockPath = path_;
    lockPath += ".lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) {
        return true;  // a folder we cannot write to: nobody else can save there either
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd_);
        lockFd_ = -1;
        return false;
    }
    return true;
}

// The copy that finds the save in use plays on a copy of it in memory and never writes
// the file.
void SaveStore::readCopyOfFile() {
    state_ = SaveFileState::InUse;
    tellOnce("Save file " + path_.string() + " is in use by another copy of the game; this copy plays without saving", kNoticeInUse);
    try {
        db_.openCopyOf(path_.string());
        load();
    } catch (const std::exception&) {
        try {
            openAndLoad(":memory:");
        } catch (const std::exception&) {
        }
    }
}

void SaveStore::openAndLoad(const std::string& where) {
    db_.open(where);
    load();
}

void SaveStore::load() {
    ensureSchema();
    // The tables, the default rows and the first game record appear together or not at
    // all: a kill half-way leaves no file that looks like a save without one.
    db_.exec("BEGIN");
    try {
        for (const char* sql : datascripts::kSchema) {
            db_.exec(sql);
        }
        ensureDefaultCars();
        ensureDefaultItems();
        auto count = db_.prepare(datascripts::kCountGame);
        count.step();
        if (count.integer(0) == 0) {
            db_.prepare(datascripts::kInsertGame).bind(1, playerNameFrom(deviceName_)).run();
            game = readGame();
            write(datascripts::kSetHash, saveHash());
        }
        db_.exec("COMMIT");
    } catch (...) {
        try {
            db_.exec("ROLLBACK");
        } catch (const std::exception&) {
        }
        throw;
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
}

namespace {
// Inserts every default row whose id `have` lacks; says whether any went in.
template <class Defaults, class Have, class Insert>
bool insertMissing(const Defaults& defaults, const Have& have, Insert insert) {
    bool inserted = false;
    for (const auto& row : defaults) {
        if (!have.contains(row.id)) {
            insert(row);
            inserted = true;
        }
    }
    return inserted;
}

// Every row of a priced table (vehicles, items) by id, a price that is not a sound number
// replaced by the row's default price.
template <class Rows, class Columns>
Rows readPricedRows(sqlite::Database& db, const char* select, const Columns& columns, double (*defaultPrice)(int)) {
    Rows rows;
    auto statement = db.prepare(select);
    while (statement.step()) {
        auto row = readRecord(statement, columns);
        row.price = checkedPrice(row.price, defaultPrice(row.id));
        rows[row.id] = std::move(row);
    }
    return rows;
}

// Reads a mirror again from the file unless it lags behind (writes are pending); when the
// read fails the mirror keeps what it had.
template <class Read>
void refreshMirror(bool pending, Read read) {
    if (pending) return;
    try {
        read();
    } catch (const std::exception&) {
    }
}
} // namespace

// The default rows go in when the table is empty; a row that has gone missing from a
// filled table is put back too, so every scene finds vehicles 1 to 6 and items 1 to 12.
void SaveStore::ensureDefaultCars() {
    readCars();
    if (insertMissing(datascripts::kDefaultCars, cars, [this](const auto& row) {
        db_.prepare(datascripts::kInsertCar).bind(1, row.id).bind(2, std::string(row.name)).bind(3, row.price).bind(4, row.unlock).run();
    }))
        readCars();
}

void SaveStore::ensureDefaultItems() {
    readItems();
    if (insertMissing(datascripts::kDefaultItems, inventory, [this](const auto& row) {
        db_.prepare(datascripts::kInsertItem).bind(1, row.id).bind(2, row.price).bind(3, row.cnt).run();
    }))
        readItems();
}

void SaveStore::readCars() { cars = readPricedRows<CarRows>(db_, datascripts::kSelectCars, kCarColumns, defaultCarPrice); }

void SaveStore::readItems() { inventory = readPricedRows<ItemRows>(db_, datascripts::kSelectItems, kItemColumns, defaultItemPrice); }

GameRecord SaveStore::readGame() const {
    auto select = db_.prepare(datascripts::kSelectGame);
    GameRecord record = select.step() ? readRecord(select, kGameColumns) : GameRecord{};
    checkGameRecord(record);
    return record;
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
    auto statement = db_.prepare(sql);
    int index = 1;
    (statement.bind(index++, values), ...);
    statement.run();
}

void SaveStore::save(const std::function<void()>& statements) {
    if (nesting_ > 0) {
        // Part of a larger change: the outermost save commits or rolls back all of it.
        if (!failedInside_) {
            try {
                statements();
            } catch (const std::exception& error) {
                failedInside_ = true;
                insideError_ = error.what();
            }
        }
        return;
    }
    ++nesting_;
    failedInside_ = false;
    // Once a save has failed, later ones only try: a frame never waits twice.
    db_.limitWait(pending_ ? 0 : kSaveWaitMs);
    bool began = false;
    try {
        db_.exec("BEGIN IMMEDIATE");
        began = true;
        statements();
        if (failedInside_) {
            throw sqlite::Error(SQLITE_ERROR, insideError_);
        }
        if (pending_) {
            writeMirror();
        }
        db_.exec("COMMIT");
        pending_ = false;
    } catch (const std::exception& error) {
        if (began) {
            try {
                db_.exec("ROLLBACK");
            } catch (const std::exception&) {
                // SQLite has rolled back by itself (disk full, I/O error).
            }
        }
        // A run kept in memory on purpose has nothing to catch up with.
        pending_ = !inMemoryOnly_;
        if (pending_)
            tellOnce(
                "Save file " + path_.string() + " cannot be written (" + error.what() + "); the game goes on and saves again when it can",
                kNoticeCannotWrite);
    }
    --nesting_;
}

void SaveStore::writeMirror() {
    write(datascripts::kWriteGame, game.currentday, game.currentcar, game.unlockrace, game.start, game.lng, game.sound, game.music,
          game.dialog, game.quest, game.money, saveHash());
    for (const auto& [id, car] : cars) {
        write(datascripts::kSetCarUnlock, car.unlock, id);
    }
    for (const auto& [id, item] : inventory) {
        write(datascripts::kSetItemCount, item.cnt, id);
    }
}

void SaveStore::retryPendingWrite() {
    if (pending_) {
        save([] {});
    }
}

void SaveStore::changeTogether(const std::function<void()>& changes) { save(changes); }

void SaveStore::tellOnce(const std::string& logLine, const Notice& notice) {
    if (told_) {
        return;
    }
    told_ = true;
    std::cerr << logLine << '\n';
    notice_ = game.lng == "rus" ? notice.rus : notice.eng;
}

std::string SaveStore::takeNotice() { return std::exchange(notice_, std::string()); }

void SaveStore::resetGame() {
    // The mirror takes the new game first, so that it holds even when the file cannot.
    game.currentday = 1;
    game.currentcar = 1;
    game.start = 1;
    game.dialog = "idx1";
    game.money = 100;
    game.unlockrace = 1;
    game.quest = -1;
    for (auto& [id, car] : cars) {
        car.unlock = 0;
    }
    for (auto& [id, item] : inventory) {
        item.cnt = 0;
    }
    save([this] {
        for (const char* sql : datascripts::kNewGame) {
            write(sql);
        }
        write(datascripts::kSetHash, saveHash());
    });
    if (!pending_) {
        getCars();
        getItems();
        game = get();
    }
}

GameRecord SaveStore::get() const {
    if (pending_) {
        return game;  // the file lags behind; the mirror is the saved game
    }
    try {
        return readGame();
    } catch (const std::exception&) {
        return game;
    }
}

void SaveStore::getCars() {
    refreshMirror(pending_, [this] { readCars(); });
}

void SaveStore::getItems() {
    refreshMirror(pending_, [this] { readItems(); });
}

void SaveStore::setDialogIdx(const std::string& key) {
    game.dialog = key;
    save([this] { write(datascripts::kSetDialog, game.dialog, saveHash()); });
}

void SaveStore::setSound(double volume) {
    game.sound = volume;
    save([this] { write(datascripts::kSetSound, game.sound); });
}

void SaveStore::setMusic(double volume) {
    game.music = volume;
    save([this] { write(datascripts::kSetMusic, game.music); });
}

void SaveStore::setLang(const std::string& lng) {
    // The language names a media folder: only the game's own languages are taken.
    if (!isKnownLanguage(lng)) {
        return;
    }
    game.lng = lng;
    save([this] { write(datascripts::kSetLang, game.lng); });
}

void SaveStore::unlockRace(int race) {
    if (race <= game.unlockrace) {
        return;
    }
    game.unlockrace = race;
    save([this] { write(datascripts::kSetUnlockRace, game.unlockrace, saveHash()); });
}

void SaveStore::setCar(int id) {
    game.currentcar = id;
    save([this] { write(datascripts::kSetCar, game.currentcar, saveHash()); });
}

void SaveStore::setQuest(int quest) {
    game.quest = quest;
    save([this] { write(datascripts::kSetQuest, game.quest, saveHash()); });
}

void SaveStore::changeMoney(int delta) {
    game.money = saturatingAdd(game.money, delta);
    save([this] { write(datascripts::kSetMoney, game.money, saveHash()); });
}

void SaveStore::unlockCar(int id) {
    auto car = cars.find(id);
    if (car == cars.end()) {
        return;
    }
    car->second.unlock = 1;
    save([this, id] {
        write(datascripts::kUnlockCar, id);
        write(datascripts::kSetHash, saveHash());
    });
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
    item->second.cnt = saturatingAdd(item->second.cnt, 1);
    save([this, id, cnt = item->second.cnt] {
        write(datascripts::kSetItemCount, cnt, id);
        write(datascripts::kSetHash, saveHash());
    });
}

void SaveStore::removeItem(int id) {
    auto item = inventory.find(id);
    if (item == inventory.end()) {
        return;
    }
    item->second.cnt = saturatingAdd(item->second.cnt, -1);
    save([this, id, cnt = item->second.cnt] {
        write(datascripts::kSetItemCount, cnt, id);
        write(datascripts::kSetHash, saveHash());
    });
}

void SaveStore::setItemCount(int id, int count) {
    auto item = inventory.find(id);
    if (item == inventory.end()) {
        return;
    }
    item->second.cnt = count;
    save([this, id, count] {
        write(datascripts::kSetItemCount, count, id);
        write(datascripts::kSetHash, saveHash());
    });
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
    // The money and the emptied count are one change: a kill never keeps one of them.
    changeTogether([this, id, &item] {
        changeMoney(wholeCoupons(static_cast<double>(item->second.cnt) * item->second.price));
        item->second.cnt = 0;
        save([this, id] {
            write(datascripts::kSetItemCount, 0, id);
            write(datascripts::kSetHash, saveHash());
        });
    });
}

void SaveStore::setHash() {
    save([this] { write(datascripts::kSetHash, saveHash()); });
}

bool SaveStore::availableCar() const {
    int owned = 0;
    for (int id = 1; id <= 6; ++id) {
        if (auto car = cars.find(id); car != cars.end()) {
            owned += car->second.unlock;
        }
    }
    return owned > 0;
}

std::string SaveStore::saveHash() const { return engine::hmacSha512Hex(digestKey_, saveHashMessage(game, cars, inventory)); }

} // namespace tarvik
