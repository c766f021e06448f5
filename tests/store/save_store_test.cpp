/*
 * Exercises SaveStore against a real SQLite file in a temporary directory. The store keeps a
 * mirror of the save in memory (game, cars, inventory) and the same rows in data.db, and the tests
 * compare the two by reading the file with SQL of their own. A keyed hash stored in the gamedata
 * row decides at the next start whether the save is accepted or a new game begins, so many tests
 * close the store, change the file and open it again. Tables of cases drive the edits to the file,
 * the operations and the kinds of damage. The last part covers files that cannot be used, which
 * are either moved aside or left alone while the game runs from memory.
 */
#include "store/save_store.h"

#include "engine/system/digest.h"
#include "store/save_hash.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace tarvik {
namespace {

using test::sqlOnFile;

// The apostrophe is the curly one, written as its three UTF-8 bytes. The hex escape ends at the s
// because s is no hex digit; a letter from a to f there would be read as part of the escape. The
// tests expect the player name Anna from this device name.
constexpr const char* kAnnasPhone = "Anna\xE2\x80\x99s iPhone";

// Gives each test its own directory, so that no save is carried from one test to another. A test
// opens stores through open() and checks the result with sql(), which looks at data.db rather than
// at the store's mirror.
class SaveStoreTest : public ::testing::Test {
protected:
    // Constructing the store is not enough: init() has to run before the mirror and the file state
    // can be checked. Tests that need another key or directory build a SaveStore directly and call
    // init() themselves.
    std::unique_ptr<SaveStore> open(const std::string& deviceName = kAnnasPhone) {
        auto store = std::make_unique<SaveStore>(dir.path(), deviceName);
        store->init();
        return store;
    }
    // Stands for a restart of the game. The old store is destroyed before the new one opens the
    // same file, so nothing of its mirror can leak into the result. The pointer passed in is left
    // null; callers assign the returned store to it or use a new variable.
    std::unique_ptr<SaveStore> reopen(std::unique_ptr<SaveStore>& store) {
        store.reset();
        return open();
    }
    std::filesystem::path file() const { return dir.path() / "data.db"; }
    std::string sql(const std::string& statement) const { return sqlOnFile(file(), statement); }

    // Outlives the stores, which are locals of the test body and are destroyed before the
    // fixture's members.
    test::TempDir dir;
};

// ---- first launch -----------------------------------------------------------------------

TEST_F(SaveStoreTest, FirstLaunchCreatesTheThreeTablesInOrder) {
    auto store = open();
    EXPECT_EQ(store->fileState(), SaveFileState::Loaded);
    EXPECT_EQ(sql("SELECT group_concat(name, ',') FROM "
                  "(SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid)"),
              "gamedata,cars,inventar");
}

// One expected column. Text defaults keep their SQL quotes, so the language default is 'eng' with
// the quotes included.
struct ColumnCase {
    const char* table;
    const char* column;
    const char* type;
    const char* defaultValue;  // as SQLite reports it, "" for none
    bool notNull;
};

// The order of the rows matters: within one table they must follow the column order of the file,
// because the test derives the expected column number from the position here. A new column needs a
// row in the right place and a higher count at the end of the schema test.
const ColumnCase kSchema[] = {
    {"gamedata", "id", "INTEGER", "", true},
    {"gamedata", "currentday", "INTEGER", "1", false},
    {"gamedata", "currentcar", "INTEGER", "1", false},
    {"gamedata", "unlockrace", "INTEGER", "1", false},
    {"gamedata", "start", "INTEGER", "-1", false},
    {"gamedata", "lng", "VARCHAR(3)", "'eng'", false},
    {"gamedata", "sound", "float", "1", false},
    {"gamedata", "music", "float", "0.5", false},
    {"gamedata", "hash", "VARCHAR(32)", "''", false},
    {"gamedata", "israte", "INTEGER", "-1", false},
    {"gamedata", "player_name", "VARCHAR(128)", "''", false},
    {"gamedata", "dialog", "VARCHAR(32)", "'idx1'", false},
    {"gamedata", "quest", "INTEGER", "-1", false},
    {"gamedata", "money", "INTEGER", "100", false},
    {"cars", "id", "INTEGER", "", true},
    {"cars", "name", "VARCHAR(128)", "", false},
    {"cars", "price", "float", "1", false},
    {"cars", "unlock", "INTEGER", "-1", false},
    {"inventar", "id", "INTEGER", "", true},
    {"inventar", "price", "float", "0", false},
    {"inventar", "cnt", "INTEGER", "0", false},
};

TEST_F(SaveStoreTest, SchemaHasEveryColumnInOrderWithTypeAndDefault) {
    auto store = open();
    // One running column number per table: gamedata, cars, inventar.
    int position[3] = {0, 0, 0};
    for (const ColumnCase& c : kSchema) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const std::string table = c.table;
        // Taken by reference so that the increment below advances the counter of this row's table.
        // For cars.price, the third cars row, the counter stands at 2, which is the cid SQLite
        // gives the third column.
        int& cid = position[table == "gamedata" ? 0 : table == "cars" ? 1 : 2];
        const std::string where = "FROM pragma_table_info('" + table + "') WHERE name = '" + c.column + "'";
        EXPECT_EQ(sql("SELECT cid " + where), std::to_string(cid++));
        EXPECT_EQ(sql("SELECT type " + where), c.type);
        EXPECT_EQ(sql("SELECT dflt_value " + where), c.defaultValue);
        EXPECT_EQ(sql("SELECT \"notnull\" " + where), c.notNull ? "1" : "0");
    }
    EXPECT_EQ(sql("SELECT pk FROM pragma_table_info('gamedata') WHERE name = 'id'"), "1");
    // The loop only looks up columns it knows by name, so a surplus column at the end of a table
    // would pass it. The counts catch that.
    EXPECT_EQ(sql("SELECT count(*) FROM pragma_table_info('gamedata')"), "14");
    EXPECT_EQ(sql("SELECT count(*) FROM pragma_table_info('cars')"), "4");
    EXPECT_EQ(sql("SELECT count(*) FROM pragma_table_info('inventar')"), "3");
}

