/*
 * Pins down the exact text that the save hash is computed over, and the player name taken from a
 * device name. Number formatting is tested first, because prices, counts and other numbers enter
 * the message as text. The message tests then start from a default game, cars and items, and
 * change fields to show which ones count and where they land. The name tests stand apart from
 * these.
 */
#include "store/player_name.h"
#include "store/save_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace tarvik {
namespace {

struct NumberCase {
    double value;
    const char* text;
};

class HashNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(HashNumberTest, WritesTheShortestForm) { EXPECT_EQ(hashNumber(GetParam().value), GetParam().text); }

// At most 14 significant digits are kept: 1/3 ends in 3 and 2/3 is rounded up to end in 67. Whole
// numbers are written out in full, so 1e20 has no exponent, while 1e-5 does. Negative zero must
// lose its sign, or two equal values would give different messages.
INSTANTIATE_TEST_SUITE_P(SaveHash, HashNumberTest,
                         ::testing::Values(NumberCase{8000.0, "8000"}, NumberCase{-1, "-1"}, NumberCase{100, "100"}, NumberCase{0.0, "0"},
                                           NumberCase{-0.0, "0"}, NumberCase{0.5, "0.5"}, NumberCase{1500.25, "1500.25"},
                                           NumberCase{1.0 / 3, "0.33333333333333"}, NumberCase{2.0 / 3, "0.66666666666667"},
                                           NumberCase{123456789012.5, "123456789012.5"}, NumberCase{1e20, "100000000000000000000"},
                                           NumberCase{-2500000.0, "-2500000"}, NumberCase{1e-5, "1e-05"}));

// Sets the name only; the other fields keep the defaults of GameRecord, which the expected text of
// the next tests therefore depends on.
GameRecord gameOf(const std::string& playerName) {
    GameRecord game;
    game.player_name = playerName;
    return game;
}

// Each row is id, name, price, unlock, and the map key repeats the id.
CarRows defaultCars() {
    return {{1, {1, "ZAZ", 0, 0}},     {2, {2, "UAZ", 8000, 0}},  {3, {3, "UAZ2", 1, 0}},
            {4, {4, "Jawa", 1500, 0}}, {5, {5, "AZLK", 5000, 0}}, {6, {6, "VAZ", 4500, 0}}};
}

ItemRows defaultItems() {
    const double prices[] = {25, 200, 100, 50, 500, 100, 0, 50, 300, 800, 0, 0};
    ItemRows rows;
    // Ids start at 1 and the price array at 0, hence the shift; the last field is the count.
    for (int id = 1; id <= 12; ++id) rows[id] = {id, prices[id - 1], 0};
    return rows;
}

// Nothing separates the fields. The first line reads 1, 1, -1, -1, Anna, idx1, -1, 100, and
// "22000" is item 2, price 200, count 0. A changed default or a reordered field breaks this text.
TEST(SaveHashMessage, ConcatenatesTheStoryStateInOrder) {
    EXPECT_EQ(saveHashMessage(gameOf("Anna"), defaultCars(), defaultItems()),
              "11-1-1Annaidx1-1100"
              "1ZAZ00"
              "2UAZ80000"
              "3UAZ210"
              "4Jawa15000"
              "5AZLK50000"
              "6VAZ45000"
              "1250"
              "22000"
              "31000"
              "4500"
              "55000"
              "61000"
              "700"
              "8500"
              "93000"
              "108000"
              "1100"
              "1200");
}

TEST(SaveHashMessage, PutsTheGameFieldsInTheirOrder) {
    GameRecord game;
    game.currentday = 2;
    game.currentcar = 3;
    game.start = 1;
    game.israte = 7;
    game.player_name = "N";
    game.dialog = "idx9";
    game.quest = 4;
    game.money = 55;
    CarRows cars = defaultCars();
    cars[2].unlock = 1;
    cars[2].price = 12.5;
    ItemRows inventory = defaultItems();
    inventory[11].cnt = 3;
    const std::string message = saveHashMessage(game, cars, inventory);
    // Distinct values make a swap visible: day 2, car 3, start 1, israte 7, then N, idx9, quest 4,
    // money 55, twelve characters in all.
    EXPECT_EQ(message.substr(0, 12), "2317Nidx9455");
    // Car 2 now reads 2, UAZ, 12.5, 1: price comes before unlock. Its neighbours are included to
    // show that the rows follow each other directly.
    EXPECT_NE(message.find("1ZAZ002UAZ12.513UAZ210"), std::string::npos) << message;
    // Items 10, 11 and 12 in a row: "108000", "1103" with the new count 3, and "1200".
    EXPECT_NE(message.find("10800011031200"), std::string::npos) << message;
}

// Changes to these five fields must leave the message as it was, so a new language or volume does
// not alter the hashed text.
TEST(SaveHashMessage, LeavesOutRaceLanguageVolumesAndTheStoredHash) {
    GameRecord game = gameOf("Anna");
    const std::string base = saveHashMessage(game, defaultCars(), defaultItems());
    game.unlockrace = 9;
    game.lng = "rus";
    game.sound = 0.1;
    game.music = 0;
    game.hash = "abc";
    EXPECT_EQ(saveHashMessage(game, defaultCars(), defaultItems()), base);
}

TEST(SaveHashMessage, FollowsEveryCoveredField) {
    const std::string base = saveHashMessage(gameOf("Anna"), defaultCars(), defaultItems());
    using Change = std::function<void(GameRecord&, CarRows&, ItemRows&)>;
    // Each entry alters a single field, so a failure names the one that dropped out of the
    // message. A newly covered field needs its own entry here.
    const std::pair<const char*, Change> changes[] = {
        {"currentday", [](GameRecord& g, CarRows&, ItemRows&) { g.currentday = 2; }},
        {"currentcar", [](GameRecord& g, CarRows&, ItemRows&) { g.currentcar = 3; }},
        {"start", [](GameRecord& g, CarRows&, ItemRows&) { g.start = 1; }},
        {"israte", [](GameRecord& g, CarRows&, ItemRows&) { g.israte = 1; }},
        {"player_name", [](GameRecord& g, CarRows&, ItemRows&) { g.player_name = "Ann"; }},
        {"dialog", [](GameRecord& g, CarRows&, ItemRows&) { g.dialog = "idx2"; }},
        {"quest", [](GameRecord& g, CarRows&, ItemRows&) { g.quest = 1; }},
        {"money", [](GameRecord& g, CarRows&, ItemRows&) { g.money = 101; }},
        {"car name", [](GameRecord&, CarRows& c, ItemRows&) { c[5].name = "AZLK2"; }},
        {"car price", [](GameRecord&, CarRows& c, ItemRows&) { c[6].price = 4500.5; }},
        {"car unlock", [](GameRecord&, CarRows& c, ItemRows&) { c[1].unlock = 1; }},
        {"item price", [](GameRecord&, CarRows&, ItemRows& i) { i[12].price = 3; }},
        {"item count", [](GameRecord&, CarRows&, ItemRows& i) { i[7].cnt = -1; }},
    };
    for (const auto& [name, change] : changes) {
        // Fresh copies on each pass keep one change from hiding the absence of the next.
        GameRecord game = gameOf("Anna");
        CarRows cars = defaultCars();
        ItemRows inventory = defaultItems();
        change(game, cars, inventory);
        EXPECT_NE(saveHashMessage(game, cars, inventory), base) << name;
    }
}

// Rows 7 and 13 are added to the maps yet must not reach the message, so it cannot be built by
// simply walking over whatever the maps hold.
TEST(SaveHashMessage, CoversOnlyVehiclesOneToSixAndItemsOneToTwelve) {
    CarRows cars = defaultCars();
    ItemRows inventory = defaultItems();
    const std::string base = saveHashMessage(gameOf("A"), cars, inventory);
    cars[7] = {7, "Extra", 1, 1};
    inventory[13] = {13, 5, 5};
    EXPECT_EQ(saveHashMessage(gameOf("A"), cars, inventory), base);
}

struct NameCase {
    const char* device;
    const char* player;
};

class PlayerNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTest, TrimsTheDeviceName) { EXPECT_EQ(playerNameFrom(GetParam().device), GetParam().player); }

