// The committed script as a whole: its size, the agreement of the two languages, where its
// links lead, and the prices its personas name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "script_fixture.h"
#include "store/datascripts.h"

namespace tarvik {
namespace {

using testing::committedScripts;
using testing::forEachEntry;

bool isDefaultIndex(const std::string& index) { return index.starts_with("default"); }

struct PersonaSize {
    const char* persona;
    int nodes, entries, defaultNodes, storyNodes;
};

TEST(DialogScriptContent, EachPersonaHasTheSizeOfItsTree) {
    const PersonaSize sizes[] = {
        {"barmen", 41, 52, 3, 38},
        {"bandit", 17, 19, 2, 15},
        {"stalker", 32, 37, 1, 31},
        {"trader", 8, 26, 8, 0},
    };
    ASSERT_EQ(committedScripts().size(), kDialogLanguages.size());
    for (const auto& [lng, script] : committedScripts()) {
        int allNodes = 0, allEntries = 0;
        EXPECT_EQ(script.personas.size(), kPersonas.size()) << lng;
        for (const PersonaSize& want : sizes) {
            SCOPED_TRACE(lng + " " + want.persona);
            const DialogTree& tree = script.personas.at(want.persona);
            int entries = 0, defaults = 0, story = 0;
            for (const auto& [index, node] : tree) {
                entries += static_cast<int>(node.entries.size());
                (isDefaultIndex(index) ? defaults : story) += 1;
            }
            EXPECT_EQ(static_cast<int>(tree.size()), want.nodes);
            EXPECT_EQ(entries, want.entries);
            EXPECT_EQ(defaults, want.defaultNodes);
            EXPECT_EQ(story, want.storyNodes);
            allNodes += static_cast<int>(tree.size());
            allEntries += entries;
        }
        EXPECT_EQ(allNodes, 98) << lng;
        EXPECT_EQ(allEntries, 134) << lng;
    }
}

TEST(DialogScriptContent, BothLanguagesHaveTheSameShape) {
    const DialogScript& eng = committedScripts().at("eng");
    const DialogScript& rus = committedScripts().at("rus");
    EXPECT_EQ(shapeDifferences(eng, rus), std::vector<std::string>{});
    EXPECT_EQ(eng.couponWord, " coupons");
    EXPECT_EQ(rus.couponWord, " купонов");
}

bool hasCyrillic(const std::string& s) {
    // Cyrillic letters are U+0400..U+04FF, lead bytes 0xD0..0xD3 in UTF-8.
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD0 && b <= 0xD3;
    });
}

TEST(DialogScriptContent, EachLanguageIsWrittenInItsOwnLetters) {
    const DialogScript& eng = committedScripts().at("eng");
    forEachEntry([&](const std::string& lng, const std::string& persona, const DialogNode& node, int n, const DialogEntry& e) {
        SCOPED_TRACE(lng + " " + persona + "/" + node.index + " entry " + std::to_string(n));
        const DialogEntry& english = eng.findNode(persona, node.index)->entries.at(n - 1);
        for (const auto& [text, englishText] : {std::pair{e.question, english.question}, std::pair{e.answer, english.answer}}) {
            if (text.empty()) continue;
            if (lng == "eng") {
                EXPECT_FALSE(hasCyrillic(text)) << text;
            } else {
                EXPECT_TRUE(hasCyrillic(text)) << text;
                EXPECT_NE(text, englishText);
            }
        }
    });
}

// Indexes the story stores but that no persona continues from: every board shows its
// default tree there until a race or a quest moves the story on.
const std::set<std::string> kRestingIndexes = {"idx4", "idx9", "idx_12", "idx_185", "idx_195", "idx_201", "idx_211", "idx_221", "idx_33"};

TEST(DialogScriptContent, EveryLinkLeadsWhereTheBoardCanGo) {
    const DialogScript& eng = committedScripts().at("eng");
    auto anyPersonaHas = [&](const std::string& index) {
        return std::any_of(eng.personas.begin(), eng.personas.end(), [&](const auto& p) { return p.second.count(index) > 0; });
    };
    forEachEntry([&](const std::string& lng, const std::string& persona, const DialogNode& node, int n, const DialogEntry& e) {
        SCOPED_TRACE(lng + " " + persona + "/" + node.index + " entry " + std::to_string(n));
        if (!e.nextIndex) return;  // back to the held story index
        const std::string& next = *e.nextIndex;
        if (isDefaultIndex(node.index)) {
            // A default tree stays a default tree; the story index is held meanwhile.
            EXPECT_TRUE(isDefaultIndex(next)) << next;
        }
        if (!e.isCancel) {
            // The board goes on with the same persona.
            EXPECT_TRUE(committedScripts().at(lng).personas.at(persona).count(next)) << next;
        } else {
            // The link is stored: the next board of someone continues there, or the story rests.
            EXPECT_TRUE(anyPersonaHas(next) || kRestingIndexes.count(next)) << next;
        }
    });
    for (const std::string& index : kRestingIndexes) EXPECT_FALSE(anyPersonaHas(index)) << index;
}