// Pins the rows a new save starts with. The cars and items are written with unlock and cnt 0,
// which for unlock differs from the column default of -1.
TEST_F(SaveStoreTest, FirstLaunchWritesTheDefaultRows) {
    auto store = open();
    EXPECT_EQ(sql("SELECT group_concat(id || ':' || name || ':' || price || ':' || unlock, ' ') "
                  "FROM (SELECT * FROM cars ORDER BY id)"),
              "1:ZAZ:0.0:0 2:UAZ:8000.0:0 3:UAZ2:1.0:0 4:Jawa:1500.0:0 5:AZLK:5000.0:0 "
              "6:VAZ:4500.0:0");
    EXPECT_EQ(sql("SELECT group_concat(id || ':' || price || ':' || cnt, ' ') "
                  "FROM (SELECT * FROM inventar ORDER BY id)"),
              "1:25.0:0 2:200.0:0 3:100.0:0 4:50.0:0 5:500.0:0 6:100.0:0 7:0.0:0 8:50.0:0 "
              "9:300.0:0 10:800.0:0 11:0.0:0 12:0.0:0");
    // The float columns have REAL affinity in SQLite, so a whole price such as 8000 is stored as a
    // real and reads back as 8000.0 in the strings above.
    EXPECT_EQ(sql("SELECT typeof(price) FROM cars WHERE id = 2"), "real");
    EXPECT_EQ(sql("SELECT count(*) FROM gamedata"), "1");
    // The hash is left out of this string because it is a computed value; another test compares it
    // with saveHash().
    EXPECT_EQ(sql("SELECT id || ':' || currentday || ':' || currentcar || ':' || unlockrace || ':' "
                  "|| start || ':' || lng || ':' || sound || ':' || music || ':' || israte || ':' "
                  "|| player_name || ':' || dialog || ':' || quest || ':' || money FROM gamedata"),
              "1:1:1:1:-1:eng:1.0:0.5:-1:Anna:idx1:-1:100");
}

// Compares the mirror with a default GameRecord, so the defaults of that struct and the row
// written at first launch have to agree. A default changed in one place alone fails here.
TEST_F(SaveStoreTest, FirstLaunchMirrorsTheFileInMemory) {
    auto store = open();
    GameRecord expected;
    expected.player_name = "Anna";
    // The hash has no fixed expected value, so it is copied over to let the comparison judge the
    // other fields.
    expected.hash = store->game.hash;
    EXPECT_EQ(store->game, expected);
    ASSERT_EQ(store->cars.size(), 6u);
    ASSERT_EQ(store->inventory.size(), 12u);
    EXPECT_EQ(store->cars.at(2), (CarRecord{2, "UAZ", 8000, 0}));
    EXPECT_EQ(store->cars.at(4), (CarRecord{4, "Jawa", 1500, 0}));
    EXPECT_EQ(store->inventory.at(10), (ItemRecord{10, 800, 0}));
    EXPECT_EQ(store->inventory.at(1), (ItemRecord{1, 25, 0}));
    EXPECT_FALSE(store->availableCar());
}

// A start of -1 marks a save in which no game was begun; a refused hash would have led to a reset,
// which sets start to 1. The value is checked after a restart too, since that is when the stored
// hash is compared with one computed from the loaded rows.
TEST_F(SaveStoreTest, FirstLaunchStoresAMatchingHashAndStaysUnstarted) {
    auto store = open();
    const std::string stored = sql("SELECT hash FROM gamedata");
    // SHA-512 gives 64 bytes, and each byte is written as two hex digits, hence 128 characters.
    EXPECT_EQ(stored.size(), 128u);
    EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(stored, store->saveHash());
    EXPECT_EQ(store->game.hash, stored);
    EXPECT_EQ(store->game.start, -1) << "the hash check passed, so no new game was started";

    store = reopen(store);
    EXPECT_EQ(store->game.start, -1);
    EXPECT_EQ(store->game.hash, stored);
}

