/*
 * Shows a panorama of five panels, one of them filling the screen, under a fixed layer of controls
 * and a bag layer that slides over both. create() builds the layers from back to front, then the
 * back button and the keys, which refer to the objects made before. Touches on the controls are
 * filtered by ignoreTouch(), which combines the dialog's state with bagOpen_ and leaving_. Work
 * that finishes later, such as the start of a race, runs in timers that hold a token of the scene,
 * since the bar may be gone when they fire.
 */
#include "scenes/bar.h"

#include <functional>

#include "core/corner_button.h"
#include "core/director.h"
#include "core/functions.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "story/dialog_runner.h"
#include "story/dialog_script.h"

namespace tarvik {

namespace {

/// A regular or a door, drawn into its panel; the area lies over the picture.
struct TouchArea {
    int panel;
    // Before scaling: buildPanels() divides these by wQ and hQ, so at wQ = 2 a left of 100 becomes
    // 50.
    double left, top, width, height;
    const char* name;  ///< the persona, or "garage" / "podval" for the doors
};

constexpr TouchArea kAreas[] = {
    {1, 100, 150, 360, 300, "barmen"}, {2, 400, 50, 360, 350, "stalker"}, {3, 150, 50, 360, 300, "bandit"},
    {4, 482, 60, 250, 395, "garage"},  {5, 350, 20, 250, 420, "trader"},  {5, 630, 10, 200, 450, "podval"},
};

/// The points of the story at which the barman speaks first as soon as the bar is entered.
constexpr const char* kBarmanOpens[] = {"idx1", "idx5", "idx7", "idx_30"};

constexpr int kGaragePanel = 4;

constexpr double kChevron = 0.22;  ///< the arrows' chevron, as a part of their strip's height

/// A handler that acts when a touch ends on the object and claims every phase.
std::function<bool(const engine::TouchEvent&)> onTouchEnd(std::function<void()> fn) {
    return [fn = std::move(fn)](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) fn();
        return true;
    };
}

} // namespace

Bar::Bar(AppContext& context) : Scene(context) {}

Bar::~Bar() = default;

engine::GroupPtr Bar::create() {
    auto& d = app.engine.display();
    const auto& s = app.settings;

    root_ = d.newGroup(nullptr);
    root_->name = "bar";
    panelLayer_ = d.newGroup(root_.get());
    panelLayer_->name = "bar_panels";
    controlLayer_ = d.newGroup(root_.get());
    controlLayer_->name = "bar_controls";
    bagLayer_ = d.newGroup(root_.get());
    bagLayer_->name = "bar_bag_layer";

    // The radio: one of two tracks each visit, looping on the music channel.
    radioTrack_ = app.engine.random.range(1, 2);
    radio_ = app.engine.audio().loadStream("media/sounds/radio_bar" + std::to_string(radioTrack_) + ".mp3");
    // What played before is stopped first; the handle stays in radio_, by which unloadMe() stops
    // this very stream.
    app.functions.stopMusic();
    app.functions.playMusic(radio_);

    overlay_ = app.loader.newLoader({s.profile.dWidth, s.profile.dHeight, false});
    overlay_->start();

    buildPanels();
    buildControls();
    buildBag();

    backButton_ = addCornerButton(app.engine, s, *root_, "backtext", "bar_backtext", "bar_back", [this](const engine::TouchEvent& e) {
        if (e.phase != engine::TouchPhase::Ended) return;
        // This test comes before ignoreTouch(), which refuses everything while the bag is open and
        // would leave this button no way to close it.
        if (bagOpen_) {
            closeBag();
            return;
        }
        if (ignoreTouch(*backButton_)) return;
        app.functions.playSound(app.functions.tapSound);
        app.director.changeScene(scene::kMainMenu);
    });
    registerKeys(root_->findByName("bar_left"), root_->findByName("bar_right"), bagButton_);

    // The overlay goes after 500 ms even when the bar is left sooner; the barman's board
    // opens only in a bar that still stands.
    LoadingOverlayPtr overlay = overlay_;
    // The copied pointer lets the timer stop the overlay even when the bar is gone and overlay_
    // can no longer be read; the members may be used only after the test of alive.
    app.engine.clock.performWithDelay(500, [this, alive = aliveToken(), overlay] {
        overlay->stop();
        if (!alive) return;
        const std::string& idx = app.settings.store.getDialogIdx();
        for (const char* opens : kBarmanOpens) {
            if (idx == opens && app.dialog) {
                app.dialog->showBoard(persona_, controlLayer_.get());
                break;
            }
        }
    });
    return root_;
}

