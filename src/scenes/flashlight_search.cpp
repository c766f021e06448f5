/*
 * Runs one visit to a dark search scene set out by a SearchDef, from the battery check on entry to
 * the return to the bar. create either shows the no-battery alert over an empty root, or stacks
 * backgrounds, quest object, loot, covers and foreground in a masked layer, with the clock and
 * back button in an unmasked one above. The items' touch handlers return false, so the same touch
 * goes on to the layer's drag, which moves the light. Once a way out is taken, leaving_ makes the
 * button, the object and the loot ignore touches. Delayed callbacks that use the scene go through
 * whileAlive, which unloadMe switches off.
 */
#include "scenes/flashlight_search.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/corner_button.h"
#include "core/director.h"
#include "core/focus_ring.h"
#include "core/scene_names.h"
#include "core/functions.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "tracks/countdown.h"

namespace tarvik {

namespace {

constexpr const char* kLootFolder = "media/play/quests/all/";
constexpr const char* kLightMask = "media/play/quests/2/circlemask.png";
constexpr double kLootWidth = 57, kLootHeight = 31;
/// Minutes of light per battery, and with the special flashlight.
constexpr int kBatteryMinutes = 1, kFlashlightMinutes = 10;
constexpr double kBatteryLight = 0.8, kFlashlightLight = 1.2;
/// One item is always there; six more each have 30 chances in 100.
constexpr int kLootTries = 7, kLootChanceAbove = 70;

/// The two alerts of the search, in the player's language.
struct AlertTexts {
    const char* title;
    // Message, count and suffix are joined as they stand, so the spaces at their ends matter: with
    // 2 left the English alert reads "Remaining 2 pieces".
    const char* message;
    const char* suffix;
    const char* ok;
    const char* cancel;
};
constexpr AlertTexts kNoBattery[2] = {{"Oh...", "No battery", "", "Ok", ""}, {"Ой...", "Батареек нет", "", "Ok", ""}};
constexpr AlertTexts kNextBattery[2] = {
    {"Hmmm...", "Replace the batteries? Remaining ", " pieces ", "Ok", "Cancel"},
    {"Хммм...", "Заменить батарейки? Осталось еще ", " штук ", "Да", "Нет"},
};

// Any language other than "rus" gets the English texts at index 0.
const AlertTexts& inLanguage(const AlertTexts (&texts)[2], const std::string& lng) { return texts[lng == "rus" ? 1 : 0]; }

} // namespace

// The half unit of tolerance absorbs rounding left after a slide out and back, so a cover that has
// returned counts as home.
bool FlashlightSearch::Cover::isAside() const { return image && std::abs(image->x - homeX) > 0.5; }

// Only a reference to def is kept, so the caller's SearchDef, with the spot arrays its spans point
// to, must outlive the scene.
FlashlightSearch::FlashlightSearch(AppContext& context, const SearchDef& def) : Scene(context), def_(def) {}

FlashlightSearch::~FlashlightSearch() = default;

int FlashlightSearch::batteries() const { return app.settings.store.itemCount(Item::Battery); }

// Takes a battery whichever light is in use. With none in store it does nothing, so a visit lit by
// the special flashlight can end through the same calls.
void FlashlightSearch::useBattery() {
    if (batteries() > 0) app.settings.store.removeItem(Item::Battery);
}

engine::GroupPtr FlashlightSearch::create() {
    auto& d = app.engine.display();
    auto& s = app.settings;
    app.functions.playMusic(app.functions.gameMusic);

    root_ = d.newGroup(nullptr);
    root_->name = "quest" + std::to_string(def_.quest);

    const bool hasFlashlight = s.store.itemCount(Item::SpecialFlashlight) > 0;
    // The gift must come before the check below: it turns an entry that would end in the alert
    // into a normal one-battery visit.
    if (def_.batteryGiftWhileQuestRuns && s.store.getQuest() == def_.quest && !hasFlashlight && batteries() <= 0)
        s.store.addItem(Item::Battery);
    // On this path the layers, the clock and the back button are never built, so searchLayer_
    // stays null and the alert is the way out.
    if (!hasFlashlight && batteries() <= 0) {
        showNoBattery();
        return root_;
    }

    overlay_ = app.loader.newLoader({s.profile.dWidth, s.profile.dHeight, false});
    overlay_->start();
    // Kept for the whole visit, because each later battery restarts the clock with the same number
    // of minutes.
    allowance_ = hasFlashlight ? kFlashlightMinutes : kBatteryMinutes;
    lightScale_ = hasFlashlight ? kFlashlightLight : kBatteryLight;

    searchLayer_ = d.newGroup(root_.get());
    searchLayer_->name = "search_layer";
    frontLayer_ = d.newGroup(root_.get());
    frontLayer_->name = "search_front";

    // The clock is only set up here; it starts when the overlay is taken away, so the loading time
    // costs no light.
    if (app.countdown) {
        CountdownOptions clock;
        clock.m = allowance_;
        clock.onComplete = whileAlive([this] { lightTimeOut(); });
        // The clock keeps its place on every profile.
        app.countdown->newCountdown(frontLayer_.get(), 490, 20, clock);
    }

    for (const std::string& picture : def_.backgrounds) app.functions.newScreenPicture(searchLayer_.get(), picture);
    // The order of these calls is the drawing order: covers must come after the object and the
    // loot to hide them, and the foreground goes over them all.
    if (s.store.getQuest() == def_.quest) placeQuestObject();
    placeLoot();
    if (!def_.coverFolder.empty()) placeCovers();
    auto front = app.functions.newScreenPicture(searchLayer_.get(), def_.foreground);
    front->name = "search_foreground";

    // Only the lit circle of the search layer shows; the front layer is not masked.
    searchLayer_->setMask(d.loadTexture(kLightMask));
    searchLayer_->maskScaleX = searchLayer_->maskScaleY = lightScale_;
    moveLight(s.profile.dWidth / 2, s.profile.dHeight / 2);
    searchLayer_->onTouch = [this](const engine::TouchEvent& e) { return onDrag(e); };

    buildFront();

    // The timer holds its own share of the overlay and so needs no member of the scene to stop it;
    // only the clock start depends on the scene being alive.
    LoadingOverlayPtr overlay = overlay_;
    auto startClock = whileAlive([this] {
        if (app.countdown) app.countdown->run({.m = allowance_, .s = 0});
    });
    app.engine.clock.performWithDelay(500, [overlay, startClock] {
        overlay->stop();  // even when the scene has been left meanwhile
        startClock();
    });
    return root_;
}

void FlashlightSearch::placeQuestObject() {
    const auto& s = app.settings;
    if (def_.objectSpots.empty()) return;
    objectSpot_ = app.engine.random.range(0, static_cast<int>(def_.objectSpots.size()) - 1);
    const SearchSpot& at = def_.objectSpots[static_cast<std::size_t>(objectSpot_)];
    const SearchObject& o = def_.object;
    // Both sides are divided by wQ to keep the picture's proportions, while its position follows
    // the stretched background with wQ and hQ.
    object_ = app.engine.display().newImageRect(searchLayer_.get(), o.picture, o.width / s.profile.wQ, o.height / s.profile.wQ);
    object_->name = "quest_object";
    object_->x = at.x / s.profile.wQ;
    object_->y = at.y / s.profile.hQ;
    // Never claims the touch: the light's drag sees it too.
    object_->onTouch = [this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Began && spotUncovered(objectSpot_)) findQuestObject();
        return false;
    };
    // Not reached when the definition has no object spots, so the dialog changes only if an object
    // was really placed.
    if (def_.entryDialogIdx) app.settings.store.setDialogIdx(*def_.entryDialogIdx);
}

