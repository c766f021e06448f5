// The save file in trouble: held locked by another program, read-only, on a full disk,
// shared by two copies of the game, or carrying values the game must not use as they are.
// None of these may reset, drop or half-write the save.
#include "store/save_store.h"

#include "store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <functional>
#include <memory>

namespace tarvik {
namespace {

using test::sqlOnFile;

// Tests here work in a directory of their own and open stores on it one after another. A value
// found by a later store must therefore have come through data.db, not from the memory of an
// earlier one.
class SaveTroubleTest : public ::testing::Test {
protected:
    // Returned as a pointer so that a test can close the store with `store.reset()` before it
    // opens the next. A store opened while another still lives comes up as InUse and does not
    // save.
    std::unique_ptr<SaveStore> open() {
        auto store = std::make_unique<SaveStore>(dir.path(), "Kim");
        store->init();
        return store;
    }
    /// A game in progress, closed: money 600, quest 2, the motorbike.
    void saveAGame() {
        // A new game starts with 100, so the 500 added below makes the 600 that the tests look
        // for. The store closes at the end of this method, which leaves the file free for the next
        // one.
        auto store = open();
        store->resetGame();
        store->changeMoney(500);
        store->setQuest(2);
        // Car 4 is locked in a new game, so finding it unlocked later proves that the save was
        // kept and not reset.
        store->unlockCar(4);
    }
    std::filesystem::path file() const { return dir.path() / "data.db"; }
    std::string sql(const std::string& statement) const { return sqlOnFile(file(), statement); }