void Bar::buildPanels() {
    auto& d = app.engine.display();
    const auto& s = app.settings;
    for (int i = 5; i >= 1; --i) {
        auto panel = d.newGroup(nullptr);
        panel->name = "bar_panel_" + std::to_string(i);
        // Slot 0 is the screen in view, the others lie off to the right: at a width of 800, slot 2
        // is at x = 1600.
        panel->x = s.profile.dWidth * slot_[i - 1];
        auto img =
            d.newImageRect(panel.get(), "media/menu/total/barscene" + std::to_string(i) + ".jpg", s.profile.dWidth, s.profile.dHeight);
        img->anchorX = 0;
        img->anchorY = 0;
        for (const TouchArea& area : kAreas) {
            if (area.panel != i) continue;
            auto rect = d.newRect(panel.get(), area.left / s.profile.wQ, area.top / s.profile.hQ, area.width / s.profile.wQ,
                                  area.height / s.profile.hQ);
            rect->anchorX = 0;
            rect->anchorY = 0;
            rect->alpha = 0;  // invisible, yet it takes touches
            rect->name = std::string("bar_") + area.name;
            hotspots_[static_cast<std::size_t>(i - 1)].push_back(rect);
            const std::string what = area.name;
            if (what == "garage") {
                rect->onTouch = [this](const engine::TouchEvent& e) {
                    bt_garage(e);
                    return true;
                };
            } else if (what == "podval") {
                rect->onTouch = [this](const engine::TouchEvent& e) {
                    bt_podval(e);
                    return true;
                };
            } else {
                // A raw pointer, because the object owns its handler: a shared one held there
                // would keep the object alive for good.
                engine::DisplayObject* raw = rect.get();
                rect->onTouch = onTouchEnd([this, raw, what] {
                    if (ignoreTouch(*raw)) return;
                    openPersona(what);
                });
            }
        }
        panelLayer_->insert(panel);
        panels_[static_cast<std::size_t>(i - 1)] = panel;
    }
}

void Bar::buildControls() {
    auto& d = app.engine.display();
    const auto& s = app.settings;
    auto tap = [this] { app.functions.playSound(app.functions.tapSound); };

    auto left = d.newImageRect(controlLayer_.get(), "media/menu/total/barmoveleft.png", 80 / s.profile.wQ, s.profile.dHeight);
    left->name = "bar_left";
    left->anchorX = 0;
    left->anchorY = 0;
    left->onTouch = onTouchEnd([this, tap, raw = left.get()] {
        if (ignoreTouch(*raw)) return;
        tap();
        turnLeft();
    });

    auto pda = d.newImageRect(controlLayer_.get(), "media/menu/total/pdabutton.png", 200 / s.profile.wQ, 131 / s.profile.hQ);
    pda->name = "bar_pda";
    pda->anchorX = 0;
    pda->anchorY = 0;
    pda->x = 200 / s.profile.wQ;
    pda->y = s.profile.dHeight - 131 / s.profile.hQ - 10;
    pda->isVisible = s.store.itemCount(Item::Pda) > 0;
    pda->onTouch = onTouchEnd([this, tap, raw = pda.get()] {
        if (ignoreTouch(*raw)) return;
        tap();
        app.director.changeScene(scene::kMap);
    });
    pdaButton_ = pda;

    auto bag = d.newImageRect(controlLayer_.get(), "media/menu/total/bag/button.png", 185 / s.profile.wQ, 183 / s.profile.hQ);
    bag->name = "bar_bag";
    bag->anchorX = 0;
    bag->anchorY = 0;
    bag->x = 395 / s.profile.wQ;
    bag->y = s.profile.dHeight - 183 / s.profile.hQ;
    bag->onTouch = onTouchEnd([this, tap, raw = bag.get()] {
        if (ignoreTouch(*raw)) return;
        tap();
        openBag();
    });
    bagButton_ = bag;

    auto right = d.newImageRect(controlLayer_.get(), "media/menu/total/barmoveright.png", 80 / s.profile.wQ, s.profile.dHeight);
    right->name = "bar_right";
    right->anchorX = 0;
    right->anchorY = 0;
    right->x = s.profile.dWidth - 80 / s.profile.wQ;
    right->onTouch = onTouchEnd([this, tap, raw = right.get()] {
        if (ignoreTouch(*raw)) return;
        tap();
        turnRight();
    });
}