TEST(DialogScriptContent, EveryPersonaStartsFromADefaultNode) {
    for (const auto& [lng, script] : committedScripts())
        for (std::string_view persona : kPersonas) EXPECT_NE(script.findNode(persona, "default"), nullptr) << lng << " " << persona;
}

// ---- Prices ---------------------------------------------------------------------------

int itemPrice(int id) { return static_cast<int>(datascripts::kDefaultItems.at(id - 1).price); }
int carPrice(int id) { return static_cast<int>(datascripts::kDefaultCars.at(id - 1).price); }

// What the trader charges to have a running quest done.
const std::map<int, int> kQuestHelpPrice = {{1, 100}, {2, 1000}, {3, 500}, {4, 3000}};

/// The prices an entry's answer must name, derived from what the entry does.
std::multiset<int> pricesToName(const DialogEntry& e) {
    std::multiset<int> prices;
    if (e.onAnswer && e.onAnswer->name == "setPendingItem") prices.insert(itemPrice(e.onAnswer->number));
    if (e.onAnswer && e.onAnswer->name == "setPendingCar") prices.insert(carPrice(e.onAnswer->number));
    for (const ScriptCall& c : e.checkShow)
        if (c.name == "checkHelp") prices.insert(kQuestHelpPrice.at(c.number));
    if (e.modify && e.modify->name == "countSaleStalker") prices.insert({itemPrice(1), itemPrice(4)});
    if (e.modify && e.modify->name == "countSaleBandit") prices.insert({itemPrice(2), itemPrice(3)});
    return prices;
}

std::multiset<int> numbersIn(const std::string& text) {
    std::multiset<int> numbers;
    static const std::regex digits("[0-9]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), digits); it != std::sregex_iterator(); ++it)
        numbers.insert(std::stoi(it->str()));
    return numbers;
}

TEST(DialogScriptContent, EveryAnswerNamesExactlyThePricesThatAreCharged) {
    int quoting = 0;
    forEachEntry([&](const std::string& lng, const std::string& persona, const DialogNode& node, int n, const DialogEntry& e) {
        SCOPED_TRACE(lng + " " + persona + "/" + node.index + " entry " + std::to_string(n));
        const std::multiset<int> want = pricesToName(e);
        EXPECT_EQ(numbersIn(e.answer), want) << e.answer;
        EXPECT_TRUE(numbersIn(e.question).empty()) << e.question;
        if (!want.empty()) ++quoting;
    });
    // batteries, filters; repair, map, saw; flashlight, gas mask, special filter; four
    // vehicles; two food sales and two gold sales - in each of two languages.
    EXPECT_EQ(quoting, 2 * 16);
}

TEST(DialogScriptContent, SaleAnswersEndWhereTheTotalIsAppended) {
    int sales = 0;
    forEachEntry([&](const std::string& lng, const std::string& persona, const DialogNode& node, int n, const DialogEntry& e) {
        if (!e.modify) return;
        ++sales;
        SCOPED_TRACE(lng + " " + persona + "/" + node.index + " entry " + std::to_string(n));
        // "... we give you " + "100" + " coupons": the total and the unit word end the line.
        ASSERT_GE(e.answer.size(), 2u);
        EXPECT_EQ(e.answer.back(), ' ');
        const char before = e.answer[e.answer.size() - 2];
        EXPECT_TRUE(before != '.' && before != '!' && before != '?' && before != ' ') << e.answer;
        // The total is computed before the sale empties the counts.
        ASSERT_TRUE(e.onAnswer.has_value());
        EXPECT_EQ(e.onAnswer->name, e.modify->name == "countSaleStalker" ? "saleStalker" : "saleBandit");
    });
    EXPECT_EQ(sales, 2 * 4);
}

} // namespace
} // namespace tarvik