void FlashlightSearch::placeLoot() {
    const auto& s = app.settings;
    auto& random = app.engine.random;
    if (def_.lootSpots.empty()) return;
    for (int n = 1; n <= kLootTries; ++n) {
        // The first try skips the roll. Each later one needs 71 to 100, so a visit has 1 to 7
        // items, 2.8 on average (1 + 6 x 0.3).
        if (n > 1 && random.range(1, 100) <= kLootChanceAbove) continue;
        const int kind = random.range(1, 4);
        // Spots are drawn independently, so two items may lie at the same one.
        const int spot = random.range(0, static_cast<int>(def_.lootSpots.size()) - 1);
        const SearchSpot& at = def_.lootSpots[static_cast<std::size_t>(spot)];
        auto image = app.engine.display().newImageRect(searchLayer_.get(), kLootFolder + std::to_string(kind) + ".png",
                                                       kLootWidth / s.profile.wQ, kLootHeight / s.profile.wQ);
        image->name = "loot_" + std::to_string(loot_.size() + 1);
        image->x = at.x / s.profile.wQ;
        image->y = at.y / s.profile.hQ;
        // The handler keeps an index, not a reference, because loot_ may move its elements as it
        // grows. Entries are never erased, so the index stays valid.
        const std::size_t index = loot_.size();
        image->onTouch = [this, index](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Began) takeLoot(index);
            return false;
        };
        loot_.push_back({image, kind, spot});
    }
}