    test::TempDir dir;
};

/// Holds a write lock on the file, as another program writing to it would.
class HeldLock {
public:
    explicit HeldLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
        // statement that needs it. The file is thus locked from construction on.
        sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~HeldLock() { release(); }
    void release() {
        // A test may release the lock early and the destructor then calls this again; the null
        // pointer makes the second call do nothing.
        if (db_ != nullptr) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(SaveTroubleTest, AHeldLockIsWaitedForBrieflyThenTheGameGoesOnAndSavesLater) {
    saveAGame();
    // The store opens before the lock is taken, so that it loads the save normally and meets the
    // lock only when it writes.
    auto store = open();
    HeldLock lock(file());

    ::testing::internal::CaptureStderr();
    const auto began = std::chrono::steady_clock::now();
    store->changeMoney(50);
    for (int i = 0; i < 5; ++i) store->addItem(3);
    store->setDialogIdx("idx30");
    const auto waited = std::chrono::steady_clock::now() - began;
    const std::string log = ::testing::internal::GetCapturedStderr();

    // The first change waits for the lock a fifth of a second; the later ones do not wait.
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    EXPECT_TRUE(store->hasUnsavedChanges());
    // Seven changes fail to reach the file but only one line is logged: the trouble is reported
    // when it begins, not once per change.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("cannot be written"), std::string::npos) << log;
    // Taking the notice also clears it, so the second call finds an empty text.
    EXPECT_FALSE(store->takeNotice().empty()) << "the player is told";
    EXPECT_TRUE(store->takeNotice().empty()) << "once";
    // The saved 600 plus 50 gives 650, and five additions give five of item 3: changes pile up in
    // memory while the file still holds the old values.
    EXPECT_EQ(store->game.money, 650);
    EXPECT_EQ(store->inventory.at(3).cnt, 5);
    EXPECT_EQ(store->get().money, 650) << "the game reads what it has, not the old file";

    lock.release();
    store->retryPendingWrite();
    EXPECT_FALSE(store->hasUnsavedChanges());
    // The first store must be gone before the next opens, or the next would be a second copy. From
    // here on the values can only come from the file.
    store.reset();
    auto next = open();
    EXPECT_EQ(next->game.money, 650);
    // The quest and the car were saved before the lock; the late write must keep them beside the
    // values it catches up on.
    EXPECT_EQ(next->game.quest, 2);
    EXPECT_EQ(next->game.dialog, "idx30");
    EXPECT_EQ(next->inventory.at(3).cnt, 5);
    EXPECT_EQ(next->cars.at(4).unlock, 1);
}

TEST_F(SaveTroubleTest, TheNextChangeAfterALockWritesEverythingThatWasMissed) {
    saveAGame();
    auto store = open();
    {
        // The inner block ends the lock before the next change is made, while the store itself
        // stays open with two unsaved changes.
        HeldLock lock(file());
        ::testing::internal::CaptureStderr();
        store->setQuest(3);
        store->unlockRace(4);
        ::testing::internal::GetCapturedStderr();
    }
    store->setMusic(0.3);  // no retry asked: the next change takes the missed ones along
    EXPECT_FALSE(store->hasUnsavedChanges());
    store.reset();
    auto next = open();
    EXPECT_EQ(next->game.quest, 3);
    EXPECT_EQ(next->game.unlockrace, 4);
    EXPECT_DOUBLE_EQ(next->game.music, 0.3);
    EXPECT_EQ(next->game.money, 600);
}

TEST_F(SaveTroubleTest, ANewGameOnALockedFileHoldsInMemoryAndIsSavedLater) {
    saveAGame();
    auto store = open();
    {
        HeldLock lock(file());
        ::testing::internal::CaptureStderr();
        // The reset takes effect in memory even though the file still holds the old game with 600
        // and an unlocked car.
        store->resetGame();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(store->game.money, 100);
        EXPECT_EQ(store->cars.at(4).unlock, 0);
    }
    // The retry has to write the whole new game, cars included. If only the money went out, car 4
    // would come back unlocked on the next start.
    store->retryPendingWrite();
    store.reset();
    auto next = open();
    EXPECT_EQ(next->game.money, 100);
    EXPECT_EQ(next->cars.at(4).unlock, 0);
    EXPECT_EQ(next->game.start, 1);
}

// ---- read-only file, read-only folder, full disk: in a child process ----------------------

/// Runs `body` in a child; with `obeyFileModes`, a child of root gives up its rights first,
/// so that file modes hold for it. Returns the child's exit code (100 + a failed check).
int inChild(const std::function<int()>& body, bool obeyFileModes = true) {
    // Dropped user rights and a lowered file size limit cannot disturb the other tests, since they
    // end with the child. The child leaves through `_exit`, which skips the exit handlers and
    // stream buffers it copied from the parent. A failed expectation in the child would not reach
    // the parent, hence the exit codes.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group is given up before the user: once the process is no longer root it may not
        // change its group. If either call fails the child ends with 99 instead of running the
        // body with root's rights.
        if (obeyFileModes && ::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(99);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that was killed by a signal has no exit code and is reported as 98, apart from 99
    // for the rights and 101 upwards for the checks.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// The modes are set back once the child has ended, so that the parent can open the save normally
// and the directory can be removed.
TEST_F(SaveTroubleTest, AReadOnlyFileInAReadOnlyFolderIsPlayedFromAndLeftIntact) {
    saveAGame();
    ::chmod(file().c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
    const int code = inChild([&] {
        // The store is local to the body, so it is destroyed before the child exits and whatever
        // it does on closing is part of the test.
        SaveStore store(dir.path(), "Kim");
        store.init();
        if (store.fileState() != SaveFileState::Loaded) return 101;
        if (store.game.money != 600 || store.game.quest != 2) return 102;  // loaded, not reset
        // In memory the money becomes 601, while the parent must later still read 600 from the
        // file.
        store.changeMoney(1);
        store.setQuest(3);
        if (!store.hasUnsavedChanges()) return 103;
        if (store.takeNotice().empty()) return 104;
        if (store.game.money != 601 || store.game.quest != 3) return 105;
        return 0;
    });
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(file().c_str(), 0644);
    EXPECT_EQ(code, 0);
    auto store = open();
    EXPECT_EQ(store->game.money, 600) << "the file kept its valid save";
    EXPECT_EQ(store->game.quest, 2);
    EXPECT_EQ(store->cars.at(4).unlock, 1);
}

TEST_F(SaveTroubleTest, AReadOnlyFolderWithoutASaveIsPlayedInMemory) {
    ::chmod(dir.path().c_str(), 0555);
    const int code = inChild([&] {
        SaveStore store(dir.path(), "Kim");
        store.init();
        // With no file to load and no way to create one, the store reports Unavailable and must
        // still work: a new game's 100 plus 7 gives 107, from the field and from `get()` alike.
        if (store.fileState() != SaveFileState::Unavailable) return 101;
        if (store.takeNotice().empty()) return 102;
        store.resetGame();
        store.changeMoney(7);
        if (store.game.money != 107 || store.get().money != 107) return 103;
        return 0;
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SaveTroubleTest, AFullDiskKeepsTheOldSaveAndTheNextWriteCatchesUp) {
    saveAGame();
    // The child keeps its rights here, as the last argument says: this test depends on a size
    // limit, which holds for root too, and not on file modes.
    const int code = inChild([&] {
        SaveStore store(dir.path(), "Kim");
        store.init();
        if (store.game.money != 600) return 101;
        // No file may grow past 512 bytes now: the journal of the next change cannot be written.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard one stays as it was, so the child may raise the
        // limit again later without special rights. With SIGXFSZ ignored, a write past the limit
        // returns an error instead of ending the process.
        const rlimit full{512, limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
        // The item and its price form one change: 600 less 500 leaves 100, with one item 5. Both
        // halves must show in memory although the write fails, and both must reach the file with
        // the retry.
        store.changeTogether([&] {
            store.addItem(5);
            store.changeMoney(-500);
        });
        if (!store.hasUnsavedChanges() || store.takeNotice().empty()) return 102;
        if (store.game.money != 100 || store.inventory.at(5).cnt != 1) return 103;
        ::setrlimit(RLIMIT_FSIZE, &limit);  // space again
        store.retryPendingWrite();
        if (store.hasUnsavedChanges()) return 104;
        return 0;
    }, false);
    EXPECT_EQ(code, 0);
    auto store = open();
    EXPECT_EQ(store->fileState(), SaveFileState::Loaded);
    EXPECT_EQ(store->game.money, 100);
    EXPECT_EQ(store->inventory.at(5).cnt, 1);
    EXPECT_EQ(store->game.quest, 2);
}

// ---- two copies of the game -----------------------------------------------------------

TEST_F(SaveTroubleTest, ASecondCopyOfTheGamePlaysWithoutSavingOverTheFirst) {
    saveAGame();
    auto first = open();
    ::testing::internal::CaptureStderr();
    // Opened while the first store is still alive, which is what makes it the second copy.
    auto second = open();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(second->fileState(), SaveFileState::InUse);
    EXPECT_NE(log.find("in use"), std::string::npos) << log;
    EXPECT_FALSE(second->takeNotice().empty());
    EXPECT_EQ(second->game.money, 600) << "the second copy shows the save as it is";

    // The two copies change the game in turn. Only the first may leave a trace: 600 plus its 1
    // gives 601, with quest 3, and neither the 9000 nor the reset shows up.
    first->setQuest(3);
    second->changeMoney(9000);
    second->resetGame();
    first->changeMoney(1);
    // The second copy closes while the first still has the file, so its unsaved changes must not
    // slip in on the way out.
    second.reset();
    first.reset();

    auto next = open();
    EXPECT_EQ(next->fileState(), SaveFileState::Loaded);
    EXPECT_EQ(next->game.quest, 3);
    EXPECT_EQ(next->game.money, 601);
    EXPECT_EQ(next->cars.at(4).unlock, 1);
}

// ---- values from the file ---------------------------------------------------------------

struct HostileValue {
    // Also used as the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    const char* statement;  // run on the file between two runs
    std::function<void(const SaveStore&)> check;
};

class HostileValueTest : public SaveTroubleTest, public ::testing::WithParamInterface<HostileValue> {};

TEST_P(HostileValueTest, IsCheckedBeforeUse) {
    saveAGame();
    // Runs on a closed save and goes past the store, so none of the store's own checks on setting
    // a value apply; loading is the only place left to catch it.
    sql(GetParam().statement);
    auto store = open();
    GetParam().check(*store);
    EXPECT_EQ(store->game.money, 600) << "a value outside the save hash resets nothing";
}

// SQLite stores text or NULL in a numeric column without complaint, so types are tested as well as
// ranges. The race number 4000000000 does not fit a 32-bit int: cut down first, it would become
// -294967296 and end at 1, so the limit of 10 must be applied to the wide value.
INSTANTIATE_TEST_SUITE_P(FromTheFile, HostileValueTest,
                         ::testing::Values(HostileValue{"LanguageThatLeavesTheMediaFolder", "UPDATE gamedata SET lng = '../../x'",
                                                        [](const SaveStore& s) { EXPECT_EQ(s.game.lng, "eng"); }},
                                           HostileValue{"UnknownLanguage", "UPDATE gamedata SET lng = 'deu'",
                                                        [](const SaveStore& s) { EXPECT_EQ(s.game.lng, "eng"); }},
                                           HostileValue{"RussianStays", "UPDATE gamedata SET lng = 'rus'",
                                                        [](const SaveStore& s) { EXPECT_EQ(s.game.lng, "rus"); }},
                                           HostileValue{"VolumesOutOfRange", "UPDATE gamedata SET sound = 1e308, music = -4",
                                                        [](const SaveStore& s) {
                                                            EXPECT_EQ(s.game.sound, 1);
                                                            EXPECT_EQ(s.game.music, 0);
                                                        }},
                                           HostileValue{"VolumeAsText", "UPDATE gamedata SET sound = 'loud', music = NULL",
                                                        [](const SaveStore& s) {
                                                            // What text turns into is left open, as long as it
                                                            // lies between 0 and 1. NULL has to give the default
                                                            // of 0.5.
                                                            EXPECT_GE(s.game.sound, 0);
                                                            EXPECT_LE(s.game.sound, 1);
                                                            EXPECT_EQ(s.game.music, 0.5);
                                                        }},
                                           HostileValue{"RaceAboveTen", "UPDATE gamedata SET unlockrace = 4000000000",
                                                        [](const SaveStore& s) { EXPECT_EQ(s.game.unlockrace, 10); }},
                                           HostileValue{"RaceBelowOne", "UPDATE gamedata SET unlockrace = -3",
                                                        [](const SaveStore& s) { EXPECT_EQ(s.game.unlockrace, 1); }}),
                         [](const ::testing::TestParamInfo<HostileValue>& info) { return std::string(info.param.name); });

TEST_F(SaveTroubleTest, SettingAnUnknownLanguageIsRefused) {
    auto store = open();
    store->setLang("rus");
    store->setLang("../../etc");
    store->setLang("");
    EXPECT_EQ(store->game.lng, "rus");
    // Read through a separate connection while the store is still open, so this is the value in
    // the file and not the one in memory.
    EXPECT_EQ(sql("SELECT lng FROM gamedata"), "rus");
}

TEST_F(SaveTroubleTest, MoneyAndCountsAtTheIntegerLimitsHoldThere) {
    auto store = open();
    store->resetGame();
    // A save near the limits, with a valid hash, as a long game (or an edited file) holds.
    store->game.money = INT_MAX - 10;
    store->inventory.at(3).cnt = INT_MAX;
    store->inventory.at(4).cnt = INT_MIN;

    // INT_MAX - 10 plus 500 would pass the limit by 490, so the sum stops at INT_MAX instead of
    // wrapping to a negative amount.
    store->changeMoney(500);
    EXPECT_EQ(store->game.money, INT_MAX);
    store->addItem(3);
    EXPECT_EQ(store->inventory.at(3).cnt, INT_MAX);
    store->removeItem(4);
    EXPECT_EQ(store->inventory.at(4).cnt, INT_MIN);
    // Three steps are needed to get past the lower limit: the first leads from INT_MAX to 0, the
    // second to INT_MIN + 1, and the third would go beyond and stops at INT_MIN.
    store->changeMoney(-INT_MAX);
    store->changeMoney(-INT_MAX);
    store->changeMoney(-INT_MAX);
    EXPECT_EQ(store->game.money, INT_MIN);
    store->sellItem(3);  // INT_MAX items at 100 coupons: the credit holds at INT_MAX
    // INT_MIN plus a credit of INT_MAX is -1. A credit that wrapped around would give some other
    // number.
    EXPECT_EQ(store->game.money, -1);
    EXPECT_EQ(store->inventory.at(3).cnt, 0);
    store.reset();
    auto next = open();
    EXPECT_EQ(next->game.money, -1) << "saved with a matching hash, not reset";
    EXPECT_EQ(next->inventory.at(4).cnt, INT_MIN);
}

}  // namespace
}  // namespace tarvik
