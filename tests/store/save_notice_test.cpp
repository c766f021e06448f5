// In the running game, a save that cannot be written is told once on screen and written
// again a few seconds after the file is free.
#include "support/harness.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tarvik {
namespace {

TEST(SaveNotice, ALockedSaveIsToldOnScreenOnceAndWrittenWhenFree) {
    test::Harness h;
    h.runFrames(40);
    EXPECT_EQ(h.find("saveNotice"), nullptr);

    sqlite3* other = nullptr;
    sqlite3_open((h.documentsDir() / "data.db").c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    ::testing::internal::CaptureStderr();
    h.settings().store.changeMoney(25);  // as a purchase in a scene would
    h.runFrames(1);
    ASSERT_NE(h.find("saveNotice"), nullptr);
    h.screenshot("save_notice.png");
    h.settings().store.changeMoney(25);
    h.runMs(7000);
    EXPECT_EQ(h.find("saveNotice"), nullptr) << "shown for a few seconds, and not again";
    EXPECT_TRUE(h.settings().store.hasUnsavedChanges()) << "still locked";
    ::testing::internal::GetCapturedStderr();

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    h.runMs(3500);
    EXPECT_FALSE(h.settings().store.hasUnsavedChanges());
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(other, "SELECT money FROM gamedata", -1, &read, nullptr);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(read, 0), h.settings().store.game.money);
    sqlite3_finalize(read);
    sqlite3_close(other);
}

}  // namespace
}  // namespace tarvik
