// A missing or damaged script file gives a clear error that names the file and the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "story/dialog_script.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// The smallest script the loader accepts; each case below damages it in one place.
std::string validScript(const std::string& barmanDefault = R"([{"ques": "Hi", "answer": "Hello.", "iscancel": true}])") {
    // The same one-node tree serves stalker, bandit and trader, since a script must hold all four
    // personas. Only the barman's default node comes from the parameter, so a case damages that
    // one place while the rest stays valid.
    const std::string node = R"({"default": [{"ques": "Hi", "answer": "Hello."}]})";
    // The parameter is pasted in as raw text, not as a checked list, so a case can smuggle in more
    // than a node: one passes a list followed by a second "default" key. The barman stands first,
    // so a search for "default" in quotes finds his node before any other.
    return R"({"language": "eng", "couponWord": " coupons", "personas": {)"
           R"("barmen": {"default": )" +
           barmanDefault + R"(}, "stalker": )" + node + R"(, "bandit": )" + node + R"(, "trader": )" + node + "}}";
}

// An accepted script gives an empty string, which can't start with "test.json: ", so a damaged
// case that slips through fails the test instead of passing unseen. Any other exception type is
// not caught here and fails the test too.
std::string errorOf(const std::string& text) {
    try {
        parseDialogScript(text, "test.json");
    } catch (const DialogScriptError& e) {
        return e.what();
    }
    return "";
}

// The first entry sets each optional field, the second sets none, so one parse shows both that
// values are read and that absent fields stay unset.
TEST(DialogScriptLoader, ReadsAllFieldsOfAnEntry) {
    const DialogScript s = parseDialogScript(
        validScript(R"([{"ques": "Q", "answer": "A ", "checkShow": [{"call": "hasItem", "arg": 5},)"
                    R"( {"call": "checkMoneyInventar", "arg": "pending", "not": true}, {"call": "storyAtLeast", "arg": "idx9"}],)"
                    R"( "modify": "countSaleBandit", "onAnswer": {"call": "bayInventar", "arg": "pending"},)"
                    R"( "nextidx": "idx_10", "iscancel": true, "unlockquest": 1, "isdefault": true},)"
                    R"( {"ques": "R", "answer": "B"}])"),
        "test.json");
    // The returned pointer leads into s, so s must stay alive while node and the references taken
    // from it are used.
    const DialogNode* node = s.findNode("barmen", "default");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->entries.size(), 2u);
    const DialogEntry& e = node->entries[0];
    EXPECT_EQ(e.question, "Q");
    EXPECT_EQ(e.answer, "A ");
    ASSERT_EQ(e.checkShow.size(), 3u);
    // The values of a ScriptCall stand in this order: name, number, pending flag, text argument,
    // negation. A numeric argument of 5 fills the number, "pending" sets the first flag and leaves
    // the number 0, and "idx9" goes to the text; "not" sets the last flag.
    EXPECT_EQ(e.checkShow[0], (ScriptCall{"hasItem", 5, false, "", false}));
    EXPECT_EQ(e.checkShow[1], (ScriptCall{"checkMoneyInventar", 0, true, "", true}));
    EXPECT_EQ(e.checkShow[2], (ScriptCall{"storyAtLeast", 0, false, "idx9", false}));
    EXPECT_EQ(e.modify, (ScriptCall{"countSaleBandit"}));
    EXPECT_EQ(e.onAnswer, (ScriptCall{"bayInventar", 0, true}));
    EXPECT_EQ(e.nextIndex, "idx_10");
    EXPECT_TRUE(e.isCancel);
    EXPECT_TRUE(e.unlocksQuest);
    EXPECT_TRUE(e.isDefault);
    EXPECT_FALSE(node->isAuto());
    const DialogEntry& plain = node->entries[1];
    // One expression covers all the optional fields: a single one that is set, or a non-empty
    // condition list, turns the whole into true and fails the check.
    EXPECT_FALSE(plain.nextIndex || plain.modify || plain.onAnswer || plain.isCancel || plain.unlocksQuest || plain.isDefault ||
                 !plain.checkShow.empty());
    EXPECT_EQ(s.couponWord, " coupons");
    // A lookup that fails gives a null pointer for an unknown index as well as for an unknown
    // persona, so callers must test the result before using it.
    EXPECT_EQ(s.findNode("barmen", "idx1"), nullptr);
    EXPECT_EQ(s.findNode("nobody", "default"), nullptr);
}

