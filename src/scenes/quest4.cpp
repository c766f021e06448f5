#include "scenes/quest4.h"

#include <algorithm>

#include "core/corner_button.h"
#include "core/director.h"
#include "core/focus_ring.h"
#include "core/scene_names.h"
#include "core/functions.h"
#include "core/loader.h"
#include "core/settings.h"
#include "scenes/puzzle_opening.h"
#include "engine/engine.h"
#include "scenes/touch_square.h"
#include "tracks/countdown.h"

namespace tarvik {

namespace {

constexpr int kBoardsForTheSaw = 10;
constexpr const char* kNextDialogIdx = "idx_16";

struct GearPoints {
    double startX, startY;  ///< where the gear lies on the bench
    double axleX, axleY;    ///< where it belongs
};
// Content pixels before division by gearQ (both coordinates).
constexpr GearPoints kPoints[Quest4::kGears] = {
    {767, 90, 106, 191},  {768, 328, 190, 319}, {769, 210, 96, 391}, {902, 200, 101, 497}, {900, 446, 255, 519},
    {766, 554, 357, 456}, {901, 320, 460, 394}, {902, 82, 491, 338}, {902, 566, 401, 247}, {766, 445, 554, 226},
};
constexpr double kGearSize = 192;
/// Half side of the square around a gear's or an axle's centre that takes its touches,
/// in content pixels on every screen: only a gear's middle selects it.
constexpr double kHitHalf = 50;
/// Radius of the invisible circle over each axle, content pixels on every screen.
constexpr double kTargetRadius = 25;
/// The final spin: two turns in 2000 ms.
constexpr double kSpinMs = 2000;
constexpr double kSpinDegrees = 720;
constexpr double kBackgroundW = 1136, kBackgroundH = 768;

/// Odd gears turn clockwise, even ones the other way.
double spinDirection(int gear) { return gear % 2 == 1 ? 1 : -1; }

/// The hit square of an object: within kHitHalf pixels of its centre on each axis.
bool isBound(const engine::DisplayObject& object, double x, double y) {
    const engine::Bounds b = object.contentBounds();
    return withinSquare(x, y, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, kHitHalf);
}

const std::string kDir = "media/play/quests/4/";

} // namespace

engine::GroupPtr Quest4::create() {
    auto& eng = app.engine;
    auto& d = eng.display();
    const auto& s = app.settings;
    const double q = s.profile.gearQ;

    auto [push, miss, loader, root] = openPuzzle(app, "quest4");
    push_ = push;
    miss_ = miss;
    auto bg = d.newImageRect(root.get(), kDir + "bg.jpg", kBackgroundW / q, kBackgroundH / q);
    bg->anchorX = 0;
    bg->anchorY = 0;
    bg->name = "quest4_bg";

    for (int i = 1; i <= kGears; ++i) {
        const GearPoints& p = kPoints[i - 1];
        const std::string n = std::to_string(i);
        Gear& g = gears_[static_cast<std::size_t>(i - 1)];
        g.image = d.newImageRect(root.get(), kDir + n + ".png", kGearSize / q, kGearSize / q);
        g.image->x = p.startX / q;
        g.image->y = p.startY / q;
        g.image->name = "quest4_gear" + n;
        g.image->onTouch = [this, i](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Began && e.target && isBound(*e.target, e.x, e.y)) onGear(i);
            return false;
        };
        g.target = d.newCircle(root.get(), p.axleX / q, p.axleY / q, kTargetRadius);
        g.target->setFillColor(1, 1, 1, 0);  // invisible, yet it takes touches
        g.target->name = "quest4_axle" + n;
        g.target->onTouch = [this, i](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && e.target && isBound(*e.target, e.x, e.y)) onTarget(i);
            return false;
        };
    }

    // At (75 / wQ, 52), kept inside the screen.
    backButton_ = addCornerButton(eng, s, *root, "tobar", "quest4_tobar", "quest4_back", [this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) back();
    });
    app.focus.addBack(backButton_);  // Escape leaves the puzzle as the button does
    // Keys and the gamepad reach the gears on the bench, then the axles; Enter acts as a
    // touch on the gear's middle or on the axle. A set gear takes no more presses.
    for (int i = 1; i <= kGears; ++i) {
        app.focus.add(gears_[static_cast<std::size_t>(i - 1)].image, {.press = [this, i] {
            if (!gears_[static_cast<std::size_t>(i - 1)].placed) onGear(i);
        }});
    }
    for (int i = 1; i <= kGears; ++i) {
        app.focus.add(gears_[static_cast<std::size_t>(i - 1)].target, {.press = [this, i] {
            if (!gears_[static_cast<std::size_t>(i - 1)].placed) onTarget(i);
        }});
    }

    allowance_ = quest4Allowance(s.store.inventory);
    if (app.countdown) {
        CountdownOptions clock;
        clock.m = allowance_.minutes;
        clock.s = allowance_.seconds;
        clock.onComplete = [this, alive = aliveToken()] {
            if (alive) gasTimeOut();
        };
        app.countdown->newCountdown(root.get(), s.profile.dWidth / 2, 0, clock);
        app.countdown->run();
        keepClockOffTheBench();
    }

    eng.clock.performWithDelay(500, [loader] { loader->stop(); });
    return root;
}

