// A damaged or missing dialog script: the game says so on stderr, keeps the language that
// still reads, and a board with nothing to say still lets the player go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "story_fixture.h"

namespace tarvik::storytest {
namespace {

namespace fs = std::filesystem;

/// A data folder of its own, named to the game by TARVIK_DATA_FILES while it lives.
class DataFolder {
public:
    DataFolder() : dir_(fs::temp_directory_path() / ("tarvik-data-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_ / "dialog");
        setenv("TARVIK_DATA_FILES", dir_.c_str(), 1);
    }
    ~DataFolder() {
        unsetenv("TARVIK_DATA_FILES");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    /// The tree's own data/ folder, beside tests/.
    static fs::path committed() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "data"; }
    void copyCommitted(const char* lng) {
        fs::copy_file(committed() / "dialog" / (std::string(lng) + ".json"), dir_ / "dialog" / (std::string(lng) + ".json"));
    }
    void write(const char* lng, const std::string& text) { std::ofstream(dir_ / "dialog" / (std::string(lng) + ".json")) << text; }

private:
    fs::path dir_;
};

TEST(DamagedScript, ABrokenTranslationLeavesTheOtherLanguage) {
    DataFolder data;
    data.copyCommitted("eng");
    data.write("rus", "{\"language\": \"rus\", \"personas\": {");  // cut off
    ::testing::internal::CaptureStderr();
    test::Harness h(blankScene());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("rus.json"), std::string::npos) << err;
    auto& dd = *h.ctx().dialog;
    ASSERT_NE(dd.script("eng"), nullptr);
    EXPECT_EQ(dd.script("rus"), dd.script("eng")) << "Russian players read English rather than nothing";

    h.settings().store.setLang("rus");
    h.settings().store.setDialogIdx("idx2");
    auto& d = h.engine().display();
    auto parent = d.newGroup(&d.stage());
    dd.showBoard("barmen", parent.get());
    h.runMs(kSlide);
    EXPECT_EQ(dd.listedEntries(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(DamagedScript, WithNoScriptAtAllEveryBoardStillLetsThePlayerGo) {
    DataFolder data;  // an empty dialog folder
    ::testing::internal::CaptureStderr();
    test::Harness h(blankScene());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("dialog script"), std::string::npos) << err;
    auto& dd = *h.ctx().dialog;
    EXPECT_EQ(dd.script("eng"), nullptr);

    h.settings().store.setDialogIdx("idx5");
    auto& d = h.engine().display();
    auto parent = d.newGroup(&d.stage());
    for (const char* persona : {"barmen", "stalker", "bandit", "trader"}) {
        SCOPED_TRACE(persona);
        dd.showBoard(persona, parent.get());
        h.runMs(kSlide);
        ASSERT_EQ(dd.listedEntries(), (std::vector<int>{0}));
        dd.confirm();
        h.runMs(kSlide);
        EXPECT_FALSE(dd.isDialog());
        EXPECT_EQ(h.settings().store.get().dialog, "idx5") << "the story is kept";
    }
}

} // namespace
} // namespace tarvik::storytest
