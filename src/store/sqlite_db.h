#pragma once
// A thin RAII layer over the SQLite C API: one open database, prepared statements with
// bound parameters, columns read by name. Failures throw sqlite::Error with the SQLite code.
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include "engine/non_copyable.h"

namespace tarvik::sqlite {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    /// The primary SQLite result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...).
    int code() const { return code_ & 0xff; }

private:
    int code_;
};

class Statement : engine::NonCopyable {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();

    /// Parameters are numbered from 1, as in "?1".
    Statement& bind(int index, int value);
    Statement& bind(int index, double value);
    Statement& bind(int index, const std::string& value);

    /// Runs one step: true when a row is ready, false when the statement is done.
    bool step();
    /// Steps to the end, for statements that return no rows.
    void run();

    int columnCount() const;
    std::string columnName(int column) const;
    /// -1 when the result has no column of that name.
    int columnIndex(std::string_view name) const;
    bool isNull(int column) const;
    long long integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;

private:
    void check(int rc) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Database : engine::NonCopyable {
public:
    Database() = default;
    ~Database();

    /// Opens (and creates when missing) the file; ":memory:" gives a database in memory.
    void open(const std::string& path);
    /// Opens a database in memory holding a copy of the file at `path`, which is only read.
    void openCopyOf(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    /// Replaces the open database by a copy of it in memory: from now on nothing reaches
    /// the file. Throws on failure and then keeps the file open as it was.
    void moveToMemory();

    /// From now on, a statement that meets a lock held by another connection waits for
    /// it until `ms` milliseconds have passed in all (0: fails at once with SQLITE_BUSY).
    /// The budget is shared by every statement until the next call.
    void limitWait(int ms);

    Statement prepare(std::string_view sql) const;
    /// Runs a statement that takes no parameters.
    void exec(std::string_view sql) const;
    sqlite3* handle() const { return db_; }

private:
    static int onBusy(void* self, int attempt);
    sqlite3* db_ = nullptr;
    std::chrono::steady_clock::time_point waitUntil_{};
};

} // namespace tarvik::sqlite