TEST_F(SaveStoreTest, CreatesAMissingDocumentsDirectory) {
    // Two levels are missing, so creating just the last directory would not be enough.
    const auto nested = dir.path() / "a" / "b";
    SaveStore store(nested, "X");
    store.init();
    EXPECT_EQ(store.fileState(), SaveFileState::Loaded);
    EXPECT_TRUE(std::filesystem::exists(nested / "data.db"));
}

// ---- the save hash ----------------------------------------------------------------------

TEST_F(SaveStoreTest, HashIsHmacSha512OfTheMirrorUnderTheKey) {
    auto store = open();
    const std::string message = saveHashMessage(store->game, store->cars, store->inventory);
    // Recomputes the hash from its parts, which ties saveHash() to the default key and to the
    // message built from the three mirrors. A change to the message format or the key makes
    // existing saves fail their check.
    EXPECT_EQ(store->saveHash(), engine::hmacSha512Hex(kDefaultDigestKey, message));
    EXPECT_EQ(std::string(kDefaultDigestKey).size(), 10u);
}

// The first store leaves quest 2 and money 500 in the file. The second reads the same rows but
// computes another hash, so it falls back to quest -1 and money 100.
TEST_F(SaveStoreTest, AnotherKeyRejectsTheSaveAndStartsANewGame) {
    {
        auto store = open();
        store->setQuest(2);
        store->changeMoney(400);
    }
    // The third constructor argument replaces the default key.
    SaveStore other(dir.path(), kAnnasPhone, "OtherKey42");
    other.init();
    EXPECT_EQ(other.game.quest, -1);
    EXPECT_EQ(other.game.money, 100);
    EXPECT_EQ(other.game.start, 1);
    // The reset is written back with a hash under the new key, so the next start with that key
    // finds a matching save.
    EXPECT_EQ(sql("SELECT hash FROM gamedata"), other.saveHash());
}

// One edit made to the file while the game is closed. The name becomes part of the test name,
// where GoogleTest allows letters, digits and underscores, so it must stay within those.
struct TamperCase {
    const char* name;
    const char* statement;
    // True where the edited field is part of the hashed message, so the next start refuses the
    // save and begins a new game.
    bool resets;
    // May be null; the test body calls it only when it is set.
    std::function<void(const SaveStore&)> check;  // extra checks after the next start
};

class TamperTest : public SaveStoreTest, public ::testing::WithParamInterface<TamperCase> {};

// A game in progress: Russian, quiet sound, a quest, money, a vehicle, goods.
void playSomeGame(SaveStore& store) {
    // Starts from a known state with start 1 and money 100. The start value matters for the case
    // that sets it to -1, which would otherwise change nothing.
    store.resetGame();
    store.setLang("rus");
    store.setSound(0.4);
    store.setMusic(0.2);
    store.setQuest(2);
    store.setDialogIdx("idx12");
    // 100 from the reset plus 650 gives the 750 that the accepted cases expect.
    store.changeMoney(650);
    store.unlockCar(4);
    store.setCar(4);
    store.unlockRace(3);
    store.addItem(3);
    store.addItem(3);
}

// Plays a game, closes it, edits one thing with SQL and starts again. The inner block ends the
// first store before the edit, so the second start has to take its state from the file.
TEST_P(TamperTest, EditingTheFileBetweenRuns) {
    const TamperCase& c = GetParam();
    {
        auto store = open();
        playSomeGame(*store);
    }
    sql(c.statement);
    auto store = open();
    if (c.resets) {
        // A refused save is reset in the mirror and in the file alike. The sums over cars and
        // inventar check that no row kept an unlock or a count.
        EXPECT_EQ(store->game.quest, -1);
        EXPECT_EQ(store->game.money, 100);
        EXPECT_EQ(store->game.currentcar, 1);
        EXPECT_EQ(store->game.dialog, "idx1");
        EXPECT_EQ(store->game.start, 1);
        EXPECT_EQ(store->game.unlockrace, 1);
        EXPECT_EQ(store->game.currentday, 1);
        EXPECT_EQ(store->cars.at(4).unlock, 0);
        EXPECT_EQ(store->inventory.at(3).cnt, 0);
        EXPECT_EQ(sql("SELECT sum(unlock) FROM cars"), "0");
        EXPECT_EQ(sql("SELECT sum(cnt) FROM inventar"), "0");
        EXPECT_EQ(sql("SELECT money || ':' || quest FROM gamedata"), "100:-1");
    } else {
        // An edit outside the hashed fields leaves the progress from playSomeGame as it was: quest
        // 2, money 750, vehicle 4 and two of item 3.
        EXPECT_EQ(store->game.quest, 2);
        EXPECT_EQ(store->game.money, 750);
        EXPECT_EQ(store->game.currentcar, 4);
        EXPECT_EQ(store->game.dialog, "idx12");
        EXPECT_EQ(store->cars.at(4).unlock, 1);
        EXPECT_EQ(store->inventory.at(3).cnt, 2);
    }
    // Whatever happened, the file now carries the hash of what was loaded.
    EXPECT_EQ(sql("SELECT hash FROM gamedata"), store->saveHash());
    if (c.check) {
        c.check(*store);
    }
}