// The bytes E2 80 99 are the UTF-8 typographic apostrophe; names with a plain ASCII one stay
// whole. The cut falls at the first match, so the doubled iPhone case gives just "Zoe". A hex
// escape takes in every hex digit after it, so a letter from a to f or a digit right behind \x99
// would need a split literal.
INSTANTIATE_TEST_SUITE_P(SaveStore, PlayerNameTest,
                         ::testing::Values(NameCase{"Anna\xE2\x80\x99s iPhone", "Anna"}, NameCase{"Anna\xE2\x80\x99s MacBook", "Anna"},
                                           NameCase{"Anna\xE2\x80\x99s Mac mini", "Anna"}, NameCase{"Bob\xE2\x80\x99s iPad", "Bob"},
                                           NameCase{"Anna's iPhone", "Anna's iPhone"}, NameCase{"Anna's MacBook", "Anna's MacBook"},
                                           NameCase{"Living room tablet", "Living room tablet"}, NameCase{"", ""},
                      // "’s i" is looked for first, wherever "’s Mac" stands.
                                           NameCase{"Jo\xE2\x80\x99s Mac\xE2\x80\x99s iPod", "Jo\xE2\x80\x99s Mac"},
                                           NameCase{"Zoe\xE2\x80\x99s iPhone\xE2\x80\x99s iPhone", "Zoe"},
                                           NameCase{"\xE2\x80\x99s iPhone", ""},
                                           NameCase{"\xD0\x90\xD0\xBD\xD1\x8F\xE2\x80\x99s iPhone", "\xD0\x90\xD0\xBD\xD1\x8F"}));

}  // namespace
}  // namespace tarvik