bool Quest4::isPlaced(int gear) const {
    if (gear < 1 || gear > kGears) return false;
    return gears_[static_cast<std::size_t>(gear - 1)].placed;
}

void Quest4::onGear(int gear) {
    if (leaving_) return;
    app.functions.playSound(push_);
    selected_ = gear;
}

void Quest4::onTarget(int gear) {
    if (leaving_) return;
    if (gear != selected_) {
        app.functions.playSound(miss_);  // the selection stays
        return;
    }
    app.functions.playSound(push_);
    Gear& g = gears_[static_cast<std::size_t>(gear - 1)];
    g.target->onTouch = nullptr;
    g.image->onTouch = nullptr;
    g.placed = true;
    g.image->x = g.target->x;
    g.image->y = g.target->y;
    if (++placed_ == kGears) spin();
}

// From the middle of the top edge the clock's label would cover gear 1 and gear 8 on the
// bench: it stands left of the bench instead, over the axle board, right of the back button.
void Quest4::keepClockOffTheBench() {
    const auto& label = app.countdown->label();
    if (!label) return;
    constexpr double kGap = 12;
    double benchLeft = app.settings.profile.dWidth;
    for (const Gear& g : gears_) benchLeft = std::min(benchLeft, g.image->contentBounds().xMin);
    const engine::Bounds now = label->contentBounds();
    const double backRight = backButton_ ? backButton_->contentBounds().xMax : 0;
    // Centred in the room between the back button and the bench, as far as it fits.
    const double room = benchLeft - kGap - (backRight + kGap);
    const double left = backRight + kGap + std::max(0.0, (room - now.width()) / 2);
    label->x += left - now.xMin;
}

// The repair is done once the tenth gear is set: the clock stops there, so the gas
// cannot end an attempt whose gears are already spinning.
void Quest4::spin() {
    if (app.countdown) app.countdown->stop();
    for (int i = 1; i <= kGears; ++i) {
        engine::TweenDef t;
        t.time = kSpinMs;
        t.rotation = kSpinDegrees * spinDirection(i);
        if (i == kGears)
            t.onComplete = [this, alive = aliveToken()] {
                if (alive) complete();
            };
        app.engine.tweens.to(gears_[static_cast<std::size_t>(i - 1)].image, std::move(t));
    }
}

void Quest4::complete() {
    if (leaving_) return;
    auto& s = app.settings;
    s.store.setQuest(-1);
    useFilterOnCompletion(s.store);
    for (int i = 0; i < kBoardsForTheSaw; ++i) s.store.addItem(Item::Board);
    s.store.setDialogIdx(kNextDialogIdx);
    leaveSoon();
}

void Quest4::gasTimeOut() {
    if (leaving_ || placed_ == kGears) return;
    if (onGasTimeOut(app.settings.store) == GasTimeOut::Renewed) {
        CountdownOptions again;
        again.m = allowance_.minutes;
        again.s = allowance_.seconds;
        if (app.countdown) app.countdown->run(again);
        return;
    }
    leaveSoon();  // lost: the quest stays, and the next won race 2 leads here again
}

void Quest4::back() {
    if (leaving_ || placed_ == kGears) return;
    leaving_ = true;
    app.functions.playSound(app.functions.tapSound);
    useFilterOnLeaving(app.settings.store);
    app.director.changeScene(scene::kBar);
}

void Quest4::leaveSoon() {
    leaving_ = true;
    app.engine.clock.performWithDelay(1, [this, alive = aliveToken()] {
        if (alive) app.director.changeScene(scene::kBar);
    });
}

void Quest4::unloadMe() {
    if (app.countdown) app.countdown->stop();
    endLiveness();
    for (auto& g : gears_) g = {};
    backButton_.reset();
}

std::unique_ptr<Scene> newQuest4Scene(AppContext& app) { return std::make_unique<Quest4>(app); }

} // namespace tarvik
