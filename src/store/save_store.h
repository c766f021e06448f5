#pragma once
// The save store: "data.db" in the documents directory, mirrored in memory as `game`,
// `cars` and `inventory` (the tables gamedata, cars and inventory). Scenes read the mirror
// directly and change it only through the operations below, each of which writes to the
// file at once. A keyed digest over the
// story-relevant state (the save hash) is stored with the game record; a game whose hash
// does not match at start-up is reset to a new game.
#include "store/records.h"
#include "store/sqlite_db.h"

#include <filesystem>
#include <functional>
#include <string>
#include "engine/non_copyable.h"

namespace tarvik {

/// The built-in digest key (10 ASCII characters); the application may pass another one.
inline constexpr const char* kDefaultDigestKey = "TarvikSave";

/// What `init()` found.
enum class SaveFileState {
    NotOpened,    ///< init() has not run
    Loaded,       ///< data.db was opened (or created) and read
    Replaced,     ///< data.db was damaged: moved aside, a new file started
    Unavailable,  ///< data.db could not be used: this run keeps its progress in memory only
    InUse,        ///< another copy of the game holds data.db: this copy plays without saving
};

/// The longest a change of the saved game waits for a lock held by someone else before
/// the game goes on without it.
inline constexpr int kSaveWaitMs = 200;

class SaveStore : engine::NonCopyable {
public:
    explicit SaveStore(std::filesystem::path documentsDir, std::string deviceName = {}, std::string digestKey = kDefaultDigestKey);
    ~SaveStore();

    /// The memory mirror of the three tables.
    GameRecord game;
    CarRows cars;           ///< vehicles 1 to 6 by id
    ItemRows inventory;  ///< items 1 to 12 by id

    /// Opens data.db, creates the tables and default rows, loads the saved game, resets it
    /// when its hash does not match.
    /// A damaged file is moved aside as "data.db.damaged-<n>" and a new one started; a file
    /// that cannot be used at all leaves the run with a store in memory. Either case writes
    /// one line to stderr; init() never throws.
    void init();
    /// New game: story, money, vehicles and inventory start anew; language, volumes, israte,
    /// the player's name and the prices stay.
    void resetGame();

    /// The first row of gamedata as read from the file (the memory copy if it cannot be read).
    GameRecord get() const;
    void getCars();      ///< reloads every cars row into `cars`
    void getItems();  ///< reloads every inventory row into `inventory`

    const std::string& getDialogIdx() const { return game.dialog; }
    void setDialogIdx(const std::string& key);
    bool getSound() const { return game.sound > 0; }
    void setSound(double volume);
    bool getMusic() const { return game.music > 0; }
    void setMusic(double volume);
    void setLang(const std::string& lng);
    /// Raises the highest unlocked race; a lower or equal race changes and writes nothing.
    void unlockRace(int race);
    void setCar(int id);
    int getQuest() const { return game.quest; }
    void setQuest(int quest);
    /// Adds `delta` coupons (negative to pay).
    void changeMoney(int delta);
    // The item and vehicle operations ignore an id that has no row.
    void unlockCar(int id);
    void unlockCar(Car car) { unlockCar(idOf(car)); }
    void addItem(int id);
    void addItem(Item item) { addItem(idOf(item)); }
    /// Takes one away; does not stop at 0 (callers test the count first).
    void removeItem(int id);
    void removeItem(Item item) { removeItem(idOf(item)); }
    /// Sets the count of an item outright (the --items option of a test or demo run).
    void setItemCount(int id, int count);
    /// Goes on with a copy of the save in memory: whatever this run changes afterwards
    /// never reaches data.db. Used by runs that set their own inventory (--items).
    void keepInMemory();
    bool inMemoryOnly() const { return inMemoryOnly_; }
    /// Credits count x price with changeMoney, then sets the count to 0.
    void sellItem(int id);
    void sellItem(Item item) { sellItem(idOf(item)); }
    /// How many of `item` the player holds (0 when it has no row).
    int itemCount(Item item) const;
    /// Writes the save hash of the memory mirror.
    void setHash();
    /// Runs `changes` (several operations above) as one change of the file: a kill
    /// leaves all of them saved or none. Operations inside may nest further calls.
    void changeTogether(const std::function<void()>& changes);
    /// True when the player owns a vehicle.
    bool availableCar() const;

    /// The save hash of the memory mirror (128 lowercase hexadecimal digits).
    std::string saveHash() const;
    const std::filesystem::path& databasePath() const { return path_; }
    SaveFileState fileState() const { return state_; }
    /// The open database, for tables outside the saved game (the best times).
    sqlite::Database& database() { return db_; }

    /// True while changes live only in memory because the file could not take them
    /// (locked, read-only, disk full). Each later change tries again, and so does
    /// retryPendingWrite(), which the application calls every few seconds.
    bool hasUnsavedChanges() const { return pending_; }
    /// Writes the whole mirror if a write failed earlier; waits for no lock.
    void retryPendingWrite();
    /// The one notice for the player about a save that cannot be written, once per run;
    /// empty afterwards (and when all is well).
    std::string takeNotice();

    /// A notice for the player in English and Russian.
    struct Notice {
        const char* eng;
        const char* rus;
    };

private:
    void openAndLoad(const std::string& where);
    void load();
    void ensureSchema();
    void ensureDefaultCars();
    void ensureDefaultItems();
    void readCars();
    void readItems();
    GameRecord readGame() const;
    bool moveDamagedFileAside(std::filesystem::path& movedTo) const;
    bool lockFolder();
    void readCopyOfFile();
    void tellOnce(const std::string& logLine, const Notice& notice);

    /// Runs one statement with bound values; throws on failure. Only called inside save().
    template <class... Values>
    void write(const char* sql, const Values&... values);
    /// Writes `statements` and the new save hash in one transaction. When the file does not
    /// take it (after waiting kSaveWaitMs at most for a lock), the mirror keeps the new
    /// values, the player is told once, and the next save writes the whole mirror.
    void save(const std::function<void()>& statements);
    /// Every value the game changes, and the hash: what a failed save left unwritten.
    void writeMirror();

    std::filesystem::path path_;
    std::string deviceName_;
    std::string digestKey_;
    sqlite::Database db_;
    SaveFileState state_ = SaveFileState::NotOpened;
    bool inMemoryOnly_ = false;
    int lockFd_ = -1;         ///< data.db.lock, held for the whole run
    int nesting_ = 0;         ///< depth of changeTogether / save
    bool pending_ = false;    ///< a save failed; the file lags behind the mirror
    bool told_ = false;       ///< the player has been told about the trouble
    bool failedInside_ = false;  ///< a statement of a nested save failed
    std::string insideError_;
    std::string notice_;
};

} // namespace tarvik
