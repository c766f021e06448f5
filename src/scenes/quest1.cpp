#include "scenes/quest1.h"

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

namespace tarvik {

namespace {

constexpr const char* kNextDialogIdx = "idx5";
/// Half side of the square around a wire end or a terminal that takes its touches,
/// in content pixels on every screen.
constexpr double kZone = 35;

struct WirePoints {
    double endX, endY;            ///< the loose wire's end, 960 x 640 layout
    double terminalX, terminalY;  ///< its terminal
};
// Wire i belongs to terminal i.
constexpr WirePoints kPoints[Quest1::kWires] = {
    {440, 340, 190, 70}, {360, 390, 110, 450}, {580, 520, 160, 230}, {320, 470, 820, 200}, {610, 340, 860, 370},
};

const std::string kDir = "media/play/quests/1/";

/// Where the words of the "to the bar" caption are centred, from its left edge.
constexpr double kCaptionWordsX = 69;

} // namespace

engine::GroupPtr Quest1::create() {
    auto& eng = app.engine;
    auto& d = eng.display();
    const auto& s = app.settings;

    auto [push, miss, loader, root] = openPuzzle(app, "quest1");
    push_ = push;
    miss_ = miss;
    engineStart_ = eng.audio().loadSound("media/sounds/car_start.mp3");
    app.functions.newScreenPicture(root.get(), kDir + "engine.jpg")->name = "quest1_engine";

    // Every loose wire and terminal covers the whole screen and none claims a touch, so
    // each sees every touch and acts only inside its own zone.
    for (int i = 1; i <= kWires; ++i) {
        const WirePoints& p = kPoints[i - 1];
        const double endX = p.endX / s.profile.wQ, endY = p.endY / s.profile.hQ;
        const double termX = p.terminalX / s.profile.wQ, termY = p.terminalY / s.profile.hQ;
        Wire& w = wires_[static_cast<std::size_t>(i - 1)];
        const std::string n = std::to_string(i);

        w.loose = app.functions.newScreenPicture(root.get(), kDir + "wire" + n + "off.png");
        w.loose->name = "quest1_wire" + n + "_loose";
        w.loose->onTouch = [this, i, endX, endY](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Began && withinSquare(e.x, e.y, endX, endY, kZone)) onWireEnd(i);
            return false;
        };
        w.connected = app.functions.newScreenPicture(root.get(), kDir + "wire" + n + "on.png");
        w.connected->name = "quest1_wire" + n + "_connected";
        w.connected->isVisible = false;
        w.terminal = app.functions.newScreenPicture(root.get(), kDir + n + "on.png");
        w.terminal->name = "quest1_terminal" + n;
        w.terminal->onTouch = [this, i, termX, termY](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && withinSquare(e.x, e.y, termX, termY, kZone)) onTerminal(i);
            return false;
        };
    }

    // The caption sits in the top-right corner; the button stands over the caption's
    // words, as it does where the caption lies in the top-left corner. (Placed by the
    // button's width, it would stand half off the screen.)
    auto caption = d.newImage(root.get(), "media/menu/" + s.store.game.lng + "/tobar.png");
    caption->name = "quest1_tobar";
    caption->x = s.profile.dWidth - caption->width() / 2;
    caption->y = caption->height() / 2;
    backButton_ = newPlainButton(eng, "quest1_back", [this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) back();
    });
    backButton_->x = s.profile.dWidth - caption->width() + kCaptionWordsX;
    backButton_->y = 52;  // not divided by hQ
    root->insert(backButton_);
    app.focus.addBack(backButton_);  // Escape leaves the puzzle as the button does
    addWiresToTheFocus();

    eng.clock.performWithDelay(500, [loader] { loader->stop(); });
    return root;
}

bool Quest1::isConnected(int wire) const {
    if (wire < 1 || wire > kWires) return false;
    const auto& w = wires_[static_cast<std::size_t>(wire - 1)];
    return w.connected && w.connected->isVisible;
}

// Keys and the gamepad reach the loose ends, then the terminals, each framed by its touch
// zone; Enter acts as a touch inside it. A connected wire's end and terminal are hidden,
// so the ring passes over them.
void Quest1::addWiresToTheFocus() {
    const auto& s = app.settings;
    auto zone = [](double x, double y) { return [x, y] { return engine::Bounds{x - kZone, y - kZone, x + kZone, y + kZone}; }; };
    for (int i = 1; i <= kWires; ++i) {
        const WirePoints& p = kPoints[i - 1];
        app.focus.add(wires_[static_cast<std::size_t>(i - 1)].loose,
                      {.press = [this, i] { onWireEnd(i); }, .bounds = zone(p.endX / s.profile.wQ, p.endY / s.profile.hQ)});
    }
    for (int i = 1; i <= kWires; ++i) {
        const WirePoints& p = kPoints[i - 1];
        app.focus.add(wires_[static_cast<std::size_t>(i - 1)].terminal,
                      {.press = [this, i] { onTerminal(i); }, .bounds = zone(p.terminalX / s.profile.wQ, p.terminalY / s.profile.hQ)});
    }
}

void Quest1::onWireEnd(int wire) {
    app.functions.playSound(push_);
    selected_ = wire;
}

void Quest1::onTerminal(int wire) {
    if (wire != selected_) {
        app.functions.playSound(miss_);
        selected_ = 0;
        return;
    }
    Wire& w = wires_[static_cast<std::size_t>(wire - 1)];
    w.loose->onTouch = nullptr;
    w.terminal->onTouch = nullptr;
    w.loose->isVisible = false;
    w.terminal->isVisible = false;
    w.connected->isVisible = true;
    app.functions.playSound(push_);
    for (int i = 1; i <= kWires; ++i)
        if (!isConnected(i)) return;

    solved_ = true;
    app.functions.playSound(engineStart_);
    completion_ = app.engine.clock.performWithDelay(kCompletionMs, [this, alive = aliveToken()] {
        if (alive) complete();
    });
}

// The car is handed over only from a puzzle that is still on screen and is not being
// left: a scene switched away during the engine start keeps the quest running.
void Quest1::complete() {
    if (leaving_) return;
    leaving_ = true;
    auto& s = app.settings;
    s.store.setQuest(-1);
    s.store.unlockCar(Car::Zaz);  // the barman's car, which the repaired wiring hands over
    s.store.setDialogIdx(kNextDialogIdx);
    app.director.changeScene(scene::kGarage);
}

// While the engine starts the puzzle is done and waits only for its 2000 ms: the button
// is not taken then, so the quest always ends in the garage.
void Quest1::back() {
    if (solved_ || leaving_) return;
    leaving_ = true;
    app.functions.playSound(app.functions.tapSound);
    app.director.changeScene(scene::kBar);
}

void Quest1::unloadMe() {
    if (completion_) app.engine.clock.cancel(completion_);
    endLiveness();
    for (auto& w : wires_) w = {};
    backButton_.reset();
}

std::unique_ptr<Scene> newQuest1Scene(AppContext& app) { return std::make_unique<Quest1>(app); }

} // namespace tarvik
