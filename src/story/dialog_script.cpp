/*
 * Turns the dialog JSON of a language into a `DialogScript` and rejects malformed input with a
 * `DialogScriptError` that names the file and, below the top level, the place in it.
 * `loadDialogScripts` loads the languages one by one; each text goes through `parseDialogScript`,
 * which descends from personas to nodes, entries and calls, and the first fault ends the load.
 * Once every language has parsed, their trees are compared, because a saved dialog index must lead
 * through the same structure whichever language is on. The index comparisons at the top stand
 * apart from parsing: they order story positions by their bytes.
 */
#include "story/dialog_script.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/json_number.h"

namespace tarvik {

using nlohmann::json;

// ---- Dialog indexes ------------------------------------------------------------------

int compareIndex(std::string_view a, std::string_view b) {
    // memcmp compares as unsigned char, whatever the signedness of char.
    const std::size_t n = std::min(a.size(), b.size());
    // An empty view may carry a null data pointer, which `memcmp` must not be given even for a
    // length of zero.
    if (n > 0) {
        if (const int c = std::memcmp(a.data(), b.data(), n); c != 0) return c < 0 ? -1 : 1;
    }
    // With the common part equal, the shorter index comes first: "idx_1" is below "idx_10". The
    // order is that of text, not of numbers, so "idx_9" is above "idx_10", and numbers order
    // properly only when written with the same count of digits. "default" sorts below every "idx"
    // index, and an empty index below everything else.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool indexAtLeast(std::string_view index, std::string_view threshold) { return compareIndex(index, threshold) >= 0; }

// Strict, unlike `indexAtLeast`: an index equal to the threshold does not count.
bool indexAbove(std::string_view index, std::string_view threshold) { return compareIndex(index, threshold) > 0; }

// While a persona's default tree is open, the current index is "default", which is below any "idx"
// threshold, and the real story position waits in the held index. Testing both keeps the answer
// right in either state; an empty held index fails any non-empty threshold.
bool storyAtLeast(std::string_view currentIndex, std::string_view heldIndex, std::string_view threshold) {
    return indexAtLeast(currentIndex, threshold) || indexAtLeast(heldIndex, threshold);
}

namespace {

// True for an empty text, which lets a bare "default" pass; where digits are required, the caller
// must check the length itself.
bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Only calls that take a number carry one; the name tells which do.
bool takesNumber(std::string_view name) {
    // A generic parameter, since the length of each table is part of its `std::array` type.
    auto has = [&](const auto& defs) {
        return std::any_of(defs.begin(), defs.end(), [&](const CallDef& rule) { return rule.name == name && rule.arg == CallArg::Number; });
    };
    return has(kConditionNames) || has(kActionNames) || has(kModifyNames);
}

} // namespace

// Accepts "default", "default2", "idx7" and "idx_7"; refuses "idx", "idx_" and the empty text.
// This checks the form, not whether such a node exists.
bool isWellFormedIndex(std::string_view index) {
    if (index.starts_with("default")) return allDigits(index.substr(7));
    // Must come before the plain "idx" test, which would also match "idx_7" and then refuse its
    // rest, "_7".
    if (index.starts_with("idx_")) return index.size() > 4 && allDigits(index.substr(4));
    if (index.starts_with("idx")) return index.size() > 3 && allDigits(index.substr(3));
    return false;
}

// The text serves comparison as well as messages: `shapeDifferences` sees two calls as equal when
// their descriptions are equal, so whatever changes a call's meaning has to appear here. A negated
// call `x` with the number 4 gives "not x(4)".
std::string describeCall(const ScriptCall& call) {
    std::string s = call.negate ? "not " + call.name : call.name;
    if (call.pending) s += "(pending)";
    else if (!call.index.empty()) s += "(" + call.index + ")";
    else if (takesNumber(call.name)) s += "(" + std::to_string(call.number) + ")";
    return s;
}

// Returns a pointer into this script, valid until the script is changed or destroyed. An unknown
// persona and an unknown index both give nullptr, which the runner takes as the sign to fall back
// to the "default" node.
const DialogNode* DialogScript::findNode(std::string_view persona, std::string_view index) const {
    const auto p = personas.find(std::string(persona));
    if (p == personas.end()) return nullptr;
    const auto n = p->second.find(index);
    return n == p->second.end() ? nullptr : &n->second;
}

// ---- Parsing -----------------------------------------------------------------------------

namespace {

/// Builds error messages that say where in the file the fault is.
struct Where {
    // Held by reference, so a `Where` must not outlive the source name it was made with; the path
    // is a copy, because each level extends its own.
    const std::string& source;
    std::string path;

    // Never returns, and callers rely on it: they use the checked value right after the test
    // without an else branch. A nested fault reads like "file: persona, idx_3, entry 2: reason".
    [[noreturn]] void fail(const std::string& what) const {
        throw DialogScriptError(source + ": " + (path.empty() ? "" : path + ": ") + what);
    }
    Where at(const std::string& part) const { return Where{source, path.empty() ? part : path + ", " + part}; }
};

template <std::size_t N>
const CallDef* findDef(const std::array<CallDef, N>& defs, std::string_view name) {
    for (const CallDef& rule : defs)
        if (rule.name == name) return &rule;
    return nullptr;
}

enum class CallKind { Condition, Action, Modify };

const char* kindWord(CallKind kind) {
    switch (kind) {
    case CallKind::Condition: return "condition";
    case CallKind::Action: return "action";
    case CallKind::Modify: return "modify";
    }
    return "call";
}

const CallDef* defFor(CallKind kind, std::string_view name) {
    switch (kind) {
    case CallKind::Condition: return findDef(kConditionNames, name);
    case CallKind::Action: return findDef(kActionNames, name);
    case CallKind::Modify: return findDef(kModifyNames, name);
    }
    // No enumerator gets here; the lookup above covers the three kinds.
    return nullptr;
}

/// A call is a name ("complete1") or an object {"call": name, "arg": ..., "not": true}.
ScriptCall parseCall(const json& j, CallKind kind, const Where& where) {
    ScriptCall call;
    // Points into `j` and stays null when the field is absent, so a missing argument differs from
    // an explicit JSON null.
    const json* arg = nullptr;
    if (j.is_string()) {
        call.name = j.get<std::string>();
    } else if (j.is_object()) {
        // Object keys arrive in sorted order, "arg" before "call", so the argument is only
        // remembered here and checked once the name has told which kind it needs.
        for (const auto& [key, value] : j.items()) {
            if (key == "call") {
                if (!value.is_string()) where.fail("\"call\" must be a name");
                call.name = value.get<std::string>();
            } else if (key == "arg") {
                arg = &value;
            } else if (key == "not") {
                if (kind != CallKind::Condition) where.fail("only a condition can be negated");
                if (!value.is_boolean()) where.fail("\"not\" must be true or false");
                call.negate = value.get<bool>();
            } else {
                where.fail("unknown field \"" + key + "\" in a " + kindWord(kind));
            }
        }
        if (call.name.empty()) where.fail(std::string("a ") + kindWord(kind) + " without \"call\"");
    } else {
        where.fail(std::string("a ") + kindWord(kind) + " must be a name or an object");
    }

    // Each kind has its own table, so a name known only as an action is refused where a condition
    // is expected.
    const CallDef* rule = defFor(kind, call.name);
    if (!rule) where.fail(std::string("unknown ") + kindWord(kind) + " \"" + call.name + "\"");

    const std::string named = std::string(kindWord(kind)) + " \"" + call.name + "\"";
    switch (rule->arg) {
    case CallArg::None:
        if (arg) where.fail(named + " takes no argument");
        break;
    case CallArg::Number:
        if (!arg) where.fail(named + " needs an argument");
        // Where the rule does not allow "pending", the word falls through to the whole-number
        // error below. The type test comes first because `get<std::string>` throws on a value of
        // another type.
        if (arg->is_string() && rule->pendingOk && arg->get<std::string>() == "pending") {
            call.pending = true;
        } else if (arg->is_number_integer()) {
            // A number written as 3.0 does not reach this point, since JSON holds it as a
            // floating-point value. An integer that `wholeNumber` cannot deliver gets the same
            // range message as one outside the limits, and both limits are themselves allowed.
            const auto n = wholeNumber(*arg);
            if (!n || *n < rule->lo || *n > rule->hi)
                where.fail(named + " argument " + arg->dump() + " is outside " + std::to_string(rule->lo) + ".." +
                           std::to_string(rule->hi));
            call.number = *n;
        } else {
            where.fail(named + (rule->pendingOk ? " needs a whole number or \"pending\"" : " needs a whole number"));
        }
        break;
    case CallArg::Index:
        if (!arg || !arg->is_string()) where.fail(named + " needs a dialog index");
        call.index = arg->get<std::string>();
        if (!isWellFormedIndex(call.index)) where.fail(named + ": \"" + call.index + "\" is no dialog index");
        break;
    }
    return call;
}

// An empty text passes; callers that need content test for it themselves.
std::string requireText(const json& value, const std::string& field, const Where& where) {
    if (!value.is_string()) where.fail("\"" + field + "\" must be a text");
    return value.get<std::string>();
}

DialogEntry parseEntry(const json& j, const Where& where) {
    if (!j.is_object()) where.fail("an entry must be an object");
    DialogEntry e;
    for (const auto& [key, value] : j.items()) {
        // Carries the field name for the calls, whose messages do not mention it; the plain fields
        // name themselves in their text and use `where`.
        const Where field = where.at(key);
        if (key == "ques") {
            e.question = requireText(value, key, where);
        } else if (key == "answer") {
            e.answer = requireText(value, key, where);
        } else if (key == "nextidx") {
            e.nextIndex = requireText(value, key, where);
            // Only the form is checked. An index without a node in this persona's tree is
            // accepted, and the runner then holds that story position and shows the default tree.
            if (!isWellFormedIndex(*e.nextIndex)) where.fail("\"" + *e.nextIndex + "\" is no dialog index");
        } else if (key == "iscancel") {
            // Comparing whole JSON values also refuses false, 1 and "true": the flag is either
            // true or left out, so there is one way to write each state.
            if (value != json(true)) where.fail("\"iscancel\" must be true (or left out)");
            e.isCancel = true;
        } else if (key == "unlockquest") {
            if (value != json(1)) where.fail("\"unlockquest\" must be 1 (or left out)");
            e.unlocksQuest = true;
        } else if (key == "isdefault") {
            if (value != json(true)) where.fail("\"isdefault\" must be true (or left out)");
            e.isDefault = true;
        } else if (key == "modify") {
            e.modify = parseCall(value, CallKind::Modify, field);
        } else if (key == "onAnswer") {
            e.onAnswer = parseCall(value, CallKind::Action, field);
        } else if (key == "checkShow") {
            if (value.is_array()) {
                // An entry without conditions leaves the field out. When several are listed, the
                // runner shows the entry only if all of them hold.
                if (value.empty()) where.fail("\"checkShow\" lists no condition");
                for (std::size_t i = 0; i < value.size(); ++i)
                    e.checkShow.push_back(parseCall(value[i], CallKind::Condition, field.at("condition " + std::to_string(i + 1))));
            } else {
                e.checkShow.push_back(parseCall(value, CallKind::Condition, field));
            }
        } else {
            where.fail("unknown field \"" + key + "\"");
        }
    }
    // Tests for the key rather than for text, because an empty "ques" is legal and marks an
    // auto-answer. The answer test below catches a missing answer and an empty one alike.
    if (!j.contains("ques")) where.fail("entry without \"ques\"");
    if (e.answer.empty()) where.fail("entry without an answer");
    return e;
}

DialogNode parseNode(const std::string& index, const json& j, const Where& where) {
    if (!isWellFormedIndex(index)) where.fail("\"" + index + "\" is no dialog index");
    if (!j.is_array() || j.empty()) where.fail("a node must be a non-empty list of entries");
    DialogNode node;
    node.index = index;
    // The order in the file is kept: an entry's place, from 1, is the number the player sees and
    // the one `showAnswer` takes.
    for (std::size_t i = 0; i < j.size(); ++i) node.entries.push_back(parseEntry(j[i], where.at("entry " + std::to_string(i + 1))));
    // The engine answers an empty first question at once; anywhere else it would list an
    // empty line, so an empty question belongs only to a node of one entry.
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        if (node.entries[i].question.empty() && node.entries.size() != 1)
            where.at("entry " + std::to_string(i + 1)).fail("an empty question is only allowed in a node of one entry");
    }
    return node;
}

/// Parser callback that refuses duplicate keys, which JSON would otherwise resolve
/// silently by keeping the last one (a lost node).
class DuplicateKeyGuard {
public:
    // Keeps a reference to the source name, which must live until the parse ends.
    explicit DuplicateKeyGuard(const std::string& source) : source_(source) {}
    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
        // One key set for each object still open, innermost last. Two personas may therefore both
        // have "idx_1", while a second "idx_1" within one persona is refused.
        case json::parse_event_t::object_start: keys_.emplace_back(); break;
        case json::parse_event_t::object_end: keys_.pop_back(); break;
        case json::parse_event_t::key:
            if (!keys_.back().insert(parsed.get<std::string>()).second)
                throw DialogScriptError(source_ + ": the key \"" + parsed.get<std::string>() + "\" appears twice in one object");
            break;
        default: break;
        }
        // Keeps the parsed value; the guard inspects the input and filters nothing out.
        return true;
    }

private:
    const std::string& source_;
    std::vector<std::set<std::string>> keys_;
};

} // namespace