// The cases draw the line between hashed and free fields. The race unlock, language and volumes
// can be edited without a reset; the others here cannot. Being hashed does not mean being reset,
// though: an edited player name, israte, car name or item price causes a new game, yet the edited
// value itself stays in the save, as the extra checks show.
INSTANTIATE_TEST_SUITE_P(
    SaveHash, TamperTest,
    ::testing::Values(TamperCase{"money", "UPDATE gamedata SET money = 99999", true,
                                 [](const SaveStore& s) {
                       // Language, volumes and name survive the reset.
                                     EXPECT_EQ(s.game.lng, "rus");
                                     EXPECT_DOUBLE_EQ(s.game.sound, 0.4);
                                     EXPECT_DOUBLE_EQ(s.game.music, 0.2);
                                     EXPECT_EQ(s.game.player_name, "Anna");
                                     // The reset clears the unlock of a vehicle but leaves its
                                     // price.
                                     EXPECT_DOUBLE_EQ(s.cars.at(2).price, 8000);
                                 }},
                      TamperCase{"quest", "UPDATE gamedata SET quest = 4", true, nullptr},
                      TamperCase{"dialog", "UPDATE gamedata SET dialog = 'idx64'", true, nullptr},
                      TamperCase{"currentcar", "UPDATE gamedata SET currentcar = 2", true, nullptr},
                      TamperCase{"currentday", "UPDATE gamedata SET currentday = 2", true, nullptr},
                      TamperCase{"start", "UPDATE gamedata SET start = -1", true, nullptr},
                      TamperCase{"israte", "UPDATE gamedata SET israte = 1", true, [](const SaveStore& s) { EXPECT_EQ(s.game.israte, 1); }},
                      TamperCase{"player_name", "UPDATE gamedata SET player_name = 'Eve'", true,
                                 [](const SaveStore& s) { EXPECT_EQ(s.game.player_name, "Eve"); }},
                      TamperCase{"hash", "UPDATE gamedata SET hash = '0'", true, nullptr},
                      TamperCase{"car_unlock", "UPDATE cars SET unlock = 1 WHERE id = 2", true,
                                 [](const SaveStore& s) { EXPECT_EQ(s.cars.at(2).unlock, 0); }},
                      TamperCase{"car_name", "UPDATE cars SET name = 'Volga' WHERE id = 6", true,
                                 [](const SaveStore& s) { EXPECT_EQ(s.cars.at(6).name, "Volga"); }},
                      TamperCase{"item_count", "UPDATE inventar SET cnt = 9 WHERE id = 12", true, nullptr},
                      TamperCase{"item_price", "UPDATE inventar SET price = 1 WHERE id = 10", true,
                                 [](const SaveStore& s) { EXPECT_DOUBLE_EQ(s.inventory.at(10).price, 1); }},
                      TamperCase{"unlockrace", "UPDATE gamedata SET unlockrace = 7", false,
                                 [](const SaveStore& s) { EXPECT_EQ(s.game.unlockrace, 7); }},
                      TamperCase{"settings", "UPDATE gamedata SET lng = 'eng', sound = 0.9, music = 0", false,
                                 [](const SaveStore& s) {
                                     // The edited settings are taken over as they stand, in place
                                     // of the rus, 0.4 and 0.2 that the game had stored.
                                     EXPECT_EQ(s.game.lng, "eng");
                                     EXPECT_DOUBLE_EQ(s.game.sound, 0.9);
                                     EXPECT_EQ(s.game.music, 0);
                                 }},
                      TamperCase{"nothing", "SELECT 1", false, [](const SaveStore& s) { EXPECT_EQ(s.game.unlockrace, 3); }}),
    [](const ::testing::TestParamInfo<TamperCase>& info) { return std::string(info.param.name); });

// The language is first set to rus, so reading eng afterwards proves that the NULL was replaced by
// the default and not by an earlier value.
TEST_F(SaveStoreTest, ANullColumnReadsAsItsDefault) {
    {
        auto store = open();
        store->setLang("rus");
    }
    sql("UPDATE gamedata SET lng = NULL");
    auto store = open();
    EXPECT_EQ(store->game.lng, "eng");
}

