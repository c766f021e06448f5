#pragma once
// Small helpers of the save store tests: a temporary documents directory, direct SQL on
// the save file (as an outside editor would do between runs), and an audio double.
#include "engine/audio/audio.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace tarvik::test {

/// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("tarvik-store-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Runs SQL on a database file through a connection of its own; returns the first column
/// of the first row as text ("" when there is none or it is NULL).
inline std::string sqlOnFile(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message + " in " + sql);
    }
    std::string first;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
        first = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rc != SQLITE_DONE) {
        throw std::runtime_error("step failed in " + sql);
    }
    return first;
}

class MockAudio : public engine::Audio {
public:
    MOCK_METHOD(engine::SoundPtr, loadSound, (const std::string&), (override));
    MOCK_METHOD(engine::SoundPtr, loadStream, (const std::string&), (override));
    MOCK_METHOD(int, play, (const engine::SoundPtr&, engine::PlayOptions), (override));
    MOCK_METHOD(void, stop, (int), (override));
    MOCK_METHOD(bool, isChannelPlaying, (int), (const, override));
    MOCK_METHOD(void, reserveChannels, (int), (override));
    MOCK_METHOD(void, setMasterVolume, (double), (override));
    MOCK_METHOD(double, masterVolume, (), (const, override));
    MOCK_METHOD(void, setVolume, (double, int), (override));
    MOCK_METHOD(double, volume, (int), (const, override));
    MOCK_METHOD(void, setPaused, (bool), (override));
    MOCK_METHOD(bool, paused, (), (const, override));
};

} // namespace tarvik::test