void Bar::buildBag() {
    auto& d = app.engine.display();
    const auto& s = app.settings;
    auto bg = d.newImageRect(bagLayer_.get(), "media/menu/total/bag/bg.png", s.profile.dWidth, s.profile.dHeight);
    bg->name = "bar_bag_bg";
    bg->anchorX = 0;
    bg->anchorY = 0;
    // The open bag covers the bar: nothing beneath it takes a touch.
    bg->onTouch = [](const engine::TouchEvent&) { return true; };
    // Reuses the closing slide to bring the layer to its resting place above the screen, which
    // takes 400 ms and so ends before the overlay goes at 500 ms.
    bagOpen_ = true;
    closeBag();  // slides up out of view behind the loading overlay
}

void Bar::registerKeys(const engine::ObjectPtr& left, const engine::ObjectPtr& right, const engine::ObjectPtr& bag) {
    auto& focus = app.focus;
    focus.addBack(backButton_);
    focus.add(left, focusOnMiddle(left, kChevron));
    for (const auto& panel : hotspots_)
        for (const auto& spot : panel) focus.add(spot);  // only those of the panel in view are reached
    focus.add(pdaButton_);
    focus.add(bag);
    focus.add(right, focusOnMiddle(right, kChevron));
    focus.setPressWhileHidden(true);
    focusPanelInView();
    // Weak pointers, so that the key handler does not keep the controls alive; a control that is
    // gone locks to null and its key passes on unhandled.
    std::weak_ptr<engine::DisplayObject> weakLeft = left, weakRight = right, weakBag = bag;
    focus.setKeys([this, weakLeft, weakRight, weakBag](const engine::KeyEvent& k) {
        if (!k.down) return false;
        const std::string& n = k.keyName;
        engine::ObjectPtr control;
        if (n == "left" || n == "pad_left") control = weakLeft.lock();
        else if (n == "right" || n == "pad_right") control = weakRight.lock();
        else if (n == "b" || n == "i" || n == "pad_y") control = weakBag.lock();
        if (!control) return false;
        // The same action as a tap on the arrow or the bag, guards included.
        FocusRing::tapControl(app.engine, control);
        // After an arrow another panel may be in view, so the focus goes to its first area; after
        // the bag key the panel is unchanged.
        if (control != weakBag.lock()) focusPanelInView();
        return true;
    });
}

void Bar::focusPanelInView() {
    const auto& spots = hotspots_[static_cast<std::size_t>(panelInView() - 1)];
    // The areas keep the order of kAreas, so panel 5 starts at the trader and not at the basement
    // door. The list is empty after unloadMe().
    if (!spots.empty()) app.focus.focusOn(spots.front().get());
}

// The common gate for the bar's controls, asked when a touch ends. It covers the arrow and bag
// keys as well, since these are passed on as taps.
bool Bar::ignoreTouch(const engine::DisplayObject& control) const {
    if (app.dialog && app.dialog->isDialog()) return true;
    return !control.isShownInTree() || bagOpen_ || leaving_;
}

