// A player's progress survives the game being killed at any instant. A child process plays
// a scripted walk (new game, a reward, buying, selling, winning races) and kills itself with
// SIGKILL right after its N-th write to the disk, for every N the walk makes. The next start
// must find a valid save (no reset) that holds every change the child had finished, and at
// most the one it was making.
#include "store/save_store.h"

#include "store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tarvik {
namespace {

// ---- a VFS that counts the changes reaching the disk -----------------------------------
// Every write, truncation, sync and file deletion of SQLite goes through it; after the
// chosen one the process kills itself, as a power cut or a killed app would stop it.

long gWrites = 0;
long gKillAfter = -1;  // -1: never
sqlite3_vfs* gReal = nullptr;

void counted() {
    ++gWrites;
    if (gWrites == gKillAfter) {
        ::kill(::getpid(), SIGKILL);
    }
}

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int shimClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int shimRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int shimWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    const int rc = real(f)->pMethods->xWrite(real(f), b, n, o);
    counted();
    return rc;
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = real(f)->pMethods->xTruncate(real(f), size);
    counted();
    return rc;
}
int shimSync(sqlite3_file* f, int flags) {
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    counted();
    return rc;
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int shimLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int shimUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int shimCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int shimFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

// Version 1 methods only: no shared memory, so SQLite keeps its rollback journal.
const sqlite3_io_methods kShimMethods = {
    1,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int rc = gReal->xOpen(gReal, name, shim->real, flags, outFlags);
    shim->base.pMethods = shim->real->pMethods != nullptr ? &kShimMethods : nullptr;
    return rc;
}
int shimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = gReal->xDelete(gReal, name, syncDir);
    counted();
    return rc;
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int shimFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gReal->xFullPathname(gReal, name, n, out); }
int shimRandomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int shimSleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int shimCurrentTime(sqlite3_vfs*, double* t) { return gReal->xCurrentTime(gReal, t); }

void installCountingVfs() {
    static sqlite3_vfs shim;
    gReal = sqlite3_vfs_find(nullptr);
    shim = sqlite3_vfs{};
    shim.iVersion = 1;
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + gReal->szOsFile;
    shim.mxPathname = gReal->mxPathname;
    shim.zName = "tarvik-counting";
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    shim.xAccess = shimAccess;
    shim.xFullPathname = shimFullPathname;
    shim.xRandomness = shimRandomness;
    shim.xSleep = shimSleep;
    shim.xCurrentTime = shimCurrentTime;
    sqlite3_vfs_register(&shim, 1);
}

// ---- the walk ---------------------------------------------------------------------------

struct Step {
    const char* name;
    std::function<void(SaveStore&)> run;
};

// What the game does to the save in a short evening of play, through the store's own
// operations, with purchases made as the story makes them.
const std::vector<Step>& walk() {
    static const std::vector<Step> steps = {
        {"new game", [](SaveStore& s) { s.resetGame(); }},
        {"quest 1 starts", [](SaveStore& s) { s.setQuest(1); }},
        {"a reward", [](SaveStore& s) { s.changeMoney(6000); }},
        {"buy a flashlight",
         [](SaveStore& s) {
        s.changeTogether([&] {
            s.addItem(3);
            s.changeMoney(-100);
        });
    }},
        {"buy a second one",
         [](SaveStore& s) {
        s.changeTogether([&] {
            s.addItem(3);
            s.changeMoney(-100);
        });
    }},
        {"buy the motorbike",
         [](SaveStore& s) {
        s.changeTogether([&] {
            s.unlockCar(4);
            s.changeMoney(-1500);
        });
    }},
        {"pick it", [](SaveStore& s) { s.setCar(4); }},
        {"sell the flashlights", [](SaveStore& s) { s.sellItem(3); }},
        {"race 1 won: the story moves on", [](SaveStore& s) { s.setDialogIdx("idx20"); }},
        {"race 1 won: race 2 opens", [](SaveStore& s) { s.unlockRace(2); }},
        {"quest 2 starts", [](SaveStore& s) { s.setQuest(2); }},
        {"music down", [](SaveStore& s) { s.setMusic(0.2); }},
        {"win race 2", [](SaveStore& s) { s.unlockRace(3); }},
        {"russian", [](SaveStore& s) { s.setLang("rus"); }},
    };
    return steps;
}

/// What a save holds, compared between runs.
struct Snapshot {
    GameRecord game;
    CarRows cars;
    ItemRows inventory;
    bool operator==(const Snapshot& o) const {
        GameRecord a = game, b = o.game;
        a.hash = b.hash = "";  // the stored hash is checked by loading, not compared
        return a == b && cars == o.cars && inventory == o.inventory;
    }
};

