#pragma once
// The dialog script of the bar: for each language and persona a tree of nodes, each node an
// ordered list of entries (the player's line, the persona's reply, and the conditions,
// actions and links that carry the story). The script is data (data/dialog/<lng>.json);
// conditions and actions are named there and bound to story functions by name, so the
// names below are the whole vocabulary the data may use.
#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// ---- Dialog indexes ------------------------------------------------------------------

/// Dialog indexes ("idx9", "idx_16", "default2") are compared as texts, byte by byte in
/// character-code order, never as numbers: "idx9" > "idx64" > "idx6", and every "idx_..."
/// sorts above every "idx<digits>". Negative, zero or positive like strcmp.
int compareIndex(std::string_view a, std::string_view b);
/// `index` >= `threshold` in dialog index order.
bool indexAtLeast(std::string_view index, std::string_view threshold);
/// `index` > `threshold` in dialog index order.
bool indexAbove(std::string_view index, std::string_view threshold);
/// "The story has reached `threshold`": the current node index carries the story position
/// while a story node is shown, the held story index while a default tree is shown.
bool storyAtLeast(std::string_view currentIndex, std::string_view heldIndex, std::string_view threshold);
/// True for "default", "default<digits>", "idx<digits>" and "idx_<digits>".
bool isWellFormedIndex(std::string_view index);

/// Map order for node indexes; the same byte order as compareIndex.
struct IndexLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return compareIndex(a, b) < 0; }
};

// ---- The vocabulary of the script --------------------------------------------------------

/// The languages of `game.lng` that have a script, in loading order.
inline constexpr std::array<std::string_view, 2> kDialogLanguages = {"eng", "rus"};

/// The bar's regulars: the barman, the seekers' table, the looters' table, the trader.
inline constexpr std::array<std::string_view, 4> kPersonas = {"barmen", "stalker", "bandit", "trader"};

/// What a named call takes as its argument.
enum class CallArg {
    None,    ///< no argument
    Number,  ///< a whole number in [lo, hi] (item, vehicle, quest or race number)
    Index,   ///< a dialog index text
};

struct CallDef {
    std::string_view name;
    CallArg arg = CallArg::None;
    int lo = 0, hi = 0;       ///< range of a Number argument
    bool pendingOk = false;   ///< "pending" may stand for the number: the pending item/vehicle id
};

/// Conditions (`checkShow`): an entry is listed only while all of its conditions hold.
/// Any condition may be negated in the data ("not": true).
inline constexpr std::array<CallDef, 13> kConditionNames = {{
    {"checkHelp", CallArg::Number, 1, 4},                  // the running quest equals n
    {"checkMoneyQuest"},                                   // help price of the running quest <= money
    {"checkMoneyInventar", CallArg::Number, 1, 12, true},  // price of item id <= money
    {"checkMoneyCar", CallArg::Number, 1, 6, true},        // price of vehicle id <= money
    {"checkFlashlight"},                                   // no item 9, story >= "idx6"
    {"checkRespirator"},                                   // no item 5, story >= "idx9"
    {"checkBattery"},                                      // fewer than 2 of item 8
    {"checkSaleStalker"},                                  // item 1 or item 4 owned
    {"checkSaleBandit"},                                   // item 2 or item 3 owned
    {"hasItem", CallArg::Number, 1, 12},                   // at least one of item id owned
    {"hasCar", CallArg::Number, 1, 6},                     // vehicle id unlocked
    {"storyAtLeast", CallArg::Index},                      // current >= X or held >= X
    {"heldIndexAbove", CallArg::Index},                    // held story index > X
}};

/// Actions (`onAnswer`): run when the answer is shown, after `modify`.
inline constexpr std::array<CallDef, 12> kActionNames = {{
    {"setPendingItem", CallArg::Number, 1, 12},            // pending item id := n
    {"setPendingCar", CallArg::Number, 1, 6},              // pending vehicle id := n
    {"bayInventar", CallArg::Number, 1, 12, true},         // buy one item for its price
    {"bayCar", CallArg::Number, 1, 6, true},               // buy a vehicle for its price
    {"completequest"},                                     // have the running quest done for coupons
    {"complete1"},                                         // the seekers' send-off
    {"complete2"},                                         // the saw deal: quest 4
    {"saleStalker"},                                       // sell tins and sausage
    {"saleBandit"},                                        // sell gold nuts and chains
    {"unlockCar", CallArg::Number, 1, 6},
    {"unlockRace", CallArg::Number, 1, 10},
    {"setQuest", CallArg::Number, -1, 4},
}};

