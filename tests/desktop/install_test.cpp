// Where an installed game finds its files, and the manual page that comes with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <cctype>
#include <sstream>

#include "app/install_paths.h"
#include "app/launch_options.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

class Prefix : public ::testing::Test {
protected:
    Prefix() {
        std::random_device rd;
        root = fs::temp_directory_path() / ("tarvik-prefix-" + std::to_string(rd()));
        fs::create_directories(root / "bin");
    }
    ~Prefix() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

std::map<std::string, std::string>& environment() {
    static std::map<std::string, std::string> env;
    return env;
}
const char* fakeEnv(const char* name) {
    auto it = environment().find(name);
    return it == environment().end() ? nullptr : it->second.c_str();
}

TEST_F(Prefix, AnInstalledBinaryTakesItsFilesFromItsOwnPrefix) {
    environment().clear();
    const std::string bin = (root / "bin").string();
    // Nothing installed beside it: the build's own folders.
    RunPaths p = findRunPaths(bin, fakeEnv, "/build", "/src/data");
    EXPECT_EQ(p.resourceDir, "/build");
    EXPECT_EQ(p.dataDir, "/src/data");
    // Installed: share/tarvik holds media/ and data/.
    fs::create_directories(root / "share/tarvik/media");
    fs::create_directories(root / "share/tarvik/data");
    p = findRunPaths(bin, fakeEnv, "/build", "/src/data");
    EXPECT_EQ(fs::path(p.resourceDir), root / "share/tarvik");
    EXPECT_EQ(fs::path(p.dataDir), root / "share/tarvik/data");
    // The environment still wins, each variable on its own.
    environment()["TARVIK_RESOURCE_DIR"] = "/elsewhere";
    p = findRunPaths(bin, fakeEnv, "/build", "/src/data");
    EXPECT_EQ(p.resourceDir, "/elsewhere");
    EXPECT_EQ(fs::path(p.dataDir), root / "share/tarvik/data");
    environment()["TARVIK_DATA_FILES"] = "/other/data";
    environment()["TARVIK_RESOURCE_DIR"] = "";  // set but empty counts as unset
    p = findRunPaths(bin, fakeEnv, "/build", "/src/data");
    EXPECT_EQ(fs::path(p.resourceDir), root / "share/tarvik");
    EXPECT_EQ(p.dataDir, "/other/data");
    // An unknown executable folder: the build's folders.
    environment().clear();
    p = findRunPaths("", fakeEnv, "/build", "/src/data");
    EXPECT_EQ(p.resourceDir, "/build");
    EXPECT_FALSE(executableDir().empty()) << "the running test knows where it is";
}

TEST(ManualPage, NamesEveryOptionOfTheCommandLine) {
    std::ifstream in(fs::path(__FILE__).parent_path().parent_path().parent_path() / "dist/tarvik.6.in");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    // The page writes "--" as \-\- and a "-" inside a name as \-.
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
    const std::string usage = usageText();
    int seen = 0;
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < usage.size() && (std::islower(static_cast<unsigned char>(usage[end])) || usage[end] == '-')) ++end;
        const std::string option = usage.substr(at, end - at);
        if (option.size() < 3) continue;
        ++seen;
        EXPECT_NE(page.find(option), std::string::npos) << option << " is not in the manual page";
    }
    EXPECT_GT(seen, 10) << "the usage text lists the options";
}

} // namespace
} // namespace tarvik