// The text is a std::string because most cases build it at run time, while the label and the
// expected fragment are plain literals. The fragment is matched anywhere in the message, so it
// should be specific enough to tell one refusal from another.
struct DamageCase {
    const char* what;
    std::string text;
    const char* message;  // part of the error message
};

TEST(DialogScriptLoader, RefusesADamagedScriptWithAClearMessage) {
    const DamageCase cases[] = {
        {"empty file", "", "not valid JSON"},
        {"a number too large for a double", R"({"language": 1e999})", "not valid JSON"},
        {"cut short", validScript().substr(0, 80), "line 1, column"},
        {"not an object", "[1, 2]", "one object"},
        {"no personas", R"({"language": "eng", "couponWord": " c"})", "no \"personas\""},
        {"a missing persona",
         R"({"language": "eng", "couponWord": " c", "personas": {"barmen": {"default": [{"ques": "", "answer": "a"}]}}})",
         "persona \"stalker\" is missing"},
        {"an unknown persona", validScript().replace(validScript().find("\"bandit\""), 8, "\"bandits\""), "bandits: unknown persona"},
        {"no default node", validScript().replace(validScript().find("\"default\""), 9, "\"idx1\""), "barmen: no \"default\" node"},
        {"a malformed index", validScript().replace(validScript().find("\"default\""), 9, "\"idx1a\""), "\"idx1a\" is no dialog index"},
        {"a node without entries", validScript("[]"), "non-empty list"},
        {"an entry without an answer", validScript(R"([{"ques": "Hi"}])"), "barmen, default, entry 1: entry without an answer"},
        {"a misspelt field", validScript(R"([{"ques": "Hi", "answer": "a", "nextIdx": "idx1"}])"), "unknown field \"nextIdx\""},
        {"iscancel not true", validScript(R"([{"ques": "Hi", "answer": "a", "iscancel": "yes"}])"), "\"iscancel\" must be true"},
        {"unlockquest not 1", validScript(R"([{"ques": "Hi", "answer": "a", "unlockquest": 2}])"), "\"unlockquest\" must be 1"},
        {"an unknown condition", validScript(R"([{"ques": "Hi", "answer": "a", "checkShow": "hasItm"}])"), "unknown condition \"hasItm\""},
        {"an action used as a condition", validScript(R"([{"ques": "Hi", "answer": "a", "checkShow": ["complete1"]}])"),
         "condition 1: unknown condition \"complete1\""},
        {"an unknown action", validScript(R"([{"ques": "Hi", "answer": "a", "onAnswer": "complete3"}])"), "unknown action \"complete3\""},
        {"an unknown text producer", validScript(R"([{"ques": "Hi", "answer": "a", "modify": "countSale"}])"),
         "unknown modify \"countSale\""},
        {"an argument out of range", validScript(R"([{"ques": "Hi", "answer": "a", "checkShow": {"call": "hasItem", "arg": 13}}])"),
         "outside 1..12"},
        {"an argument that is 5 once cut to 32 bits",
         validScript(R"([{"ques": "Hi", "answer": "a", "checkShow": {"call": "hasItem", "arg": 4294967301}}])"), "outside 1..12"},
        {"a missing argument", validScript(R"([{"ques": "Hi", "answer": "a", "onAnswer": "unlockCar"}])"), "needs an argument"},
        {"an argument that is not taken", validScript(R"([{"ques": "Hi", "answer": "a", "onAnswer": {"call": "complete1", "arg": 1}}])"),
         "takes no argument"},
        {"pending where it means nothing",
         validScript(R"([{"ques": "Hi", "answer": "a", "onAnswer": {"call": "unlockCar", "arg": "pending"}}])"), "needs a whole number"},
        {"a negated action", validScript(R"([{"ques": "Hi", "answer": "a", "onAnswer": {"call": "complete1", "not": true}}])"),
         "only a condition can be negated"},
        {"an index argument that is no index",
         validScript(R"([{"ques": "Hi", "answer": "a", "checkShow": {"call": "storyAtLeast", "arg": "9"}}])"), "\"9\" is no dialog index"},
        {"an empty question beside others", validScript(R"([{"ques": "", "answer": "a"}, {"ques": "Hi", "answer": "b"}])"),
         "empty question"},
        {"a node given twice", validScript(R"([{"ques": "Hi", "answer": "a"}], "default": [{"ques": "Ho", "answer": "b"}])"),
         "\"default\" appears twice"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = errorOf(c.text);
        // The prefix is the source name handed to parseDialogScript, so each message must say
        // which script is at fault before it says what is wrong.
        EXPECT_TRUE(message.starts_with("test.json: ")) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Gives each test its own data folder on disk, with the dialog subfolder the loader reads from. A
// test writes its language files first and then loads by folder and language name.
class ScriptFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so different tests of this fixture don't
        // share files even when they run at the same time.
        dir_ =
            fs::temp_directory_path() / ("tarvik_dialog_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was aborted before TearDown may have left files behind; a stale rus.json, for
        // one, would change what the tests of a missing or single language see.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "dialog");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and is
    // complete before a loader opens it. Opening truncates, so a second write of the same name
    // replaces the first, and binary mode keeps line ends as given.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "dialog" / name, std::ios::binary) << text; }
    std::string errorLoading(const std::string& lng) {
        try {
            loadDialogScript(dir_.string(), lng);
        } catch (const DialogScriptError& e) {
            return e.what();
        }
        return "";
    }
    std::string errorLoadingAll() {
        try {
            loadDialogScripts(dir_.string());
        } catch (const DialogScriptError& e) {
            return e.what();
        }
        return "";
    }
    fs::path dir_;
};

// Changes the first occurrence only, on a copy of the text. The searched part must be present: if
// it is not, find gives npos and replace throws std::out_of_range, which fails the test rather
// than leaving the script unchanged.
std::string rename(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST_F(ScriptFolder, LoadsTheLanguageFileFromTheDialogFolder) {
    write("eng.json", validScript());
    EXPECT_EQ(loadDialogScript(dir_.string(), "eng").lng, "eng");
}

TEST_F(ScriptFolder, NamesAMissingFile) {
    const std::string message = errorLoading("eng");
    EXPECT_NE(message.find((dir_ / "dialog" / "eng.json").string()), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be opened"), std::string::npos) << message;
}

TEST_F(ScriptFolder, NamesTheFileAndLineOfASyntaxError) {
    // The colon after "couponWord" is left out, and the text is spread over lines so that the
    // expected line number, 3, differs from the first line.
    write("eng.json", "{\n  \"language\": \"eng\",\n  \"couponWord\" \" coupons\"\n}");
    const std::string message = errorLoading("eng");
    EXPECT_TRUE(message.starts_with((dir_ / "dialog" / "eng.json").string())) << message;
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;
}

TEST_F(ScriptFolder, RefusesALanguageNameThatCouldLeaveTheFolder) {
    // The valid file is there on purpose: "../dialog/eng" would lead back to it, so only a check
    // of the name itself can refuse that case.
    write("eng.json", validScript());
    for (const char* lng : {"../dialog/eng", "", "en/g", "ENG", "eng.json", "verylongname"}) {
        const std::string message = errorLoading(lng);
        EXPECT_NE(message.find("is no language name"), std::string::npos) << lng << ": " << message;
    }
}

TEST_F(ScriptFolder, RefusesAFileThatIsAnotherLanguage) {
    // The file name says "rus" but the content says "eng"; the loader has to compare the two, not
    // trust the file name.
    write("rus.json", validScript());
    EXPECT_NE(errorLoading("rus").find("says it is \"eng\", expected \"rus\""), std::string::npos);
}

TEST_F(ScriptFolder, LoadsEveryLanguageWhenTheyAgree) {
    write("eng.json", validScript());
    // Only the barman's answer is translated, as rename stops at the first "Hello."; the other
    // personas keep the English text, which is no obstacle because texts are not part of the
    // shape.
    write("rus.json", rename(rename(validScript(), "\"eng\"", "\"rus\""), "Hello.", "Привет."));
    const auto scripts = loadDialogScripts(dir_.string());
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts.at("rus").findNode("barmen", "default")->entries[0].answer, "Привет.");
    EXPECT_EQ(scripts.at("eng").findNode("barmen", "default")->entries[0].answer, "Hello.");
}

TEST_F(ScriptFolder, RefusesLanguagesThatDifferInShape) {
    // The link names idx2 although the barman has no such node. Both files must parse on their
    // own, so that the refusals below come from the comparison of the languages.
    const std::string eng = validScript(R"([{"ques": "Hi", "answer": "a", "nextidx": "idx2"}])");
    write("eng.json", eng);
    const std::string rus = rename(eng, "\"eng\"", "\"rus\"");
    struct Drift {
        const char* what;
        std::string rus;
        const char* message;
    };
    // Each drift is one edit of the Russian text: a changed link, 2 entries against 1, a node that
    // only the stalker's Russian tree has, and a condition written as a bare string instead of a
    // list.
    const Drift drifts[] = {
        {"another link", rename(rus, "idx2", "idx3"), "barmen/default entry 1"},
        {"an extra entry", rename(rus, R"("nextidx": "idx2"})", R"("nextidx": "idx2"}, {"ques": "x", "answer": "y"})"),
         "1 entries in eng, 2 in rus"},
        {"an extra node", rename(rus, R"("stalker": {)", R"("stalker": {"idx2": [{"ques": "q", "answer": "a"}], )"),
         "stalker/idx2: missing in eng"},
        {"an extra condition", rename(rus, R"("nextidx")", R"("checkShow": "checkBattery", "nextidx")"), "if checkBattery"},
    };
    for (const Drift& d : drifts) {
        SCOPED_TRACE(d.what);
        // Replaces the previous drift, while eng.json stays as written before the loop, so the
        // differences never add up from case to case.
        write("rus.json", d.rus);
        const std::string message = errorLoadingAll();
        EXPECT_NE(message.find("rus.json: differs from eng.json"), std::string::npos) << message;
        EXPECT_NE(message.find(d.message), std::string::npos) << message;
    }
}

TEST(DialogScriptShape, ReportsEveryDifference) {
    const DialogScript a = parseDialogScript(validScript(), "a.json");
    // The copy is edited step by step while a stays the reference. The edits reach existing
    // personas and nodes; a misspelt key in square brackets would insert an empty one instead.
    DialogScript b = a;
    b.lng = "rus";
    b.personas["barmen"]["default"].entries[0].question = "Привет";  // texts may differ
    b.couponWord = " купонов";
    EXPECT_TRUE(shapeDifferences(a, b).empty());
    b.personas["barmen"]["default"].entries[0].unlocksQuest = true;
    b.personas["trader"].erase("default");
    b.personas.erase("bandit");
    const std::vector<std::string> diffs = shapeDifferences(a, b);
    // One difference for each edit: the barman's changed flag, the trader's missing node and the
    // missing bandit. The changed texts and coupon word add nothing.
    EXPECT_EQ(diffs.size(), 3u) << ::testing::PrintToString(diffs);
}

} // namespace
} // namespace tarvik
