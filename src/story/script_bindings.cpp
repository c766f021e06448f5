// The one table that binds the names of the dialog script (conditions, actions, text
// producers) to the story functions of `dialogdata`.
#include <cstdio>
#include <string_view>

#include "core/app_context.h"
#include "core/settings.h"
#include "story/dialog_data.h"

namespace tarvik {

namespace {

/// Which pending id "pending" stands for in a call.
enum class Pending { None, Item, Car };

/// The argument of a call, as the bound function sees it.
struct Arg {
    int n = 0;
    const std::string& index;
};

struct Binding {
    std::string_view name;
    Pending pending = Pending::None;
    bool (*condition)(DialogData&, const Arg&) = nullptr;
    void (*action)(DialogData&, const Arg&) = nullptr;
    int (*modify)(DialogData&) = nullptr;
};

const Binding kBindings[] = {
    // conditions
    {"checkHelp", Pending::None, [](DialogData& d, const Arg& a) { return d.checkHelp(a.n); }},
    {"checkMoneyQuest", Pending::None, [](DialogData& d, const Arg&) { return d.checkMoneyQuest(); }},
    {"checkMoneyInventar", Pending::Item, [](DialogData& d, const Arg& a) { return d.checkMoneyItem(a.n); }},
    {"checkMoneyCar", Pending::Car, [](DialogData& d, const Arg& a) { return d.checkMoneyCar(a.n); }},
    {"checkFlashlight", Pending::None, [](DialogData& d, const Arg&) { return d.checkFlashlight(); }},
    {"checkRespirator", Pending::None, [](DialogData& d, const Arg&) { return d.checkRespirator(); }},
    {"checkBattery", Pending::None, [](DialogData& d, const Arg&) { return d.checkBattery(); }},
    {"checkSaleStalker", Pending::None, [](DialogData& d, const Arg&) { return d.canSellToStalker(); }},
    {"checkSaleBandit", Pending::None, [](DialogData& d, const Arg&) { return d.canSellToBandit(); }},
    {"hasItem", Pending::None, [](DialogData& d, const Arg& a) { return d.hasItem(a.n); }},
    {"hasCar", Pending::None, [](DialogData& d, const Arg& a) { return d.hasCar(a.n); }},
    {"storyAtLeast", Pending::None,
     [](DialogData& d, const Arg& a) { return storyAtLeast(d.currentIndex(), d.heldIndex(), a.index); }},
    {"heldIndexAbove", Pending::None, [](DialogData& d, const Arg& a) { return indexAbove(d.heldIndex(), a.index); }},
    // actions
    {"setPendingItem", Pending::None, nullptr, [](DialogData& d, const Arg& a) { d.pendingItem = a.n; }},
    {"setPendingCar", Pending::None, nullptr, [](DialogData& d, const Arg& a) { d.pendingCar = a.n; }},
    {"bayInventar", Pending::Item, nullptr, [](DialogData& d, const Arg& a) { d.buyItem(a.n); }},
    {"bayCar", Pending::Car, nullptr, [](DialogData& d, const Arg& a) { d.buyCar(a.n); }},
    {"completequest", Pending::None, nullptr, [](DialogData& d, const Arg&) { d.completeQuest(); }},
    {"complete1", Pending::None, nullptr, [](DialogData& d, const Arg&) { d.complete1(); }},
    {"complete2", Pending::None, nullptr, [](DialogData& d, const Arg&) { d.complete2(); }},
    {"saleStalker", Pending::None, nullptr, [](DialogData& d, const Arg&) { d.sellToStalker(); }},
    {"saleBandit", Pending::None, nullptr, [](DialogData& d, const Arg&) { d.sellToBandit(); }},
    {"unlockCar", Pending::None, nullptr, [](DialogData& d, const Arg& a) { d.settings().store.unlockCar(a.n); }},
    {"unlockRace", Pending::None, nullptr, [](DialogData& d, const Arg& a) { d.settings().store.unlockRace(a.n); }},
    {"setQuest", Pending::None, nullptr, [](DialogData& d, const Arg& a) { d.settings().store.setQuest(a.n); }},
    // text producers
    {"countSaleStalker", Pending::None, nullptr, nullptr, [](DialogData& d) { return d.stalkerSaleValue(); }},
    {"countSaleBandit", Pending::None, nullptr, nullptr, [](DialogData& d) { return d.banditSaleValue(); }},
};

const Binding* findBinding(std::string_view name) {
    for (const Binding& b : kBindings)
        if (b.name == name) return &b;
    return nullptr;
}

int argumentOf(const DialogData& d, const Binding& b, const ScriptCall& call) {
    if (!call.pending) return call.number;
    switch (b.pending) {
    case Pending::Item: return d.pendingItem;
    case Pending::Car: return d.pendingCar;
    case Pending::None: break;
    }
    return call.number;
}

void reportUnbound(const ScriptCall& call, const char* kind) {
    std::fprintf(stderr, "tarvik: the dialog script names the %s \"%s\", which the game does not know\n", kind,
                 call.name.c_str());
}

} // namespace

bool DialogData::evalCondition(const ScriptCall& call) {
    const Binding* b = findBinding(call.name);
    if (!b || !b->condition) {
        reportUnbound(call, "condition");
        return false;
    }
    const bool result = b->condition(*this, Arg{argumentOf(*this, *b, call), call.index});
    return call.negate ? !result : result;
}

void DialogData::runAction(const ScriptCall& call) {
    const Binding* b = findBinding(call.name);
    if (!b || !b->action) {
        reportUnbound(call, "action");
        return;
    }
    b->action(*this, Arg{argumentOf(*this, *b, call), call.index});
}

int DialogData::evalModify(const ScriptCall& call) {
    const Binding* b = findBinding(call.name);
    if (!b || !b->modify) {
        reportUnbound(call, "text producer");
        return 0;
    }
    return b->modify(*this);
}

std::vector<std::string> DialogData::unboundNames() {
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