void FlashlightSearch::placeCovers() {
    const auto& s = app.settings;
    // Cover i lies on loot spot i and uses picture i + 1, so the folder needs one picture per loot
    // spot. Each of these spots needs a direction of +1 or -1; with 0 the cover would never move
    // and its spot would stay shut.
    for (std::size_t i = 0; i < def_.lootSpots.size(); ++i) {
        const SearchSpot& at = def_.lootSpots[i];
        auto image = app.engine.display().newImage(searchLayer_.get(), def_.coverFolder + std::to_string(i + 1) + ".png");
        image->name = "cover_" + std::to_string(i + 1);
        image->xScale = 1 / s.profile.wQ;
        image->yScale = 1 / s.profile.hQ;
        image->x = at.x / s.profile.wQ;
        image->y = at.y / s.profile.hQ;
        image->onTouch = [this, i](const engine::TouchEvent& e) {
            if (e.phase != engine::TouchPhase::Began) return false;
            // The cover moves only after this touch has been handed on, so the touch that
            // uncovers an object never also takes it.
            app.engine.clock.performWithDelay(1, whileAlive([this, i] { slideCover(i); }));
            return false;
        };
        covers_.push_back({image, static_cast<int>(i), at.direction, image->x});
    }
}

void FlashlightSearch::buildFront() {
    // At (75 / wQ, 52), kept inside the screen.
    backButton_ = addCornerButton(app.engine, app.settings, *frontLayer_, "tobar", "search_tobar", "search_back",
                                  [this](const engine::TouchEvent& e) {
        // Leaving by the button still costs the battery whose light has begun.
        if (e.phase != engine::TouchPhase::Ended || leaving_) return;
        leaving_ = true;
        if (app.countdown) app.countdown->stop();
        useBattery();
        app.functions.playSound(app.functions.tapSound);
        app.director.changeScene(scene::kBar);
    });
    app.focus.addBack(backButton_);  // Escape leaves the search as the button does
    addLightToTheFocus();
}

// Keys and the gamepad hold the light: the arrows move it, Enter touches what lies in its
// middle as a finger there would (a cover slides aside, the object or loot is taken), and
// Escape leaves. The frame marks the point that Enter touches.
void FlashlightSearch::addLightToTheFocus() {
    constexpr double kStep = 20, kMark = 40;
    FocusOptions light;
    // Keys other than the arrows return false, which leaves them unhandled here.
    light.keys = [this](const std::string& key) {
        const auto& p = app.settings.profile;
        double dx = 0, dy = 0;
        if (key == "left" || key == "pad_left") dx = -kStep;
        else if (key == "right" || key == "pad_right") dx = kStep;
        else if (key == "up" || key == "pad_up") dy = -kStep;
        else if (key == "down" || key == "pad_down") dy = kStep;
        else return false;
        // Keys hold the light's centre on the screen: from x = 10 a step left gives -10, which
        // becomes 0. A drag has no such limit.
        moveLight(std::clamp(searchLayer_->maskX + dx, 0.0, p.dWidth), std::clamp(searchLayer_->maskY + dy, 0.0, p.dHeight));
        return true;
    };
    light.press = [this] {
        const double x = searchLayer_->maskX, y = searchLayer_->maskY;
        // Both touches fall on the light's centre, so the drag handler records a distance of zero
        // and the light stays put. The Ended touch is needed to release the focus that Began takes
        // for this finger.
        app.engine.injectTouch(engine::TouchPhase::Began, x, y, FocusRing::kKeyFinger);
        app.engine.injectTouch(engine::TouchPhase::Ended, x, y, FocusRing::kKeyFinger);
    };
    light.bounds = [this] {
        const double x = searchLayer_->maskX, y = searchLayer_->maskY;
        return engine::Bounds{x - kMark, y - kMark, x + kMark, y + kMark};
    };
    app.focus.add(searchLayer_, std::move(light));
    app.focus.focusOn(searchLayer_.get());
}

// Answers for loot and the quest object alike by matching the spot number with a cover's. In a
// scene with covers, objectSpots must therefore follow the numbering of lootSpots; a spot with no
// cover counts as open.
bool FlashlightSearch::spotUncovered(int spot) const {
    if (def_.coverFolder.empty()) return true;
    for (const Cover& c : covers_)
        if (c.spot == spot) return c.isAside();
    return true;
}

void FlashlightSearch::moveLight(double x, double y) {
    // There is no layer when the visit ended at the no-battery alert.
    if (!searchLayer_) return;
    searchLayer_->maskX = x;
    searchLayer_->maskY = y;
}

