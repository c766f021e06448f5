// The one table that binds the names of the dialog script (conditions, actions, text
// producers) to the story actions. The names are the script's and keep its spelling.
#include <cstdio>
#include <string_view>

#include "story/story_actions.h"

namespace tarvik {

namespace {

/// Which pending id "pending" stands for in a call.
enum class Pending { None, Item, Car };

/// The argument of a call, as the bound function sees it.
struct Arg {
    // Already resolved by argumentOf, so a bound function never sees whether the script wrote a
    // number or "pending". Calls that take no number carry the 0 that ScriptCall starts with.
    int n = 0;
    // Refers to the text inside the ScriptCall being run, so it is valid only during that call; a
    // function that needs it later must copy it.
    const std::string& index;
};

// Each row fills exactly one of the three function pointers, and that pointer decides the role of
// the name. The callers test it for null, so an action named where a condition belongs is refused,
// not run.
struct Binding {
    std::string_view name;
    Pending pending = Pending::None;
    bool (*condition)(StoryActions&, const Arg&) = nullptr;
    void (*action)(StoryActions&, const Arg&) = nullptr;
    int (*modify)(StoryActions&) = nullptr;
};

// The fields are positional: an action needs one nullptr before its lambda, a text producer two.
// The lambdas must stay captureless to convert to plain function pointers. Names must be unique,
// because the lookup stops at the first match.
const Binding kBindings[] = {
    // conditions
    {"checkHelp", Pending::None, [](StoryActions& d, const Arg& a) { return d.checkHelp(a.n); }},
    {"checkMoneyQuest", Pending::None, [](StoryActions& d, const Arg&) { return d.checkMoneyQuest(); }},
    {"checkMoneyInventar", Pending::Item, [](StoryActions& d, const Arg& a) { return d.checkMoneyItem(a.n); }},
    {"checkMoneyCar", Pending::Car, [](StoryActions& d, const Arg& a) { return d.checkMoneyCar(a.n); }},
    {"checkFlashlight", Pending::None, [](StoryActions& d, const Arg&) { return d.checkFlashlight(); }},
    {"checkRespirator", Pending::None, [](StoryActions& d, const Arg&) { return d.checkRespirator(); }},
    {"checkBattery", Pending::None, [](StoryActions& d, const Arg&) { return d.checkBattery(); }},
    {"checkSaleStalker", Pending::None, [](StoryActions& d, const Arg&) { return d.canSellToStalker(); }},
    {"checkSaleBandit", Pending::None, [](StoryActions& d, const Arg&) { return d.canSellToBandit(); }},
    {"hasItem", Pending::None, [](StoryActions& d, const Arg& a) { return d.hasItem(a.n); }},
    {"hasCar", Pending::None, [](StoryActions& d, const Arg& a) { return d.hasCar(a.n); }},
    {"storyAtLeast", Pending::None, [](StoryActions& d, const Arg& a) { return d.storyAtLeast(a.index); }},
    {"heldIndexAbove", Pending::None, [](StoryActions& d, const Arg& a) { return d.heldIndexAbove(a.index); }},
    // actions
    {"setPendingItem", Pending::None, nullptr, [](StoryActions& d, const Arg& a) { d.pendingItem = a.n; }},
    {"setPendingCar", Pending::None, nullptr, [](StoryActions& d, const Arg& a) { d.pendingCar = a.n; }},
    {"bayInventar", Pending::Item, nullptr, [](StoryActions& d, const Arg& a) { d.buyItem(a.n); }},
    {"bayCar", Pending::Car, nullptr, [](StoryActions& d, const Arg& a) { d.buyCar(a.n); }},
    {"completequest", Pending::None, nullptr, [](StoryActions& d, const Arg&) { d.completeQuest(); }},
    {"complete1", Pending::None, nullptr, [](StoryActions& d, const Arg&) { d.complete1(); }},
    {"complete2", Pending::None, nullptr, [](StoryActions& d, const Arg&) { d.complete2(); }},
    {"saleStalker", Pending::None, nullptr, [](StoryActions& d, const Arg&) { d.sellToStalker(); }},
    {"saleBandit", Pending::None, nullptr, [](StoryActions& d, const Arg&) { d.sellToBandit(); }},
    {"unlockCar", Pending::None, nullptr, [](StoryActions& d, const Arg& a) { d.unlockCar(a.n); }},
    {"unlockRace", Pending::None, nullptr, [](StoryActions& d, const Arg& a) { d.unlockRace(a.n); }},
    {"setQuest", Pending::None, nullptr, [](StoryActions& d, const Arg& a) { d.setQuest(a.n); }},
    // text producers
    {"countSaleStalker", Pending::None, nullptr, nullptr, [](StoryActions& d) { return d.stalkerSaleValue(); }},
    {"countSaleBandit", Pending::None, nullptr, nullptr, [](StoryActions& d) { return d.banditSaleValue(); }},
};

// Exact, case-sensitive match. The result points into the static table, so it never dangles.
const Binding* findBinding(std::string_view name) {
    for (const Binding& b : kBindings)
        if (b.name == name) return &b;
    return nullptr;
}

// Pending ids are read when the call runs, not when the script is loaded: after setPendingItem(8),
// bayInventar(pending) gets 8, and a later setPendingItem changes what the same call buys.
int argumentOf(const StoryActions& d, const Binding& b, const ScriptCall& call) {
    if (!call.pending) return call.number;
    switch (b.pending) {
    case Pending::Item: return d.pendingItem;
    case Pending::Car: return d.pendingCar;
    case Pending::None: break;
    }
    // Reached when "pending" is used with a name that has no pending id; the call's own number
    // stands in.
    return call.number;
}

void reportUnbound(const ScriptCall& call, const char* kind) {
    std::fprintf(stderr, "tarvik: the dialog script names the %s \"%s\", which the game does not know\n", kind, call.name.c_str());
}

} // namespace

bool StoryActions::evalCondition(const ScriptCall& call) {
    const Binding* b = findBinding(call.name);
    if (!b || !b->condition) {
        reportUnbound(call, "condition");
        // Returned before negation is applied, so an unknown name fails even under "not" and its
        // entry stays unlisted.
        return false;
    }
    const bool result = b->condition(*this, Arg{argumentOf(*this, *b, call), call.index});
    // With no item 7 owned, hasItem(7) gives false and "not hasItem(7)" gives true.
    return call.negate ? !result : result;
}

// An unbound name is reported and changes nothing in the story. The negate flag has no effect
// here.
void StoryActions::runAction(const ScriptCall& call) {
    const Binding* b = findBinding(call.name);
    if (!b || !b->action) {
        reportUnbound(call, "action");
        return;
    }
    b->action(*this, Arg{argumentOf(*this, *b, call), call.index});
}

// Only the name of the call counts: its number, pending flag and index are ignored.
int StoryActions::evalModify(const ScriptCall& call) {
    const Binding* b = findBinding(call.name);
    if (!b || !b->modify) {
        reportUnbound(call, "text producer");
        return 0;
    }
    return b->modify(*this);
}

// Checks the vocabulary against the table, role included, and not the reverse: a bound name absent
// from the vocabulary goes unreported. An empty result means every listed name can run.
std::vector<std::string> StoryActions::unboundNames() {
    std::vector<std::string> missing;
    for (const CallDef& rule : kConditionNames)
        if (const Binding* b = findBinding(rule.name); !b || !b->condition) missing.emplace_back(rule.name);
    for (const CallDef& rule : kActionNames)
        if (const Binding* b = findBinding(rule.name); !b || !b->action) missing.emplace_back(rule.name);
    for (const CallDef& rule : kModifyNames)
        if (const Binding* b = findBinding(rule.name); !b || !b->modify) missing.emplace_back(rule.name);
    return missing;
}

} // namespace tarvik
