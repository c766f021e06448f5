/*
 * Lays out a modal card from its definition and turns a touch or key into one choice. The
 * constructor measures the texts, sizes the plate around them, adds the buttons and starts the
 * slide. Buttons and keys both end in choose(), which closes the card before it calls back. The
 * group pointer doubles as the showing flag, so a closed card ignores further choices.
 */
#include "race/race_card.h"

#include <algorithm>

#include "engine/engine.h"

namespace tarvik {

namespace {
// The alerts' colours: worn olive paint on dark rusted metal, light text.
const engine::Color kShade{0.07, 0.06, 0.05, 0.45};
const engine::Color kPanel = engine::Color::rgb255(58, 54, 44);
const engine::Color kEdge = engine::Color::rgb255(43, 36, 32);
const engine::Color kRust = engine::Color::rgb255(120, 70, 38);
const engine::Color kButton = engine::Color::rgb255(92, 96, 62);
const engine::Color kLight = engine::Color::rgb255(239, 230, 210);
const engine::Color kDim = engine::Color::rgb255(200, 190, 168);
constexpr double kSlideMs = 350;
} // namespace

RaceCard::RaceCard(engine::Engine& engine, engine::Group& parent, double W, double H, RaceCardDef def)
    : engine_(engine), def_(std::move(def)) {
    auto& d = engine_.display();
    group_ = d.newGroup(&parent);
    group_->name = def_.name;
    auto shade = d.newRect(group_.get(), W / 2, H / 2, W, H);
    shade->fill = kShade;
    shade->name = def_.name + "_shade";
    shade->onTouch = [](const engine::TouchEvent&) { return true; };  // nothing beneath is reached

    // Only this group slides; the shade covers the parent from the start.
    auto panel = d.newGroup(group_.get());
    const double pw = std::min(W * 0.72, 520.0);
    // The texts are made without a parent because their heights are needed before the plate can be
    // sized.
    auto title = d.newText(nullptr, def_.title, 0, 0, {30, kLight, static_cast<int>(pw - 40), engine::TextAlign::Center});
    std::vector<engine::TextPtr> lines;
    double linesHeight = 0;
    for (const auto& l : def_.lines) {
        lines.push_back(d.newText(nullptr, l, 0, 0, {20, kDim, static_cast<int>(pw - 40), engine::TextAlign::Center}));
        linesHeight += lines.back()->height() + 8;
    }
    const double bh = 46;
    // A title 36 high and two lines of 24 give 28 + 36 + 16 + 64 + 18 + 46 + 22 = 230.
    const double ph = 28 + title->height() + 16 + linesHeight + 18 + bh + 22;
    const double top = H / 2 - ph / 2;
    auto plate = d.newRect(panel.get(), W / 2, H / 2, pw, ph);
    plate->fill = kPanel;
    plate->strokeColor = kEdge;
    plate->strokeWidth = 3;
    // A rust band along the top edge, like the game's sheet-metal plates.
    auto band = d.newRect(panel.get(), W / 2, top + 5, pw - 6, 6);
    band->fill = kRust;
    panel->insert(title);
    title->x = W / 2;
    title->y = top + 28 + title->height() / 2;
    double y = title->y + title->height() / 2 + 16;
    for (auto& t : lines) {
        panel->insert(t);
        t->x = W / 2;
        t->y = y + t->height() / 2;
        y += t->height() + 8;
    }
    // At least 1, so that a card without buttons does not divide by zero below. For pw 520 and two
    // buttons, each is (520 - 40 - 14) / 2 = 233 wide.
    const int n = std::max<int>(1, static_cast<int>(def_.buttons.size()));
    const double bw = (pw - 40 - (n - 1) * 14) / n;
    for (int i = 0; i < static_cast<int>(def_.buttons.size()); ++i) {
        const double cx = W / 2 - pw / 2 + 20 + bw / 2 + i * (bw + 14);
        const double cy = top + ph - 22 - bh / 2;
        auto b = d.newRect(panel.get(), cx, cy, bw, bh);
        b->fill = kButton;
        b->strokeColor = kEdge;
        b->strokeWidth = 2;
        b->name = def_.name + "_button_" + std::to_string(i + 1);
        d.newText(panel.get(), def_.buttons[static_cast<size_t>(i)], cx, cy, {21, kLight, 0, engine::TextAlign::Center});
        // The token is tested before `this` is used, since the handler may outlive the card.
        b->onTouch = [this, alive = liveness_.token(), i](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && alive) choose(i + 1);
            return true;
        };
    }
    // Slides in from above the screen.
    panel->y = -(top + ph);
    engine::TweenDef slide;
    slide.time = kSlideMs;
    slide.y = 0;
    slide.easing = engine::Easing::OutQuad;
    engine_.tweens.to(panel, slide);

    keys_ = engine_.events.addKeyListener([this, alive = liveness_.token()](const engine::KeyEvent& k) {
        if (!alive) return false;
        const int count = static_cast<int>(def_.buttons.size());
        const bool enter = k.keyName == "return", escape = k.keyName == "back";
        if (!enter && !escape) return false;  // the race's own keys (P, R) still reach it
        // Only the press chooses, but the release is claimed too, so the race does not see it.
        // With three buttons and escapeChoice 0, Escape chooses 3.
        if (k.down && enter) choose(1);
        else if (k.down) choose(def_.escapeChoice > 0 ? def_.escapeChoice : count);
        return true;
    });
}

RaceCard::~RaceCard() { close(); }

// Runs from choose() and again from the destructor; the cleared id and group make the second call
// do nothing.
void RaceCard::close() {
    if (keys_) engine_.events.removeKeyListener(keys_);
    keys_ = 0;
    if (group_) group_->removeSelf();
    group_.reset();
}

void RaceCard::choose(int index) {
    if (!isShowing() || index < 1 || index > static_cast<int>(def_.buttons.size())) return;
    // Copied to a local because the callback may destroy the card; no member may be touched after
    // the call.
    auto fn = def_.onChoice;
    close();
    if (fn) fn(index);
}

// Read from the definition, so the texts remain available after the card has closed.
std::vector<std::string> RaceCard::texts() const {
    std::vector<std::string> out{def_.title};
    out.insert(out.end(), def_.lines.begin(), def_.lines.end());
    out.insert(out.end(), def_.buttons.begin(), def_.buttons.end());
    return out;
}

} // namespace tarvik
