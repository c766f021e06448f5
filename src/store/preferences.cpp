/*
 * Stores the ghost switch as text in a key/value table of SQLite and queries it afresh at each
 * read. Without an open database, or after a failed CREATE, `ready_` stays false: ghost() then
 * answers true and setGhost() does nothing.
 */
#include "store/preferences.h"

#include <cstdio>
#include <string>

#include "store/sqlite_db.h"

namespace tarvik {

Preferences::Preferences(sqlite::Database& db) : db_(db) {
    if (!db_.isOpen()) return;
    try {
        db_.exec("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        ready_ = true;
    } catch (const sqlite::Error& e) {
        std::fprintf(stderr, "tarvik: preferences are not kept (%s)\n", e.what());
    }
}

bool Preferences::ghost() const {
    if (!ready_) return true;
    try {
        auto q = db_.prepare("SELECT value FROM preferences WHERE key = 'ghost'");
        // Only the exact text "off" switches the ghost off; other stored text counts as on.
        if (q.step() && !q.isNull(0)) return q.text(0) != "off";
    } catch (const sqlite::Error&) {
    }
    return true;
}

void Preferences::setGhost(bool on) {
    if (!ready_) return;
    try {
        auto q = db_.prepare("INSERT OR REPLACE INTO preferences (key, value) VALUES ('ghost', ?1)");
        q.bind(1, std::string(on ? "on" : "off"));
        q.run();
    } catch (const sqlite::Error& e) {
        std::fprintf(stderr, "tarvik: the ghost setting could not be kept (%s)\n", e.what());
    }
}

} // namespace tarvik