DialogScript parseDialogScript(const std::string& text, const std::string& source) {
    json root;
    try {
        root = json::parse(text, DuplicateKeyGuard(source));
    } catch (const json::exception& e) {
        // A syntax error or a number too large for a double; the library's message carries
        // "at line L, column C".
        throw DialogScriptError(source + ": not valid JSON: " + e.what());
    }
    // An empty path, so faults at the top level show only the file name before the reason.
    const Where top{source, ""};
    if (!root.is_object()) top.fail("the file must hold one object");

    DialogScript script;
    for (const auto& [key, value] : root.items()) {
        if (key == "language") {
            script.lng = requireText(value, key, top);
        } else if (key == "couponWord") {
            script.couponWord = requireText(value, key, top);
        } else if (key == "personas") {
            if (!value.is_object()) top.fail("\"personas\" must be an object");
            for (const auto& [persona, tree] : value.items()) {
                const Where where = top.at(persona);
                if (std::find(kPersonas.begin(), kPersonas.end(), persona) == kPersonas.end()) where.fail("unknown persona");
                if (!tree.is_object()) where.fail("a persona must map node indexes to nodes");
                // Creates the persona's tree even before a node is read; an empty tree is then
                // refused for lacking "default".
                DialogTree& nodes = script.personas[persona];
                // `emplace` would ignore an index already present, but repeated keys have been
                // refused during the parse.
                for (const auto& [index, node] : tree.items()) nodes.emplace(index, parseNode(index, node, where.at(index)));
                // The runner goes to this node when the persona has nothing for the current story
                // position, so every tree must have it.
                if (!nodes.count("default")) where.fail("no \"default\" node");
            }
        } else {
            top.fail("unknown field \"" + key + "\"");
        }
    }
    // Asks the JSON itself, since an empty "couponWord" is allowed and the parsed field could not
    // tell it from a missing one.
    for (const char* required : {"language", "couponWord", "personas"})
        if (!root.contains(required)) top.fail(std::string("no \"") + required + "\"");
    // Together with the refusal of unknown personas, this makes the script's personas exactly
    // those of `kPersonas`.
    for (std::string_view persona : kPersonas)
        if (!script.personas.count(std::string(persona))) top.fail("persona \"" + std::string(persona) + "\" is missing");
    return script;
}