/// Text producers (`modify`): their whole-number result, followed by the language's
/// coupon word, is appended to the answer.
inline constexpr std::array<CallDef, 2> kModifyNames = {{
    {"countSaleStalker"},
    {"countSaleBandit"},
}};

// ---- The script as loaded ---------------------------------------------------------------

/// One named condition, action or text producer with its argument.
struct ScriptCall {
    std::string name;
    int number = 0;        ///< the Number argument (when not pending)
    bool pending = false;  ///< the argument is the pending item/vehicle id
    std::string index;     ///< the Index argument
    bool negate = false;   ///< conditions only: listed while the call returns false
    bool operator==(const ScriptCall&) const = default;
};

/// "hasItem(7)", "not checkMoneyQuest", "bayInventar(pending)", "storyAtLeast(idx9)".
std::string describeCall(const ScriptCall& call);

struct DialogEntry {
    std::string question;                    ///< the player's line; "" in an auto-answer node
    std::string answer;                  ///< the persona's reply
    std::optional<ScriptCall> modify;    ///< appends a computed text to the answer
    std::optional<std::string> nextIndex;  ///< absent: back to the held story index
    bool isCancel = false;               ///< confirming the answer closes the board
    bool unlocksQuest = false;            ///< confirming the answer starts quest 1
    std::vector<ScriptCall> checkShow;   ///< all must hold for the entry to be listed
    std::optional<ScriptCall> onAnswer;  ///< runs when the answer is shown
    bool isDefault = false;              ///< marks default-tree entries; not acted on
};

struct DialogNode {
    std::string index;
    std::vector<DialogEntry> entries;
    /// The persona speaks first: the first entry has no question.
    bool isAuto() const { return !entries.empty() && entries.front().question.empty(); }
};

using DialogTree = std::map<std::string, DialogNode, IndexLess>;

/// The whole script in one language.
struct DialogScript {
    std::string lng;                               ///< "eng", "rus"
    std::string couponWord;                        ///< " coupons", " купонов"
    std::map<std::string, DialogTree> personas;    ///< persona name -> its tree

    /// The node, or nullptr when the persona or the node does not exist.
    const DialogNode* findNode(std::string_view persona, std::string_view index) const;
};

/// A missing, unreadable or damaged script file. The message names the file and where in
/// it the fault is (line and column for syntax errors, persona/node/entry otherwise).
class DialogScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads `dataDir`/dialog/`lng`.json. `lng` must be a short lower-case word (it becomes
/// part of a path). Throws DialogScriptError.
DialogScript loadDialogScript(const std::string& dataDir, const std::string& lng);

/// Parses a script from text; `source` names it in error messages.
DialogScript parseDialogScript(const std::string& text, const std::string& source);

/// The rules an entry carries, without its texts: "question -> default2, closes, isdefault,
/// if hasItem(7), do setPendingItem(8)" ("auto" for an empty question, "back" without nextidx).
std::string describeEntryShape(const DialogEntry& entry);

/// Every way in which `b` differs from `a` in anything but the texts of `ques` and
/// `answer` and the coupon word: personas, node indexes, entries, fields, conditions,
/// actions. Empty when the two scripts have the same shape.
std::vector<std::string> shapeDifferences(const DialogScript& a, const DialogScript& b);

/// Every language of kDialogLanguages, keyed by `lng`. Throws DialogScriptError when a
/// file is missing or damaged, or when a language differs in shape from the first one
/// (the dialog engine may switch language between boards and relies on equal shapes).
std::map<std::string, DialogScript> loadDialogScripts(const std::string& dataDir);

} // namespace tarvik
