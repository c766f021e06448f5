#pragma once
// The story actions: what the dialog script's conditions, actions and text producers do
// with the saved game (trade, quests, the send-off). The script names them; the one table
// of script_bindings.cpp binds each name to a function here.
#include <string>
#include <vector>

#include "store/records.h"
#include "story/dialog_script.h"
#include "engine/non_copyable.h"

namespace tarvik {

struct AppContext;
class DialogRunner;

/// The help prices of the trader by quest (quests 1 to 4): what `completeQuest` charges.
inline constexpr int kQuestHelpPrice[5] = {0, 100, 1000, 500, 3000};

class StoryActions : engine::NonCopyable {
public:
    /// `dialog` is the runner whose talk the actions move on (the send-off, the help).
    StoryActions(AppContext& app, DialogRunner& dialog) : app_(app), dialog_(dialog) {}

    int pendingItem = -1;  ///< item id whose price an answer last quoted
    int pendingCar = -1;   ///< vehicle id whose price an answer last quoted

    void complete1();   ///< the seekers' send-off: quest 2, flashlight and battery, the race start
    void complete2();   ///< the saw deal: quest 4
    bool checkHelp(int quest) const;
    void completeQuest();  ///< has the running quest done for coupons
    bool checkMoneyQuest() const;
    /// What having the running quest done costs; with no quest it is the gas mask's price,
    /// because only the trader's gas-mask offer leads into the help confirmation then.
    int questHelpPrice() const;
    bool checkMoneyItem(int id) const;
    bool checkMoneyCar(int id) const;
    void buyItem(int id);
    void buyCar(int id);
    bool checkFlashlight() const;
    bool checkRespirator() const;
    bool checkBattery() const;
    bool canSellToStalker() const;
    int stalkerSaleValue() const;
    void sellToStalker();
    bool canSellToBandit() const;
    int banditSaleValue() const;
    void sellToBandit();
    bool hasItem(int id) const;
    bool hasItem(Item item) const;
    bool hasCar(int id) const;
    bool storyAtLeast(const std::string& index) const;
    bool heldIndexAbove(const std::string& index) const;
    void unlockCar(int id);
    void unlockRace(int race);
    void setQuest(int quest);

    // ---- the script's names ---------------------------------------------------------------------

    /// Evaluates a condition, runs an action or computes a `modify` total, by the call's name.
    /// An unknown name is reported once and counts as a false condition / no action / 0.
    bool evalCondition(const ScriptCall& call);
    void runAction(const ScriptCall& call);
    int evalModify(const ScriptCall& call);
    /// The names of the script vocabulary that have no function bound (empty when complete).
    static std::vector<std::string> unboundNames();

private:
    int priceOfItem(int id) const;
    int priceOfCar(int id) const;
    int countOf(int id) const;

    AppContext& app_;
    DialogRunner& dialog_;
};

} // namespace tarvik
