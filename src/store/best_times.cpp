/*
 * Keeps one row per race and vehicle in SQLite, read by best() and replaced by recordWin() when a
 * win is faster. The constructor has to get the table in place first: while `ready_` is false,
 * best() finds nothing and recordWin() writes nothing.
 */
#include "store/best_times.h"

#include <cstdio>

#include "store/sqlite_db.h"

namespace tarvik {

BestTimes::BestTimes(sqlite::Database& db) : db_(db) {
    if (!db_.isOpen()) return;
    try {
        db_.exec(
            "CREATE TABLE IF NOT EXISTS besttimes (race INTEGER NOT NULL, car INTEGER NOT NULL, "
            "ms INTEGER NOT NULL, PRIMARY KEY (race, car))");
        ready_ = true;
    } catch (const sqlite::Error& e) {
        std::fprintf(stderr, "tarvik: best times are not kept (%s)\n", e.what());
    }
}

std::optional<long long> BestTimes::best(int race, int car) const {
    if (!ready_) return std::nullopt;
    try {
        auto q = db_.prepare("SELECT ms FROM besttimes WHERE race = ?1 AND car = ?2");
        q.bind(1, race).bind(2, car);
        if (q.step() && !q.isNull(0) && q.integer(0) > 0) return q.integer(0);
    } catch (const sqlite::Error&) {
    }
    return std::nullopt;
}

bool BestTimes::recordWin(int race, int car, long long ms) {
    if (ms <= 0) return false;
    const auto old = best(race, car);
    // An equal time is no record: with 61250 stored, 61250 returns false and 61249 goes on to be
    // written.
    if (old && *old <= ms) return false;
    if (!ready_) return true;  // still the best of this run, though it is not kept
    try {
        auto q = db_.prepare("INSERT OR REPLACE INTO besttimes (race, car, ms) VALUES (?1, ?2, ?3)");
        // The column's INTEGER affinity stores a whole number bound as a double as an integer.
        q.bind(1, race).bind(2, car).bind(3, static_cast<double>(ms));
        q.run();
    } catch (const sqlite::Error& e) {
        std::fprintf(stderr, "tarvik: the best time could not be kept (%s)\n", e.what());
    }
    return true;
}

} // namespace tarvik