void Bar::openPersona(const std::string& persona) {
    if (!app.dialog) return;
    app.functions.playSound(app.functions.tapSound);
    persona_ = persona;
    // The board may call back after the bar has gone, so the token is tested before this is used.
    app.dialog->showBoard(persona_, controlLayer_.get(), [this, alive = aliveToken()] {
        if (alive) startRace();
    });
}

void Bar::bt_garage(const engine::TouchEvent& event) {
    if (event.phase != engine::TouchPhase::Ended) return;
    const auto garage = root_ ? root_->findByName("bar_garage") : nullptr;
    if (!garage || ignoreTouch(*garage)) return;
    app.functions.playSound(app.functions.tapSound);
    // While getQuest() is 1 the door leads to the quest, which is also why the arrows then stop at
    // this panel without a car.
    app.director.changeScene(app.settings.store.getQuest() == 1 ? scene::kQuest1 : scene::kGarage);
}

void Bar::bt_podval(const engine::TouchEvent& event) {
    if (event.phase != engine::TouchPhase::Ended) return;
    // The basement stays shut, without a sound, until the story reaches it.
    if (!indexAtLeast(app.settings.store.getDialogIdx(), "idx9")) return;
    const auto door = root_ ? root_->findByName("bar_podval") : nullptr;
    if (!door || ignoreTouch(*door)) return;
    app.functions.playSound(app.functions.tapSound);
    app.director.changeScene(scene::kQuest3);
}

// ---- the panorama ------------------------------------------------------------------------

int Bar::panelInView() const {
    // turn() moves all slots alike, so slots that start as a permutation of 0 to 4 stay one, and
    // exactly one panel has slot 0.
    for (int i = 0; i < 5; ++i)
        if (slot_[static_cast<std::size_t>(i)] == 0) return i + 1;
    return 1;
}

// Slots wrap round, so the panorama has no end. With panels 1 to 5 in slots 0 1 2 3 4, a step of
// -1 gives 4 0 1 2 3: panel 2 comes into view and panel 1 goes to the far right.
void Bar::turn(int direction) {
    // Left moves every panel one screen to the right (+1), right one to the left (-1).
    for (int& slot : slot_) {
        slot += direction;
        if (slot < 0) slot = 4;
        if (slot >= 5) slot = 0;
    }
    const auto& s = app.settings;
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i]) panels_[i]->x = s.profile.dWidth * slot_[i];
}

// Steps over the garage when availableCar() is false and the quest is not 1: from panel 5 the
// first turn brings panel 4 and the second panel 3, both within one call.
void Bar::turnLeft() {
    turn(+1);
    if (panelInView() == kGaragePanel && !app.settings.store.availableCar() && app.settings.store.getQuest() != 1) turn(+1);
}

// The mirror of turnLeft(): from panel 3 it goes past 4 to 5.
void Bar::turnRight() {
    turn(-1);
    if (panelInView() == kGaragePanel && !app.settings.store.availableCar() && app.settings.store.getQuest() != 1) turn(-1);
}

// ---- the bag -------------------------------------------------------------------------------

