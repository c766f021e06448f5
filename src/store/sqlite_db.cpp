/*
 * Wraps an SQLite connection and its prepared statements so that destructors release the handles
 * and failures become exceptions. A Database passes its raw handle to each Statement, which
 * compiles one SQL text, takes bound values, steps through rows and reads columns of the current
 * row. The Statement needs that handle again for error texts, so use it before the Database
 * closes.
 */
#include "store/sqlite_db.h"

#include <algorithm>
#include <thread>

namespace tarvik::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (db_ == nullptr) {
        throw Error(SQLITE_MISUSE, "database is not open");
    }
    // With no tail pointer asked for, only the first statement in sql is compiled and text after
    // it is ignored.
    check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, int value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary string may be
    // bound.
    check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    check(rc);
    return false;
}

void Statement::run() {
    while (step()) {
    }
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name != nullptr ? name : "";
}

int Statement::columnIndex(std::string_view name) const {
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i) == name) {
            return i;
        }
    }
    return -1;
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

long long Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
    // Text is fetched before its size, because sqlite3_column_text may convert the value and the
    // byte count must describe the converted form. NULL reads as an empty string; ask isNull first
    // to tell them apart.
    const auto* data = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) {
        throw Error(rc, sqlite3_errmsg(db_));
    }
}

Database::~Database() { close(); }

void Database::open(const std::string& path) {
    close();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still yield a handle, and closing it frees the message, so the text is
        // copied first.
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw Error(rc, message);
    }
    // Extended codes carry detail above the low byte, which Error::code masks off: 266 & 0xff
    // gives 10, SQLITE_IOERR.
    sqlite3_extended_result_codes(db, 1);
    db_ = db;
    // A lock held briefly by someone else is waited for, within the budget of limitWait.
    sqlite3_busy_handler(db_, &Database::onBusy, this);
    limitWait(200);
}

void Database::openCopyOf(const std::string& path) {
    open(":memory:");
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(source, 200);
        // The destination connection holds the error when the backup cannot start; -1 then copies
        // every page in one step.
        if (sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main")) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        } else {
            rc = sqlite3_errcode(db_);
        }
    }
    const std::string message = source != nullptr ? sqlite3_errmsg(source) : sqlite3_errstr(rc);
    sqlite3_close(source);
    if (rc != SQLITE_OK) {
        throw Error(rc, message);
    }
}

// Sets a deadline, not a wait per statement: after limitWait(200), a lock met at 150 ms is waited
// for about 50 ms, and one met at 300 ms fails at once.
void Database::limitWait(int ms) { waitUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); }

int Database::onBusy(void* self, int /*attempt*/) {
    const auto until = static_cast<Database*>(self)->waitUntil_;
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) {
        return 0;  // give up: the statement fails with SQLITE_BUSY
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(5)));
    return 1;
}

void Database::close() {
    if (db_ != nullptr) {
        // With statements still alive, sqlite3_close_v2 postpones the release until the last of
        // them is finalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Database::moveToMemory() {
    if (db_ == nullptr) throw Error(SQLITE_MISUSE, "database is not open");
    Database copy;
    copy.open(":memory:");
    sqlite3_backup* backup = sqlite3_backup_init(copy.db_, "main", db_, "main");
    if (backup == nullptr) throw Error(sqlite3_errcode(copy.db_), sqlite3_errmsg(copy.db_));
    sqlite3_backup_step(backup, -1);
    const int rc = sqlite3_backup_finish(backup);
    if (rc != SQLITE_OK) throw Error(rc, sqlite3_errstr(rc));
    close();
    db_ = copy.db_;
    // Ownership has moved here; otherwise the destructor of copy would close the connection now in
    // use.
    copy.db_ = nullptr;
    sqlite3_busy_handler(db_, &Database::onBusy, this);  // was bound to the copy
}

Statement Database::prepare(std::string_view sql) const { return Statement(db_, sql); }

void Database::exec(std::string_view sql) const { Statement(db_, sql).run(); }

} // namespace tarvik::sqlite
