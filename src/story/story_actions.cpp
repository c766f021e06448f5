// The story actions: what the script's answers change in the saved game. Every change
// goes through the save store, which writes it to the file at once.
#include <climits>
#include <cmath>
#include <functional>

#include "core/app_context.h"
#include "core/director.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "story/dialog_runner.h"
#include "story/story_actions.h"

namespace tarvik {

int StoryActions::countOf(int id) const {
    const auto it = app_.settings.store.inventory.find(id);
    return it == app_.settings.store.inventory.end() ? 0 : it->second.cnt;
}

/// A missing row has no price anybody can pay.
int StoryActions::priceOfItem(int id) const {
    const auto it = app_.settings.store.inventory.find(id);
    return it == app_.settings.store.inventory.end() ? INT_MAX : static_cast<int>(std::lround(it->second.price));
}

int StoryActions::priceOfCar(int id) const {
    const auto it = app_.settings.store.cars.find(id);
    return it == app_.settings.store.cars.end() ? INT_MAX : static_cast<int>(std::lround(it->second.price));
}

bool StoryActions::hasItem(int id) const { return countOf(id) > 0; }

bool StoryActions::hasItem(Item item) const { return hasItem(idOf(item)); }

bool StoryActions::hasCar(int id) const {
    const auto it = app_.settings.store.cars.find(id);
    return it != app_.settings.store.cars.end() && it->second.unlock > 0;
}

void StoryActions::complete1() {
    auto& s = app_.settings;
    dialog_.confirmAnswerByControlOnly();  // only the confirm control goes on from the send-off
    s.store.setDialogIdx("idx6");
    dialog_.setCurrentIndex("idx6");  // the closing of the board stores "idx6" again
    s.store.setQuest(2);
    if (!hasItem(Item::OldFlashlight)) s.store.addItem(Item::OldFlashlight);
    if (!hasItem(Item::Battery)) s.store.addItem(Item::Battery);
    dialog_.runCompletion();
}

void StoryActions::complete2() { app_.settings.store.setQuest(4); }

bool StoryActions::checkHelp(int quest) const { return app_.settings.store.getQuest() == quest; }

int StoryActions::questHelpPrice() const {
    const int quest = app_.settings.store.getQuest();
    if (quest >= 1 && quest <= 4) return kQuestHelpPrice[quest];
    return priceOfItem(idOf(Item::GasMask));
}

bool StoryActions::checkMoneyQuest() const { return questHelpPrice() <= app_.settings.store.game.money; }

void StoryActions::completeQuest() {
    auto& s = app_.settings;
    auto& clock = app_.engine.clock;
    // Quests 1 and 2 end in a rebuilt bar: the board goes first, then the scene, each from a
    // timer so that nothing is torn down inside the answer that asked for it.
    auto leaveForBar = [this, &clock] {
        clock.performWithDelay(1, [this] { dialog_.clearDialog(); });
        clock.performWithDelay(5, [this] { app_.director.changeScene(scene::kBar); });
    };
    // Each help is paid and given in one change of the save: a kill never keeps half of it.
    s.store.changeTogether([&] {
        switch (s.store.getQuest()) {
        case 1:
            leaveForBar();
            s.store.setQuest(-1);
            s.store.unlockCar(Car::Zaz);
            s.store.changeMoney(-kQuestHelpPrice[1]);
            s.store.setDialogIdx("idx5");
            dialog_.setHeldIndex("");
            break;
        case 2:
            leaveForBar();
            s.store.changeMoney(-kQuestHelpPrice[2]);
            s.store.setDialogIdx("idx7");
            s.store.setQuest(-1);
            s.store.addItem(Item::Pda);
            dialog_.setHeldIndex("");
            break;
        case 3:
            buyItem(idOf(Item::GasMask));
            s.store.setQuest(-1);
            break;
        case 4:
            s.store.setQuest(-1);
            for (int i = 0; i < 10; ++i) s.store.addItem(Item::Board);
            dialog_.setHeldIndex("idx_16");
            s.store.changeMoney(-kQuestHelpPrice[4]);
            break;
        case -1:
            // Only the trader's gas-mask offer leads here while no quest runs: it sells the mask.
            buyItem(idOf(Item::GasMask));
            break;
        default: break;
        }
    });
}

bool StoryActions::checkMoneyItem(int id) const { return priceOfItem(id) <= app_.settings.store.game.money; }

bool StoryActions::checkMoneyCar(int id) const { return priceOfCar(id) <= app_.settings.store.game.money; }

void StoryActions::buyItem(int id) {
    if (!app_.settings.store.inventory.count(id)) return;
    // The goods and the payment are saved together: a kill never keeps just one of them.
    app_.settings.store.changeTogether([&] {
        app_.settings.store.addItem(id);
        app_.settings.store.changeMoney(-priceOfItem(id));
        // Quest 3 is the search for a gas mask: one bought ends it as one found does, and only it.
        if (id == idOf(Item::GasMask) && app_.settings.store.getQuest() == 3) app_.settings.store.setQuest(-1);
    });
}

void StoryActions::buyCar(int id) {
    if (!app_.settings.store.cars.count(id)) return;
    app_.settings.store.changeTogether([&] {
        app_.settings.store.unlockCar(id);
        app_.settings.store.changeMoney(-priceOfCar(id));
    });
}

bool StoryActions::checkFlashlight() const { return !hasItem(Item::SpecialFlashlight) && storyAtLeast("idx6"); }

bool StoryActions::checkRespirator() const { return !hasItem(Item::GasMask) && storyAtLeast("idx9"); }

bool StoryActions::checkBattery() const { return app_.settings.store.itemCount(Item::Battery) < 2; }

namespace {
/// What the stock of two goods fetches: the save store credits each item's count x price.
int saleValue(const ItemRows& inventory, Item a, Item b) {
    long total = 0;
    for (Item item : {a, b})
        if (auto it = inventory.find(idOf(item)); it != inventory.end()) total += std::lround(it->second.cnt * it->second.price);
    return static_cast<int>(total);
}

// Sells all of both items in one save.
void sellBoth(SaveStore& store, Item a, Item b) {
    store.changeTogether([&] {
        store.sellItem(a);
        store.sellItem(b);
    });
}
} // namespace

bool StoryActions::canSellToStalker() const { return hasItem(Item::TinnedFood) || hasItem(Item::Sausage); }

int StoryActions::stalkerSaleValue() const { return saleValue(app_.settings.store.inventory, Item::TinnedFood, Item::Sausage); }

void StoryActions::sellToStalker() { sellBoth(app_.settings.store, Item::TinnedFood, Item::Sausage); }

bool StoryActions::canSellToBandit() const { return hasItem(Item::GoldNut) || hasItem(Item::GoldChain); }

int StoryActions::banditSaleValue() const { return saleValue(app_.settings.store.inventory, Item::GoldNut, Item::GoldChain); }

void StoryActions::sellToBandit() { sellBoth(app_.settings.store, Item::GoldNut, Item::GoldChain); }

} // namespace tarvik

namespace tarvik {

bool StoryActions::storyAtLeast(const std::string& index) const {
    return tarvik::storyAtLeast(dialog_.currentIndex(), dialog_.heldIndex(), index);
}

bool StoryActions::heldIndexAbove(const std::string& index) const { return indexAbove(dialog_.heldIndex(), index); }

void StoryActions::unlockCar(int id) { app_.settings.store.unlockCar(id); }

void StoryActions::unlockRace(int race) { app_.settings.store.unlockRace(race); }

void StoryActions::setQuest(int quest) { app_.settings.store.setQuest(quest); }

} // namespace tarvik