void Bar::openBag() {
    // The cells are made anew at each opening and removed by closeBag(), so the counts are those
    // of the moment.
    auto& d = app.engine.display();
    const auto& s = app.settings;
    bagOpen_ = true;

    const double cellW = 213 / s.profile.wQ, cellH = 63 / s.profile.hQ;
    const double top = 190 / s.profile.hQ;
    double x = 160 / s.profile.wQ, y = top;
    engine::TextStyle style;
    style.fontSize = static_cast<int>(36 / s.profile.hQ);
    style.color = engine::Color::rgb255(0, 255, 0);

    auto cell = [&](const std::string& picture, int number, double cx, double cy, const std::string& name) {
        auto img = d.newImageRect(bagLayer_.get(), picture, cellW, cellH);
        img->name = "bag_cell_" + name;
        img->x = cx;
        img->y = cy;
        auto text = d.newText(bagLayer_.get(), std::to_string(number), cx + cellW, cy, style);
        text->name = "bag_count_" + name;
        text->anchorX = 1;  // right edge at the end of the cell's text column
        text->anchorY = 0.5;
        bagCells_.push_back(img);
        bagCells_.push_back(text);
    };

    int listed = 0;
    for (const auto& [id, row] : s.store.inventory) {
        if (id == idOf(Item::Pda) || row.cnt <= 0) continue;  // the PDA has its own button
        cell("media/menu/total/bag/" + std::to_string(id) + ".png", row.cnt, x, y, std::to_string(id));
        y += cellH;
        // Six kinds fill a column from top to bottom. Before scaling the rows lie at 190, 253 and
        // so on to 505; the seventh kind starts again at 190, with x = 160 + 2 * 213 = 586.
        if (++listed % 6 == 0) {
            y = top;
            x += 2 * cellW;
        }
    }
    // The coupons: the sixth row of the second column, free since at most eleven kinds are listed.
    cell("media/menu/total/bag/13.png", s.store.game.money, 160 / s.profile.wQ + 2 * cellW, top + 5 * cellH, "coupons");

    // A closing slide may still be running; two tweens on the same y would pull against each
    // other.
    app.engine.tweens.cancelAll(bagLayer_.get());
    engine::TweenDef slide;
    slide.time = 400;
    slide.y = 0;
    app.engine.tweens.to(bagLayer_, std::move(slide));

    // The bag gets a key layer of its own, in which the back button closes it; closeBag() gives
    // the layer up again.
    bagKeys_ = FocusLayer(app.focus);
    app.focus.addBack(backButton_);
    app.focus.setKeys([this](const engine::KeyEvent& k) {
        if (!k.down || (k.keyName != "b" && k.keyName != "i" && k.keyName != "pad_y")) return false;
        closeBag();  // the key that opened the bag closes it
        return true;
    });
}

// Also runs from buildBag(), before any cell or key layer exists, so each step has to work with
// nothing to remove.
void Bar::closeBag() {
    bagKeys_.close();
    for (auto& obj : bagCells_) obj->removeSelf();
    bagCells_.clear();
    app.engine.tweens.cancelAll(bagLayer_.get());
    engine::TweenDef slide;
    slide.time = 400;
    slide.y = -app.settings.profile.dHeight;
    app.engine.tweens.to(bagLayer_, std::move(slide));
    // Cleared at once and not at the end of the slide, so the bar's keys answer again while the
    // bag is still moving.
    bagOpen_ = false;
}

// ---- the race start ------------------------------------------------------------------------

void Bar::startRace() {
    // Ignores a second start while the first is under way, which would otherwise set the timers
    // twice.
    if (leaving_) return;
    leaving_ = true;  // the fading bar takes no more touches
    app.settings.currentRace = 1;
    engine::TweenDef fade;
    fade.time = 1000;
    fade.alpha = 0;
    app.engine.tweens.to(root_, std::move(fade));

    // The board goes at 900 ms, just before the fade ends at 1000 ms; the scene changes at 1500
    // ms, when the bar is dark. Each timer tests its token first, as the bar may be left in
    // between.
    app.engine.clock.performWithDelay(900, [this, alive = aliveToken()] {
        if (alive && app.dialog) app.dialog->hideBoard();
    });
    app.engine.clock.performWithDelay(1500, [this, alive = aliveToken()] {
        if (!alive) return;
        // A true result ends the work here: the lines below are for a change that was refused.
        if (app.director.changeScene(scene::kPlay)) return;
        // No race to go to: the bar comes back rather than staying dark.
        app.engine.tweens.cancelAll(root_.get());
        root_->alpha = 1;
        leaving_ = false;
    });
}

void Bar::unloadMe() {
    // The stream is stopped by its handle, so this comes before the handle is let go.
    app.functions.stopMusic(radio_);
    radio_.reset();
    bagCells_.clear();
    for (auto& p : panels_) p.reset();
    pdaButton_.reset();
    bagButton_.reset();
    for (auto& spots : hotspots_) spots.clear();
    bagKeys_.close();
    endLiveness();  // timers still pending find no bar
}

std::unique_ptr<Scene> newBarScene(AppContext& app) { return std::make_unique<Bar>(app); }

} // namespace tarvik
