// The rules the script carries: which entry is listed when, what an answer changes and
// where it leads. One row per node, one shape per entry, in both languages.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "script_fixture.h"

namespace tarvik {
namespace {

using testing::committedScripts;

// One row of the expected script. Both tests below read these rows: one looks up each row's node
// and compares its entries, the other compares the set of indexes. A new node or a changed rule in
// the script therefore needs a matching change here.
struct NodeRules {
    const char* persona;
    const char* index;
    // A shape is compared as exact text, so the wording and the order of its parts count.
    // "question" or "auto" comes first, then the link, or "back" where there is none, then flags
    // such as "closes", then conditions after "if", the text producer after "modify" and the
    // action after "do". For example, "question -> idx3, closes" is a question that links to idx3
    // and ends the dialog.
    std::vector<std::string> entries;  // describeEntryShape of each entry, in order
};

// The barman's default tree and story nodes.
const std::vector<NodeRules> kBarman = {
    {"barmen", "default", {"question back, isdefault", "question -> default1, isdefault", "question back, closes, isdefault"}},
    {"barmen",
     "default1",
     {"question -> default2, isdefault, if hasItem(7), do setPendingItem(8)",
      "question -> default2, isdefault, if hasItem(5), if not hasItem(10), do setPendingItem(6)",
      "question -> default1, isdefault, if storyAtLeast(idx9)", "question back, closes, isdefault"}},
    {"barmen",
     "default2",
     {"question -> default2, isdefault, if checkMoneyInventar(pending), do bayInventar(pending)",
      "question -> default, isdefault, if not checkMoneyInventar(pending)", "question -> default, isdefault"}},
    {"barmen", "idx1", {"auto -> idx11"}},
    {"barmen", "idx11", {"question -> idx12"}},
    {"barmen", "idx12", {"question -> idx13"}},
    {"barmen", "idx13", {"question -> idx14"}},
    {"barmen", "idx14", {"question -> idx15"}},
    {"barmen", "idx15", {"question -> idx16"}},
    {"barmen", "idx16", {"question -> idx2"}},
    {"barmen", "idx2", {"question -> idx21", "question -> idx2", "question -> idx22", "question -> idx2", "question -> idx2, closes"}},
    {"barmen", "idx21", {"question -> idx2"}},
    {"barmen", "idx22", {"question -> idx2"}},
    {"barmen", "idx3", {"auto -> idx31"}},
    {"barmen", "idx31", {"question -> idx32"}},
    {"barmen", "idx32", {"question -> idx33"}},
    {"barmen", "idx33", {"question -> idx34"}},
    {"barmen", "idx34", {"question -> idx4, closes, unlockquest"}},
    {"barmen", "idx5", {"question -> idx5, closes"}},
    {"barmen", "idx7", {"auto -> idx7, closes"}},
    {"barmen", "idx8", {"auto -> idx81"}},
    {"barmen", "idx81", {"question -> idx82"}},
    {"barmen", "idx82", {"question -> idx83"}},
    {"barmen", "idx83", {"question -> idx9, closes, do setQuest(3)"}},
    {"barmen", "idx_10", {"auto -> idx_101"}},
    {"barmen", "idx_101", {"question -> idx_102"}},
    {"barmen", "idx_102", {"question -> idx_11, closes"}},
    {"barmen", "idx_13", {"question -> idx_131"}},
    {"barmen", "idx_131", {"question -> idx_132"}},
    {"barmen", "idx_132", {"question -> idx_14, closes"}},
    {"barmen", "idx_16", {"question -> idx_16, closes"}},
    {"barmen", "idx_18", {"auto -> idx_181"}},
    {"barmen", "idx_181", {"question -> idx_18, closes"}},
    {"barmen", "idx_19", {"auto -> idx_191"}},
    {"barmen", "idx_191", {"question -> idx_19, closes"}},
    {"barmen", "idx_20", {"question -> idx_201, closes"}},
    {"barmen", "idx_21", {"question -> idx_211, closes"}},
    {"barmen", "idx_22", {"question -> idx_221, closes"}},
    {"barmen", "idx_23", {"question -> idx_23, closes"}},
    {"barmen", "idx_30", {"auto -> idx_301"}},
    {"barmen", "idx_301", {"question -> idx_33, closes"}},
};

// A closing link can hand the story to someone else: the barman's idx_102 closes with idx_11,
// which the bandit has as a node, and his own idx_16 closes with idx_17, where the stalker
// continues. The sale is offered in two places, default1 and idx_151, with the same condition,
// text producer and action, so a change to the sale has to reach both rows.
const std::vector<NodeRules> kLooters = {
    {"bandit", "default", {"auto -> default1, isdefault"}},
    {"bandit",
     "default1",
     {"question back, closes, isdefault", "question back, isdefault, if checkSaleBandit, modify countSaleBandit, do saleBandit"}},
    {"bandit", "idx_11", {"auto -> idx_111"}},
    {"bandit", "idx_111", {"question -> idx_112"}},
    {"bandit", "idx_112", {"question -> idx_113"}},
    {"bandit", "idx_113", {"question -> idx_114"}},
    {"bandit", "idx_114", {"question -> idx_115"}},
    {"bandit", "idx_115", {"question -> idx_12, closes, do unlockCar(3)"}},
    {"bandit", "idx_14", {"question -> idx_141"}},
    {"bandit", "idx_141", {"question -> idx_142"}},
    {"bandit", "idx_142", {"question -> idx_143"}},
    {"bandit", "idx_143", {"question -> idx_15, closes, do complete2"}},
    {"bandit", "idx_15", {"auto -> idx_151"}},
    {"bandit",
     "idx_151",
     {"question -> idx_15, closes", "question -> idx_15, isdefault, if checkSaleBandit, modify countSaleBandit, do saleBandit"}},
    {"bandit", "idx_16", {"auto -> idx_17, closes"}},
    {"bandit", "idx_18", {"question -> idx_185, closes"}},
    {"bandit", "idx_23", {"question -> idx_23, closes"}},
};

// The barman and the stalker both have an idx2, and the same index leads to different entries
// depending on who is asked. The barman's idx2 can close on itself; the stalker's idx2 then runs
// through idx21 to idx25 and closes with idx3, which is a barman node again. In idx64 most
// questions return to the same node, and the last one closes with idx6 and does complete1.
const std::vector<NodeRules> kSeekers = {
    {"stalker",
     "default",
     {"question back, closes, isdefault", "question back, isdefault, if checkSaleStalker, modify countSaleStalker, do saleStalker"}},
    {"stalker", "idx2", {"question -> idx21"}},
    {"stalker", "idx21", {"question -> idx22"}},
    {"stalker", "idx22", {"question -> idx23"}},
    {"stalker", "idx23", {"question -> idx24"}},
    {"stalker", "idx24", {"question -> idx25"}},
    {"stalker", "idx25", {"question -> idx3, closes"}},
    {"stalker", "idx5", {"question -> idx51"}},
    {"stalker", "idx51", {"question -> idx52"}},
    {"stalker", "idx52", {"question -> idx6, closes, do complete1"}},
    {"stalker", "idx6", {"auto -> idx61"}},
    {"stalker", "idx61", {"question -> idx64"}},
    {"stalker", "idx62", {"auto -> idx63"}},
    {"stalker", "idx63", {"question -> idx64"}},
    {"stalker",
     "idx64",
     {"question -> idx64, if checkFlashlight", "question -> idx64, if checkBattery", "question -> idx64, closes",
      "question -> idx64, if checkSaleStalker, modify countSaleStalker, do saleStalker", "question -> idx6, closes, do complete1"}},
    {"stalker", "idx7", {"auto -> idx71"}},
    {"stalker", "idx71", {"question -> idx72, do unlockRace(2)"}},
    {"stalker", "idx72", {"question -> idx73"}},
    {"stalker", "idx73", {"question -> idx74"}},
    {"stalker", "idx74", {"question -> idx75"}},
    {"stalker", "idx75", {"question -> idx76"}},
    {"stalker", "idx76", {"question -> idx8, closes"}},
    {"stalker", "idx_13", {"question -> idx_131"}},
    {"stalker", "idx_131", {"question -> idx_132"}},
    {"stalker", "idx_132", {"question -> idx_14, closes"}},
    {"stalker", "idx_17", {"question -> idx_171"}},
    {"stalker", "idx_171", {"question -> idx_172"}},
    {"stalker", "idx_172", {"question -> idx_173"}},
    {"stalker", "idx_173", {"question -> idx_18, closes"}},
    {"stalker", "idx_19", {"question -> idx_191"}},
    {"stalker", "idx_191", {"question -> idx_195, closes"}},
    {"stalker", "idx_23", {"question -> idx_23, closes"}},
};

// Each link here stays among default nodes, so talking to the trader doesn't move the story index;
// one entry only reads it, through heldIndexAbove(idx5). A purchase takes two steps: default7 sets
// pending item 9, say, and default21 then checks the money for the pending item and buys it. Cars
// go the same way through default5 and default22. The money check and its negation stand side by
// side, so just one of those two entries is listed.
const std::vector<NodeRules> kTrader = {
    {"trader", "default", {"auto -> default3, isdefault"}},
    {"trader",
     "default3",
     {"question -> default6, isdefault", "question -> default7, isdefault", "question -> default5, isdefault, if heldIndexAbove(idx5)",
      "question back, closes, isdefault"}},
    {"trader",
     "default6",
     {"question -> default2, isdefault, if checkHelp(1)", "question -> default2, isdefault, if checkHelp(2)",
      "question -> default2, isdefault, if checkHelp(4)", "question -> default3, isdefault"}},
    {"trader",
     "default7",
     {"question -> default21, isdefault, if checkFlashlight, do setPendingItem(9)",
      "question -> default21, isdefault, if checkRespirator, do setPendingItem(5)",
      "question -> default21, isdefault, if hasItem(5), if not hasItem(10), do setPendingItem(10)", "question -> default3, isdefault"}},
    {"trader",
     "default5",
     {"question -> default22, isdefault, if not hasCar(2), do setPendingCar(2)",
      "question -> default22, isdefault, if not hasCar(4), do setPendingCar(4)",
      "question -> default22, isdefault, if not hasCar(5), do setPendingCar(5)",
      "question -> default22, isdefault, if not hasCar(6), do setPendingCar(6)"}},
    {"trader",
     "default2",
     {"question -> default3, isdefault, if checkMoneyQuest, do completequest", "question -> default3, isdefault, if not checkMoneyQuest",
      "question -> default3, isdefault"}},
    {"trader",
     "default21",
     {"question -> default3, isdefault, if checkMoneyInventar(pending), do bayInventar(pending)",
      "question -> default3, isdefault, if not checkMoneyInventar(pending)", "question -> default3, isdefault"}},
    {"trader",
     "default22",
     {"question -> default3, isdefault, if checkMoneyCar(pending), do bayCar(pending)",
      "question -> default3, isdefault, if not checkMoneyCar(pending)", "question -> default3, isdefault"}},
};

// Wraps a table in a type of its own, so that a whole persona is one test parameter and can have
// its own printer.
struct PersonaRules {
    std::vector<NodeRules> nodes;
    // GoogleTest finds this friend through the argument's type and prints the persona's name where
    // it would otherwise dump the parameter's contents. It reads the first row, so a table must
    // not be empty.
    friend void PrintTo(const PersonaRules& p, std::ostream* os) { *os << p.nodes.front().persona; }
};

class ScriptRules : public ::testing::TestWithParam<PersonaRules> {};

// Checks the listed rows only; a node in the script that no row mentions goes unnoticed here and
// is caught by the next test.
TEST_P(ScriptRules, EveryNodeCarriesItsRulesInBothLanguages) {
    for (const auto& [lng, script] : committedScripts()) {
        for (const NodeRules& rules : GetParam().nodes) {
            SCOPED_TRACE(lng + " " + rules.persona + "/" + rules.index);
            const DialogNode* node = script.findNode(rules.persona, rules.index);
            // Ends the test at the first missing node, since the loop below would go through a
            // null pointer. The rows and languages after it are then not checked in that run.
            ASSERT_NE(node, nullptr);
            std::vector<std::string> shapes;
            // The shape holds no question or answer text, which is why one table can serve both
            // languages.
            for (const DialogEntry& e : node->entries) shapes.push_back(describeEntryShape(e));
            // Compares whole vectors, so an extra, missing or moved entry fails as well as a
            // changed one. The order matters because it is the order of the entries in the node.
            EXPECT_EQ(shapes, rules.entries);
        }
    }
}

TEST_P(ScriptRules, ThePersonaHasNoOtherNodes) {
    // The persona is taken from the first row and used for the whole table, so all rows of one
    // table must name the same persona.
    const std::string persona = GetParam().nodes.front().persona;
    // Sets make the order of the rows irrelevant, and a row given twice would count once.
    std::set<std::string> expected;
    for (const NodeRules& rules : GetParam().nodes) expected.insert(rules.index);
    for (const auto& [lng, script] : committedScripts()) {
        std::set<std::string> present;
        // The indexes come from the loaded tree itself, not from lookups by row, which is what
        // brings nodes without a row to light. A persona absent from the script makes at() throw,
        // and that fails the test.
        for (const auto& [index, node] : script.personas.at(persona)) present.insert(index);
        EXPECT_EQ(present, expected) << lng << " " << persona;
    }
}

// Both tests run once for each of the four tables. The last argument names each run after its
// persona, as in Personas/ScriptRules.ThePersonaHasNoOtherNodes/trader, so one persona can be
// picked with a filter. These names must be unique and hold only characters GoogleTest allows, so
// two tables can't start with the same persona.
INSTANTIATE_TEST_SUITE_P(Personas, ScriptRules,
                         ::testing::Values(PersonaRules{kBarman}, PersonaRules{kLooters}, PersonaRules{kSeekers}, PersonaRules{kTrader}),
                         [](const auto& info) { return std::string(info.param.nodes.front().persona); });

} // namespace
} // namespace tarvik