// The missing row has to be restored before the hash is compared. With five cars the message would
// differ from the one that was hashed and the quest would be lost; with car 3 back at its defaults
// it is the same again.
TEST_F(SaveStoreTest, AVehicleRowThatWentMissingComesBackWithItsDefaults) {
    {
        auto store = open();
        store->setQuest(1);
    }
    sql("DELETE FROM cars WHERE id = 3");
    auto store = open();
    ASSERT_EQ(store->cars.size(), 6u);
    EXPECT_EQ(store->cars.at(3), (CarRecord{3, "UAZ2", 1, 0}));
    EXPECT_EQ(store->game.quest, 1) << "the restored row equals the one that was hashed";
    EXPECT_EQ(sql("SELECT count(*) FROM cars"), "6");
}

// ---- operations -------------------------------------------------------------------------

struct OperationCase {
    // One change to the store and the state it must lead to.
    const char* name;
    std::function<void(SaveStore&)> act;
    // Called twice, on the store that made the change and on the one opened after it, so it may
    // rely only on state that is saved.
    std::function<void(const SaveStore&)> expect;
};

class OperationTest : public SaveStoreTest, public ::testing::WithParamInterface<OperationCase> {};

// Runs the operation, then checks the mirror, the stored hash and the state after a restart. An
// operation that changed a hashed field without updating the hash would look fine in memory and
// lose the game at the next start.
TEST_P(OperationTest, ChangesMemoryAndFileAtOnce) {
    const OperationCase& c = GetParam();
    auto store = open();
    store->resetGame();  // a started game: a reset at the next start would show
    c.act(*store);
    {
        SCOPED_TRACE("in memory");
        c.expect(*store);
    }
    EXPECT_EQ(sql("SELECT hash FROM gamedata"), store->saveHash()) << "the stored hash covers the new state";
    store = reopen(store);
    {
        SCOPED_TRACE("after a restart");
        c.expect(*store);
    }
    EXPECT_EQ(store->game.start, 1) << "the save was accepted";
}