// With the light at x = 480 and a finger put down at 500, the distance kept is 20, so moving the
// finger to 530 puts the light at 510.
bool FlashlightSearch::onDrag(const engine::TouchEvent& e) {
    switch (e.phase) {
    case engine::TouchPhase::Began:
        app.engine.touch.setFocus(searchLayer_.get(), e.id);
        // The light keeps its distance to the finger rather than jumping under it.
        dragDx_ = e.x - searchLayer_->maskX;
        dragDy_ = e.y - searchLayer_->maskY;
        break;
    case engine::TouchPhase::Moved: moveLight(e.x - dragDx_, e.y - dragDy_); break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: app.engine.touch.setFocus(nullptr, e.id); break;
    }
    return true;
}

// The emptied entry stays in loot_ and the notExist test rejects it afterwards, so an item is paid
// out once.
void FlashlightSearch::takeLoot(std::size_t index) {
    Loot& item = loot_[index];
    if (leaving_ || notExist(item.image) || !spotUncovered(item.spot)) return;
    item.image->onTouch = nullptr;
    app.settings.store.addItem(item.kind);
    item.image->removeSelf();
}

void FlashlightSearch::findQuestObject() {
    if (leaving_ || notExist(object_)) return;
    leaving_ = true;
    // Stopped before the battery is taken, so the clock cannot run out during the departure and
    // take a second one.
    if (app.countdown) app.countdown->stop();
    object_->onTouch = nullptr;
    object_->removeSelf();
    object_.reset();
    auto& s = app.settings;
    if (def_.foundDialogIdx) s.store.setDialogIdx(*def_.foundDialogIdx);
    // The stored quest no longer matches def_.quest, so the next visit places no object and gives
    // no free battery.
    s.store.setQuest(-1);
    s.store.addItem(def_.object.item);
    useBattery();
    leaveSoon();
}

// Moves the cover by its own width on screen and turns its direction round, so the next touch
// brings it back. A cover 120 wide with wQ = 1.5 and direction +1 goes from x = 300 to 380, then
// to 300 again.
void FlashlightSearch::slideCover(std::size_t index) {
    Cover& c = covers_[index];
    if (notExist(c.image)) return;
    c.image->x += c.image->width() * c.image->xScale * c.direction;
    c.direction = -c.direction;
}

// The spent battery is removed before counting: with 2 in store the alert offers the 1 that
// remains, with 1 the visit ends without asking.
void FlashlightSearch::lightTimeOut() {
    useBattery();
    if (batteries() <= 0) {
        leaving_ = true;
        leaveSoon();
        return;
    }
    askForNextBattery(batteries());
}

void FlashlightSearch::askForNextBattery(int left) {
    const AlertTexts& t = inLanguage(kNextBattery, app.settings.store.game.lng);
    alertOpen_ = true;
    app.engine.alerts().show(t.title, t.message + std::to_string(left) + t.suffix, {t.ok, t.cancel}, whileAlive([this](int button) {
        alertOpen_ = false;
        // Buttons count from 1 in the order of the list, so 1 is ok. Refusing costs nothing more,
        // since lightTimeOut has already taken the spent battery.
        if (button == 1) {
            if (app.countdown) app.countdown->run({.m = allowance_, .s = 0});
            return;
        }
        leaving_ = true;
        leaveSoon();
    }),
        // Closed without a button: the player leaves, as with the second button, so the
        // clock is never left stopped with nothing to do.
                             whileAlive([this] {
        alertOpen_ = false;
        leaving_ = true;
        leaveSoon();
    }));
}

void FlashlightSearch::showNoBattery() {
    const AlertTexts& t = inLanguage(kNoBattery, app.settings.store.game.lng);
    alertOpen_ = true;
    // Takes any arguments because it serves both as the button callback, which gets a number, and
    // as the one for an alert closed without a button.
    auto leave = whileAlive([this](auto&&...) {
        alertOpen_ = false;
        leaveSoon();
    });
    app.engine.alerts().show(t.title, t.message, {t.ok}, leave, leave);
}

// The short delay lets the touch, clock or alert callback that asked for the change finish before
// the scene is replaced. If the scene has been left by then, nothing happens.
void FlashlightSearch::leaveSoon() {
    app.engine.clock.performWithDelay(1, whileAlive([this] { app.director.changeScene(scene::kBar); }));
}

// Liveness ends before the alert is cancelled, so a callback set off by the cancelling cannot ask
// for another scene change. The countdown belongs to the app and outlives the scene, so it has to
// be stopped here.
void FlashlightSearch::unloadMe() {
    if (app.countdown) app.countdown->stop();
    endLiveness();  // callbacks still pending (clock, timers, alert) find no scene
    if (alertOpen_) app.engine.alerts().cancel();
    alertOpen_ = false;
}

} // namespace tarvik
