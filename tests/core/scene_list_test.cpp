// The game's scene names against its scene list: every switch in the code names a scene
// that is listed, by a constant of core/scene_names.h, and scenes are listed in one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/scene_list.h"
#include "core/scene.h"

namespace {

namespace fs = std::filesystem;

// The first parent_path drops the file name, the next two climb out of core and tests, which
// leaves the project root. The sources must therefore still be there when the test runs.
const fs::path kSrc = fs::path(__FILE__).parent_path().parent_path().parent_path() / "src";

/// Scenes the story switches to whose units are still being written. Take a name off as
/// its scene joins the list.
const std::set<std::string> kKnownMissing = {};

// A file that can't be opened gives an empty string and no error, so the tests check separately
// that they found something to read.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Every source file of the game with its text, by its path below src/.
std::map<std::string, std::string> gameSources() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(kSrc)) {
        const auto ext = e.path().extension();
        // Keys are relative to src, such as core/scene_names.h, because the tests below pick out
        // files by that form.
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files[fs::relative(e.path(), kSrc).string()] = readFile(e.path());
    }
    return files;
}

/// The constants of the names header: kBar -> "bar".
std::map<std::string, std::string> nameConstants() {
    std::map<std::string, std::string> names;
    const std::string header = readFile(kSrc / "core" / "scene_names.h");
    // Only the brace form with a string literal is read: constexpr SceneName kBar{"bar"} gives
    // kBar and bar. A constant written in another way would count as absent in every test that
    // uses this map.
    static const std::regex constant(R"(constexpr\s+SceneName\s+(k\w+)\s*\{\s*"([^"]*)\"\s*\})");
    // The iterator refers to both the text and the expression, so both must be named objects that
    // outlive the loop.
    for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) names[(*it)[1]] = (*it)[2];
    return names;
}

std::set<std::string> listedNames() {
    // A set hides duplicates; the test for single entries counts over the list itself for that
    // reason.
    std::set<std::string> names;
    for (const auto& e : tarvik::sceneList()) names.insert(std::string(e.name.text));
    return names;
}

int lineOf(const std::string& text, std::size_t pos) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

} // namespace

TEST(SceneList, EachListedSceneHasOneEntryABuilderAndAConstant) {
    std::map<std::string, int> seen;
    std::set<std::string> texts;
    for (const auto& [constant, text] : nameConstants()) texts.insert(text);
    // Stops here if the header was not found or its constants changed form; otherwise each listed
    // scene would fail with a misleading message.
    ASSERT_FALSE(texts.empty()) << "no constants read from core/scene_names.h";
    for (const auto& e : tarvik::sceneList()) {
        const std::string name(e.name.text);
        ++seen[name];
        EXPECT_NE(e.build, nullptr) << name;
        EXPECT_TRUE(texts.count(name)) << name << " is listed but has no constant in core/scene_names.h";
    }
    for (const auto& [name, n] : seen) EXPECT_EQ(n, 1) << name << " is listed " << n << " times";
}

TEST(SceneList, EveryNamedSceneIsListedOrKnownToBeMissing) {
    const auto listed = listedNames();
    std::set<std::string> texts;
    for (const auto& [constant, text] : nameConstants()) {
        texts.insert(text);
        // The check runs both ways: a name on the known-missing list must not be listed, and one
        // that is off it must be.
        if (kKnownMissing.count(text)) EXPECT_FALSE(listed.count(text)) << text << " is listed now: take it off the known-missing list";
        else EXPECT_TRUE(listed.count(text)) << "scene::" << constant << " (\"" << text << "\") is not in the scene list";
    }
    for (const auto& name : kKnownMissing) EXPECT_TRUE(texts.count(name)) << name << " is on the known-missing list but has no constant";
}

TEST(SceneList, EverySwitchInTheCodeNamesAListedScene) {
    // The registry as the game has it once started.
    tarvik::addScenes(tarvik::sceneList());
    const auto constants = nameConstants();
    static const std::regex use(R"(scene::(k\w+))");
    // Catches only a quote that directly follows the bracket, though spaces and line breaks may
    // stand between them. A string passed through a variable is not seen.
    static const std::regex literalSwitch(R"(changeScene\(\s*")");
    int uses = 0;
    for (const auto& [file, text] : gameSources()) {
        // This scan comes before the names header is skipped, so it covers all the sources.
        for (std::sregex_iterator it(text.begin(), text.end(), literalSwitch), end; it != end; ++it)
            ADD_FAILURE() << file << ":" << lineOf(text, static_cast<std::size_t>(it->position()))
                          << ": a switch by a string; name the scene by its constant of core/scene_names.h";
        if (file == "core/scene_names.h") continue;
        for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it) {
            ++uses;
            const std::string where = file + ":" + std::to_string(lineOf(text, static_cast<std::size_t>(it->position())));
            auto c = constants.find((*it)[1]);
            if (c == constants.end()) {
                ADD_FAILURE() << where << ": scene::" << (*it)[1] << " is not in core/scene_names.h";
                continue;
            }
            // Looked up by the scene's text, not its constant, since the known-missing list holds
            // texts.
            if (kKnownMissing.count(c->second)) continue;
            EXPECT_NE(tarvik::findScene(c->second), nullptr) << where << ": \"" << c->second << "\" is not a scene";
        }
    }
    // Without a single match the loops above would pass while checking nothing.
    EXPECT_GT(uses, 0) << "no scene switch found under " << kSrc;
}

TEST(SceneList, ScenesAreListedNotRegisteredFromTheirOwnFiles) {
    for (const auto& [file, text] : gameSources()) {
        // The dot matters: the prefix exempts core/scene.h and core/scene.cpp, but
        // core/scene_names.h is still checked.
        if (file.starts_with("core/scene.")) continue;
        EXPECT_EQ(text.find("SceneRegistration"), std::string::npos) << file << " registers a scene itself; list it in app/scene_list.cpp";
    }
}