// The expected numbers build on the reset done in the test body: money 100, race 1, vehicle 1,
// quest -1, no vehicle unlocked and no goods.
INSTANTIATE_TEST_SUITE_P(
    Store, OperationTest,
    ::testing::Values(
        OperationCase{"setDialogIdx", [](SaveStore& s) { s.setDialogIdx("idx_16"); },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.game.dialog, "idx_16");
                          EXPECT_EQ(s.getDialogIdx(), "idx_16");
                      }},
        OperationCase{"textIsStoredAsItStands",
                      [](SaveStore& s) { s.setDialogIdx("idx'); DROP TABLE cars; --"); },
                      [](const SaveStore& s) {
                          // The quote, the semicolon and the SQL words stay part of the text, and
                          // the cars table is still there with its six rows.
                          EXPECT_EQ(s.game.dialog, "idx'); DROP TABLE cars; --");
                          EXPECT_EQ(s.cars.size(), 6u);
                      }},
        OperationCase{"setSound", [](SaveStore& s) { s.setSound(0.3); },
                      [](const SaveStore& s) {
                          EXPECT_DOUBLE_EQ(s.game.sound, 0.3);
                          // getSound() tells whether there is any volume, not how much: 0.3 gives
                          // true and 0 gives false. getMusic() works the same way.
                          EXPECT_TRUE(s.getSound());
                      }},
        OperationCase{"setSoundOff", [](SaveStore& s) { s.setSound(0); },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.game.sound, 0);
                          EXPECT_FALSE(s.getSound());
                      }},
        OperationCase{"setMusic", [](SaveStore& s) { s.setMusic(0.8); },
                      [](const SaveStore& s) {
                          EXPECT_DOUBLE_EQ(s.game.music, 0.8);
                          EXPECT_TRUE(s.getMusic());
                      }},
        OperationCase{"setMusicOff", [](SaveStore& s) { s.setMusic(0); },
                      [](const SaveStore& s) { EXPECT_FALSE(s.getMusic()); }},
        OperationCase{"setLang", [](SaveStore& s) { s.setLang("rus"); },
                      [](const SaveStore& s) { EXPECT_EQ(s.game.lng, "rus"); }},
        OperationCase{"unlockRace", [](SaveStore& s) { s.unlockRace(5); },
                      [](const SaveStore& s) { EXPECT_EQ(s.game.unlockrace, 5); }},
        OperationCase{"unlockRaceLower",
                      [](SaveStore& s) {
                          s.unlockRace(5);
                          // The race unlock only goes up, so 3 after 5 is ignored.
                          s.unlockRace(3);
                      },
                      [](const SaveStore& s) { EXPECT_EQ(s.game.unlockrace, 5); }},
        OperationCase{"setCar", [](SaveStore& s) { s.setCar(4); },
                      [](const SaveStore& s) { EXPECT_EQ(s.game.currentcar, 4); }},
        OperationCase{"setQuest", [](SaveStore& s) { s.setQuest(3); },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.game.quest, 3);
                          EXPECT_EQ(s.getQuest(), 3);
                      }},
        OperationCase{"changeMoneyPay", [](SaveStore& s) { s.changeMoney(-40); },
                      [](const SaveStore& s) { EXPECT_EQ(s.game.money, 60); }},
        OperationCase{"changeMoneyEarn",
                      [](SaveStore& s) {
                          // Amounts add up: 100 + 250 + 1000 = 1350.
                          s.changeMoney(250);
                          s.changeMoney(1000);
                      },
                      [](const SaveStore& s) { EXPECT_EQ(s.game.money, 1350); }},
        OperationCase{"unlockCar", [](SaveStore& s) { s.unlockCar(2); },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.cars.at(2).unlock, 1);
                          EXPECT_EQ(s.cars.at(1).unlock, 0);
                          // One unlocked vehicle is enough for availableCar(), which is false
                          // while they are all locked.
                          EXPECT_TRUE(s.availableCar());
                      }},
        OperationCase{"addToInventar",
                      [](SaveStore& s) {
                          s.addItem(8);
                          s.addItem(8);
                      },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.inventory.at(8).cnt, 2);
                          EXPECT_EQ(s.inventory.at(7).cnt, 0);
                      }},
        OperationCase{"removeItem",
                      [](SaveStore& s) {
                          s.addItem(9);
                          s.addItem(9);
                          s.removeItem(9);
                      },
                      [](const SaveStore& s) { EXPECT_EQ(s.inventory.at(9).cnt, 1); }},
        OperationCase{"removeItemBelowZero", [](SaveStore& s) { s.removeItem(6); },
                      [](const SaveStore& s) { EXPECT_EQ(s.inventory.at(6).cnt, -1); }},
        OperationCase{"saleInventar",
                      [](SaveStore& s) {
                          // sellItem() sells the whole stock of an item at its price. Three of
                          // item 2 at 200 bring 600, so money goes from 100 to 700 and the count
                          // to 0.
                          for (int i = 0; i < 3; ++i) s.addItem(2);
                          s.sellItem(2);
                      },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.game.money, 100 + 3 * 200);
                          EXPECT_EQ(s.inventory.at(2).cnt, 0);
                      }},
        OperationCase{"saleInventarOfNone",
                      [](SaveStore& s) {
                          s.changeMoney(5);
                          // With a count of 0 the sale brings nothing: the 105 is the starting 100
                          // plus the 5 added before.
                          s.sellItem(4);
                      },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.game.money, 105);
                          EXPECT_EQ(s.inventory.at(4).cnt, 0);
                      }},
        OperationCase{"unknownIdsChangeNothing",
                      [](SaveStore& s) {
                          // Sets a quest first, so that a save refused after the restart would
                          // show as quest -1. The ids that follow lie outside the ranges in use, 1
                          // to 6 for cars and 1 to 12 for items.
                          s.setQuest(2);
                          s.unlockCar(7);
                          s.addItem(13);
                          s.removeItem(0);
                          s.sellItem(99);
                      },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.cars.size(), 6u);
                          EXPECT_EQ(s.inventory.size(), 12u);
                          EXPECT_EQ(s.game.money, 100);
                          EXPECT_EQ(s.game.quest, 2);
                      }},
        OperationCase{"resetGame",
                      [](SaveStore& s) {
                          // Fills the save with progress and settings, so the checks can tell what
                          // a reset clears from what it keeps.
                          playSomeGame(s);
                          s.resetGame();
                      },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.game.lng, "rus");
                          EXPECT_DOUBLE_EQ(s.game.sound, 0.4);
                          EXPECT_EQ(s.game.quest, -1);
                          EXPECT_EQ(s.game.money, 100);
                          EXPECT_EQ(s.game.currentcar, 1);
                          EXPECT_EQ(s.game.unlockrace, 1);
                          EXPECT_EQ(s.game.dialog, "idx1");
                          EXPECT_FALSE(s.availableCar());
                          EXPECT_EQ(s.inventory.at(3).cnt, 0);
                          EXPECT_DOUBLE_EQ(s.cars.at(2).price, 8000);
                      }}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

// Puts marker values into the file behind the store's back; any write of the row would replace
// them. The mirror still holds race 5 while the file says 8.
TEST_F(SaveStoreTest, UnlockingALowerRaceWritesNothing) {
    auto store = open();
    store->unlockRace(5);
    sql("UPDATE gamedata SET hash = 'untouched', unlockrace = 8");
    store->unlockRace(3);
    EXPECT_EQ(sql("SELECT hash || ':' || unlockrace FROM gamedata"), "untouched:8");
    // Equal counts as not higher, so this writes nothing either.
    store->unlockRace(5);
    EXPECT_EQ(sql("SELECT hash || ':' || unlockrace FROM gamedata"), "untouched:8");
    // The comparison is made with the mirror's 5, not the file's 8, so 6 is an advance and
    // overwrites the 8.
    store->unlockRace(6);
    EXPECT_EQ(sql("SELECT unlockrace FROM gamedata"), "6");
    EXPECT_EQ(sql("SELECT hash FROM gamedata"), store->saveHash());
}