DialogScript loadDialogScript(const std::string& dataDir, const std::string& lng) {
    // The language comes from the save file; it must not be able to reach other paths.
    const bool wordOk = !lng.empty() && lng.size() <= 8 && std::all_of(lng.begin(), lng.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // Thrown before the path is built. One to eight letters a to z leave no room for a dot or a
    // slash: "eng" passes, "../x" does not.
    if (!wordOk) throw DialogScriptError("dialog script: \"" + lng + "\" is no language name");

    const std::string path = dataDir + "/dialog/" + lng + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DialogScriptError(path + ": cannot be opened");
    std::ostringstream text;
    // An empty file inserts nothing, so the text stays empty and the parser reports it as invalid
    // JSON.
    text << in.rdbuf();
    if (in.bad()) throw DialogScriptError(path + ": cannot be read");

    DialogScript script = parseDialogScript(text.str(), path);
    // Catches a file stored under another language's name, which would otherwise load and show the
    // wrong language.
    if (script.lng != lng) throw DialogScriptError(path + ": says it is \"" + script.lng + "\", expected \"" + lng + "\"");
    return script;
}

// ---- Comparing the languages ---------------------------------------------------------------

std::string describeEntryShape(const DialogEntry& e) {
    // The wording is left out because translations differ in it; of the question only its
    // emptiness counts. An entry that leads to "idx_3" and closes the board gives "question ->
    // idx_3, closes". Conditions are written in file order, so the same ones in another order
    // count as a difference.
    std::string s;
    s += e.question.empty() ? "auto" : "question";
    s += e.nextIndex ? " -> " + *e.nextIndex : " back";
    if (e.isCancel) s += ", closes";
    if (e.unlocksQuest) s += ", unlockquest";
    if (e.isDefault) s += ", isdefault";
    for (const ScriptCall& c : e.checkShow) s += ", if " + describeCall(c);
    if (e.modify) s += ", modify " + describeCall(*e.modify);
    if (e.onAnswer) s += ", do " + describeCall(*e.onAnswer);
    return s;
}

// An empty result means that both languages have the same structure. The first loop finds what `b`
// lacks or has differently; what `a` lacks is gathered by the loops after it.
std::vector<std::string> shapeDifferences(const DialogScript& a, const DialogScript& b) {
    std::vector<std::string> out;
    const std::string la = a.lng, lb = b.lng;
    for (const auto& [persona, treeA] : a.personas) {
        const auto pb = b.personas.find(persona);
        if (pb == b.personas.end()) {
            out.push_back(persona + ": missing in " + lb);
            continue;
        }
        const DialogTree& treeB = pb->second;
        for (const auto& [index, nodeA] : treeA) {
            const auto nb = treeB.find(index);
            if (nb == treeB.end()) {
                out.push_back(persona + "/" + index + ": missing in " + lb);
                continue;
            }
            const DialogNode& nodeB = nb->second;
            // Entries are matched by position, so unequal counts give one message, such as "3
            // entries in eng, 2 in rus", instead of a mismatch for each shifted entry.
            if (nodeA.entries.size() != nodeB.entries.size()) {
                out.push_back(persona + "/" + index + ": " + std::to_string(nodeA.entries.size()) + " entries in " + la + ", " +
                              std::to_string(nodeB.entries.size()) + " in " + lb);
                continue;
            }
            for (std::size_t i = 0; i < nodeA.entries.size(); ++i) {
                const std::string sa = describeEntryShape(nodeA.entries[i]);
                const std::string sb = describeEntryShape(nodeB.entries[i]);
                if (sa != sb)
                    out.push_back(persona + "/" + index + " entry " + std::to_string(i + 1) + ": " + la + " [" + sa + "], " + lb + " [" +
                                  sb + "]");
            }
        }
        for (const auto& [index, nodeB] : treeB)
            if (!treeA.count(index)) out.push_back(persona + "/" + index + ": missing in " + la);
    }
    for (const auto& [persona, treeB] : b.personas)
        if (!a.personas.count(persona)) out.push_back(persona + ": missing in " + la);
    return out;
}

std::map<std::string, DialogScript> loadDialogScripts(const std::string& dataDir) {
    std::map<std::string, DialogScript> scripts;
    // One unreadable language throws and discards those already loaded. `DialogRunner::init` then
    // loads the languages singly, without the comparison below.
    for (std::string_view lng : kDialogLanguages) scripts.emplace(std::string(lng), loadDialogScript(dataDir, std::string(lng)));
    const DialogScript& first = scripts.at(std::string(kDialogLanguages.front()));
    for (const auto& [lng, script] : scripts) {
        // The first language is also compared with itself, which yields no differences.
        const std::vector<std::string> diffs = shapeDifferences(first, script);
        // Names the first difference and counts the rest: three differences end in "(and 2 more)".
        if (!diffs.empty())
            throw DialogScriptError(dataDir + "/dialog/" + lng + ".json: differs from " + first.lng + ".json: " + diffs.front() +
                                    (diffs.size() > 1 ? " (and " + std::to_string(diffs.size() - 1) + " more)" : ""));
    }
    return scripts;
}

} // namespace tarvik