Snapshot snapshotOf(const SaveStore& s) { return {s.game, s.cars, s.inventory}; }

std::string describe(const Snapshot& s) {
    std::string text = "money " + std::to_string(s.game.money) + " quest " + std::to_string(s.game.quest) + " car " +
                       std::to_string(s.game.currentcar) + " race " + std::to_string(s.game.unlockrace) + " dialog " + s.game.dialog +
                       " start " + std::to_string(s.game.start) + " lng " + s.game.lng;
    text += " cars";
    for (const auto& [id, car] : s.cars) text += " " + std::to_string(car.unlock);
    text += " items";
    for (const auto& [id, item] : s.inventory) text += " " + std::to_string(item.cnt);
    return text;
}

/// Runs the walk in a child on `dir`; the child reports each finished step through a pipe
/// and kills itself after write `killAfter` (-1: never). Returns the steps finished and the
/// child's write count when it ran to the end.
struct ChildResult {
    int finished = 0;  ///< steps reported done; -1 while init had not returned
    long writes = 0;   ///< only when the walk ran to the end
    bool killed = false;
};

ChildResult runChild(const std::filesystem::path& dir, long killAfter) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        installCountingVfs();
        gKillAfter = killAfter;
        {
            SaveStore store(dir, "Kim");
            store.init();
            char mark = 'i';
            (void)!::write(fds[1], &mark, 1);
            for (const Step& step : walk()) {
                step.run(store);
                mark = 's';
                (void)!::write(fds[1], &mark, 1);
            }
        }
        const long writes = gWrites;
        (void)!::write(fds[1], &writes, sizeof writes);
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildResult result;
    result.finished = -1;
    char buffer[256];
    std::string received;
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) received.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    std::size_t marks = 0;
    while (marks < received.size() && (received[marks] == 'i' || received[marks] == 's')) {
        ++marks;
    }
    result.finished = static_cast<int>(marks) - 1;
    if (!result.killed && received.size() == marks + sizeof(long)) {
        std::memcpy(&result.writes, received.data() + marks, sizeof(long));
    }
    return result;
}

TEST(KillMatrix, EveryWriteOfTheWalkLeavesAValidSaveWithEveryFinishedChange) {
    // The states after each step, from a walk that is not interrupted.
    std::vector<Snapshot> after;  // after[0]: right after init; after[k]: after step k
    {
        test::TempDir dir;
        SaveStore store(dir.path(), "Kim");
        store.init();
        after.push_back(snapshotOf(store));
        for (const Step& step : walk()) {
            step.run(store);
            after.push_back(snapshotOf(store));
        }
    }
    test::TempDir probe;
    const ChildResult full = runChild(probe.path(), -1);
    ASSERT_FALSE(full.killed);
    ASSERT_EQ(full.finished, static_cast<int>(walk().size()));
    ASSERT_GT(full.writes, 20);

    int valid = 0;
    for (long k = 1; k <= full.writes; ++k) {
        test::TempDir dir;
        const ChildResult child = runChild(dir.path(), k);
        ASSERT_TRUE(child.killed) << "kill point " << k;
        SCOPED_TRACE("killed after write " + std::to_string(k) + ", steps finished " + std::to_string(child.finished));

        ::testing::internal::CaptureStderr();
        SaveStore store(dir.path(), "Kim");
        store.init();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.fileState(), SaveFileState::Loaded) << log;
        EXPECT_EQ(log, "") << "no damage, no reset";
        EXPECT_EQ(test::sqlOnFile(dir.path() / "data.db", "SELECT hash FROM gamedata"), store.saveHash())
            << "the hash on disk covers the values on disk";

        // Killed before init had written anything: an empty start is a fresh first launch.
        const Snapshot found = snapshotOf(store);
        const int done = child.finished;
        const bool asBefore = done < 0 ? found == after[0] : found == after[done];
        const bool asAfter = done + 1 < static_cast<int>(after.size()) && found == after[done + 1];
        EXPECT_TRUE(asBefore || asAfter) << "found: " << describe(found) << "\nwanted: " << describe(after[std::max(done, 0)])
                                         << "\nor: " << describe(after[std::min<std::size_t>(done + 1, after.size() - 1)]);
        valid += (asBefore || asAfter) && store.fileState() == SaveFileState::Loaded;
    }
    std::cout << "[ kill matrix ] " << full.writes << " kill points, " << valid << " valid and complete saves\n";
}

}  // namespace
}  // namespace tarvik