// The hash field of the mirror is the one last loaded. Operations update the hash in the file but
// not this copy, so code that needs the current value has to use saveHash() or get().
TEST_F(SaveStoreTest, StoredHashInMemoryIsRefreshedOnlyByReloading) {
    auto store = open();
    const std::string before = store->game.hash;
    store->setQuest(1);
    EXPECT_EQ(store->game.hash, before);
    EXPECT_NE(sql("SELECT hash FROM gamedata"), before);
    EXPECT_EQ(store->get().hash, sql("SELECT hash FROM gamedata"));
}

// get() returns a fresh record read from the row; the caller must not expect the mirror to follow.
TEST_F(SaveStoreTest, GetReadsTheRowFromTheFile) {
    auto store = open();
    sql("UPDATE gamedata SET money = 4321, lng = 'rus'");
    const GameRecord row = store->get();
    EXPECT_EQ(row.money, 4321);
    EXPECT_EQ(row.lng, "rus");
    EXPECT_EQ(row.player_name, "Anna");
    EXPECT_EQ(store->game.money, 100) << "get() leaves the mirror alone";
}

// Each call refreshes its own part: after getCars() the new price is seen, while the item count
// stays at 0 until getItems() runs.
TEST_F(SaveStoreTest, GetCarsAndGetItemsReloadTheMirror) {
    auto store = open();
    sql("UPDATE cars SET price = 7000 WHERE id = 2");
    sql("UPDATE inventar SET cnt = 4 WHERE id = 5");
    EXPECT_DOUBLE_EQ(store->cars.at(2).price, 8000);
    store->getCars();
    EXPECT_DOUBLE_EQ(store->cars.at(2).price, 7000);
    EXPECT_EQ(store->inventory.at(5).cnt, 0);
    store->getItems();
    EXPECT_EQ(store->inventory.at(5).cnt, 4);
}

// After keepInMemory() the store goes on working, with its writes and reads going to a copy, and
// data.db keeps the state it had at that moment.
TEST_F(SaveStoreTest, AStoreKeptInMemoryNeverWritesTheFile) {
    auto store = open();
    store->addItem(6);
    // A fingerprint of the item counts and of the hash, money and dialog in the file, compared
    // again after the changes below.
    const std::string before =
        sql("SELECT group_concat(id || ':' || cnt) FROM inventar") + "|" + sql("SELECT hash || money || dialog FROM gamedata");
    store->keepInMemory();
    EXPECT_TRUE(store->inMemoryOnly());
    EXPECT_EQ(store->inventory.at(6).cnt, 1) << "the mirror goes on where the file was";
    // Item 6 goes from 1 to 3 and then to 2 by the removal, which tells the copy apart from the
    // file, where it stays at 1.
    store->setItemCount(6, 3);
    store->setItemCount(5, 1);
    store->removeItem(6);
    store->changeMoney(50);
    store->setDialogIdx("idx_10");
    store->unlockRace(3);
    EXPECT_EQ(store->inventory.at(6).cnt, 2);
    EXPECT_EQ(store->inventory.at(5).cnt, 1);
    // Reads go to the copy: it holds what the run changed.
    store->getItems();
    EXPECT_EQ(store->inventory.at(6).cnt, 2);
    EXPECT_EQ(store->get().dialog, "idx_10");
    EXPECT_EQ(sql("SELECT group_concat(id || ':' || cnt) FROM inventar") + "|" + sql("SELECT hash || money || dialog FROM gamedata"),
              before);
    auto again = reopen(store);
    EXPECT_EQ(again->inventory.at(6).cnt, 1) << "the next run finds the save as it was, its hash intact";
    EXPECT_EQ(again->game.dialog, "idx1");
}

// Spending exactly what is there leaves 0, and the message must still contain that digit.
TEST_F(SaveStoreTest, ChangeMoneyCoversTheNewAmountInTheHash) {
    auto store = open();
    store->changeMoney(-100);
    EXPECT_EQ(store->game.money, 0);
    // The fields stand next to each other without a separator: dialog idx1, quest -1 and money 0
    // read as idx1-10.
    EXPECT_NE(saveHashMessage(store->game, store->cars, store->inventory).find("idx1-10"), std::string::npos);
    EXPECT_EQ(sql("SELECT money FROM gamedata"), "0");
    EXPECT_EQ(sql("SELECT hash FROM gamedata"), store->saveHash());
}

// ---- damaged or unusable files ----------------------------------------------------------

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // Replaces whatever the file held. The check below can return early only because this function
    // returns void; it does not stop the test that called it.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string readFile(const std::filesystem::path& path) {
    std::string bytes;
    // A file that cannot be opened yields an empty string, just like an empty file, so callers
    // that care check separately that it exists.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// One way to spoil a save. The function gets the path of a complete save that is closed at that
// time.
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> damage;
};

