// The gas mask and filter rules shared by the gas clocks: the allowance from what is
// held, the time-out that a filter renews while at least two are left afterwards, and
// the filter a gassed place wears when it is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "store/save_store.h"
#include "tracks/hazards/gas_filters.h"

namespace tarvik {
namespace {

struct Held {
    int mask, filters, special;
};

struct StoreOf {
    std::filesystem::path dir;
    std::unique_ptr<SaveStore> store;
    explicit StoreOf(Held h) {
        dir = std::filesystem::temp_directory_path() / ("tarvik-gas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        store = std::make_unique<SaveStore>(dir);
        store->init();
        store->setItemCount(idOf(Item::GasMask), h.mask);
        store->setItemCount(idOf(Item::Filter), h.filters);
        store->setItemCount(idOf(Item::SpecialFilter), h.special);
    }
    ~StoreOf() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
    int filters() const { return store->inventory.at(idOf(Item::Filter)).cnt; }
};

TEST(GasAllowance, FirstMatchOfWhatIsHeld) {
    struct Case {
        Held held;
        GasAllowance race2, quest4;
    } cases[] = {
        {{0, 0, 0}, {0, 15}, {0, 10}}, {{1, 0, 0}, {0, 20}, {0, 20}}, {{1, 1, 0}, {0, 50}, {0, 50}},
        {{1, 3, 0}, {0, 50}, {0, 50}}, {{1, 0, 1}, {10, 0}, {10, 0}}, {{1, 2, 1}, {10, 0}, {10, 0}},   // the special filter comes first
        {{0, 3, 0}, {0, 15}, {0, 10}},   // filters without a mask give nothing
        {{0, 0, 1}, {0, 15}, {0, 10}}, {{2, 0, 0}, {0, 20}, {0, 20}},   // counts, not flags
    };
    for (const auto& c : cases) {
        StoreOf s(c.held);
        SCOPED_TRACE(::testing::Message() << "mask " << c.held.mask << " filters " << c.held.filters << " special " << c.held.special);
        EXPECT_EQ(gasAllowance(s.store->inventory, 15), c.race2);
        EXPECT_EQ(gasAllowance(s.store->inventory, 10), c.quest4);
    }
}

TEST(GasFilters, ATimeOutUsesAFilterAndRenewsWhileTwoAreLeft) {
    struct Case {
        Held held;
        bool renewed;
        int filtersAfter;
    } cases[] = {
        {{1, 3, 0}, true, 2},  {{1, 2, 0}, false, 1},  // one left after the removal: the gas wins
        {{1, 1, 0}, false, 0}, {{1, 0, 0}, false, 0}, {{0, 4, 0}, true, 3},   // without a mask the filters still renew
        {{1, 3, 1}, false, 3},  // the special filter: nothing is used, nothing renews
    };
    for (const auto& c : cases) {
        StoreOf s(c.held);
        SCOPED_TRACE(::testing::Message() << "filters " << c.held.filters << " special " << c.held.special);
        EXPECT_EQ(renewWithFilter(*s.store), c.renewed);
        EXPECT_EQ(s.filters(), c.filtersAfter);
    }
}

TEST(GasFilters, LeavingWearsOneFilterUnlessTheLastingOneIsHeld) {
    struct Case {
        Held held;
        bool wear;
        int filtersAfter;
    } cases[] = {
        {{1, 3, 0}, true, 2},
        {{0, 1, 0}, true, 0},
        {{1, 0, 0}, false, 0},
        {{1, 2, 1}, false, 2},
    };
    for (const auto& c : cases) {
        StoreOf s(c.held);
        EXPECT_EQ(filtersWear(*s.store), c.wear);
        useFilter(*s.store);
        EXPECT_EQ(s.filters(), c.filtersAfter);
    }
}

} // namespace
} // namespace tarvik