class DamagedFileTest : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// A file that SQLite or the store cannot use is renamed, not deleted, and a new save takes its
// place. This differs from a refused hash, which keeps the file and resets the game inside it.
TEST_P(DamagedFileTest, IsMovedAsideAndANewSaveStarts) {
    {
        auto store = open();
        playSomeGame(*store);
    }
    GetParam().damage(file());
    // Read before the next start, because opening the store moves the file away.
    const std::string damagedBytes = readFile(file());

    ::testing::internal::CaptureStderr();
    auto store = open();
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(store->fileState(), SaveFileState::Replaced);
    const auto moved = dir.path() / "data.db.damaged-1";
    ASSERT_TRUE(std::filesystem::exists(moved));
    EXPECT_EQ(readFile(moved), damagedBytes) << "the damaged file is kept as it was";
    EXPECT_NE(log.find("damaged"), std::string::npos) << log;
    EXPECT_NE(log.find(moved.string()), std::string::npos) << log;
    // One newline means the whole report is a single line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    // A replaced file counts as a first launch, so start is -1 and not the 1 that follows a
    // refused hash.
    EXPECT_EQ(store->game.start, -1);
    EXPECT_EQ(store->game.money, 100);
    EXPECT_EQ(store->cars.size(), 6u);
    EXPECT_EQ(sql("SELECT count(*) FROM inventar"), "12");
    // Shows that the new file is really in use: 100 + 5 = 105 has to survive a restart, which then
    // finds an ordinary save.
    store->changeMoney(5);
    store = reopen(store);
    EXPECT_EQ(store->fileState(), SaveFileState::Loaded);
    EXPECT_EQ(store->game.money, 105);
}

INSTANTIATE_TEST_SUITE_P(SaveFile, DamagedFileTest,
                         ::testing::Values(DamageCase{"NotADatabase",
                                                      [](const std::filesystem::path& f) {
                                                          writeFile(f, std::string(5000, 'x') + "not a save file");
                                                      }},
                                           DamageCase{"BrokenHeader",
                                                      [](const std::filesystem::path& f) {
                                                          std::string bytes = readFile(f);
                                                          // The first 100 bytes of an SQLite file are its
                                                          // header.
                                                          for (std::size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = '\x5a';
                                                          writeFile(f, bytes);
                                                      }},
                                           DamageCase{"BrokenPages",
                                                      [](const std::filesystem::path& f) {
                                                          std::string bytes = readFile(f);
                       // Past the header page: the pages of the tables.
                                                          for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x7f';
                                                          writeFile(f, bytes);
                                                      }},
                                           DamageCase{"ForeignLayout",
                                                      [](const std::filesystem::path& f) {
                                                          // The old save has to go first, or the CREATE TABLE
                                                          // would meet the existing gamedata. The result is a
                                                          // sound database whose table lacks the columns the
                                                          // store needs, and it is treated as damaged too.
                                                          std::filesystem::remove(f);
                                                          sqlOnFile(f, "CREATE TABLE gamedata (id INTEGER PRIMARY KEY, score INTEGER)");
                                                      }}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The number in the name goes up until it is free, so with damaged-1 taken the new one becomes
// damaged-2.
TEST_F(SaveStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
    writeFile(dir.path() / "data.db.damaged-1", "first");
    writeFile(file(), std::string(4096, '#'));
    // SQLite looks for a rollback journal under the database name with -journal added, so one left
    // behind could be taken for the journal of the new save.
    writeFile(dir.path() / "data.db-journal", "stale journal");
    ::testing::internal::CaptureStderr();
    auto store = open();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->fileState(), SaveFileState::Replaced);
    EXPECT_EQ(readFile(dir.path() / "data.db.damaged-1"), "first");
    EXPECT_EQ(readFile(dir.path() / "data.db.damaged-2"), std::string(4096, '#'));
    // SQLite itself discards a journal it cannot use; one that is left goes with its file,
    // never beside the new save.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data.db-journal"));
}

TEST_F(SaveStoreTest, AFileThatCannotBeOpenedLeavesItAloneAndPlaysFromMemory) {
    // A directory in the file's place cannot be opened as a database. Unlike a damaged file it is
    // not renamed, and the store reports Unavailable instead of Replaced.
    std::filesystem::create_directory(file());  // something that is no database file at all
    ::testing::internal::CaptureStderr();
    auto store = open();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->fileState(), SaveFileState::Unavailable);
    EXPECT_TRUE(std::filesystem::is_directory(file()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data.db.damaged-1"));
    EXPECT_NE(log.find("not saved"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    // The run goes on with a working store.
    EXPECT_EQ(store->game.start, -1);
    store->resetGame();
    store->changeMoney(20);
    store->addItem(1);
    store->sellItem(1);
    // 100 after the reset, 20 added and one item 1 sold at 25 make 145.
    EXPECT_EQ(store->game.money, 145);
    // get() still has a row to read, and its hash is kept up to date as it would be in a file.
    EXPECT_EQ(store->get().money, 145);
    EXPECT_EQ(store->get().hash, store->saveHash());
}

}  // namespace
}  // namespace tarvik
