/*
 * Draws a modal alert as a group on the display's overlay and reports how it ended. show() builds
 * the shade, panel, texts and buttons; a touch or key leads to choose(), a replacement to
 * cancel(). Both take their callback out before close() clears the state, so the alert is already
 * gone when the callback runs and may open another.
 */
#include "engine/ui/alerts.h"

#include <algorithm>

#include "engine/ui/palette.h"

namespace engine {

namespace {
const Color kPanel = Color::rgb255(58, 54, 44);
const Color kButton = Color::rgb255(92, 96, 62);
const Color& kEdge = palette::kInk;
const Color& kLight = palette::kPaper;
} // namespace

void Alerts::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                  std::function<void(int)> onChoice, std::function<void()> onDismiss) {
    // Ends an alert still showing, and calls its onDismiss, before the new callbacks are stored;
    // later it would drop those instead.
    cancel();
    onChoice_ = std::move(onChoice);
    onDismiss_ = std::move(onDismiss);
    focus_ = 1;
    texts_ = {title, message};
    texts_.insert(texts_.end(), buttons.begin(), buttons.end());

    const double W = display_.contentWidth(), H = display_.contentHeight();
    group_ = display_.newGroup(&display_.overlay());
    group_->name = "alert";
    auto shade = display_.newRect(group_.get(), W / 2, H / 2, W, H);
    shade->fill = {0, 0, 0, 0.55};
    shade->onTouch = [](const TouchEvent&) { return true; };  // modal: nothing beneath is reached

    // A content width of 720 gives a panel of 504; from 800 on it stays at 560.
    const double pw = std::min(W * 0.7, 560.0);
    TextStyle titleStyle{24, kLight, static_cast<int>(pw - 40), TextAlign::Center};
    TextStyle bodyStyle{18, kLight, static_cast<int>(pw - 40), TextAlign::Center};
    auto titleText = display_.newText(nullptr, title, 0, 0, titleStyle);
    auto bodyText = display_.newText(nullptr, message, 0, 0, bodyStyle);
    const double bh = 44;
    const double ph = 30 + titleText->height() + 14 + bodyText->height() + 24 + bh + 20;
    const double top = H / 2 - ph / 2;

    auto panel = display_.newRect(group_.get(), W / 2, H / 2, pw, ph);
    panel->fill = kPanel;
    panel->strokeColor = kEdge;
    panel->strokeWidth = 3;
    group_->insert(titleText);
    titleText->x = W / 2;
    titleText->y = top + 30 + titleText->height() / 2;
    group_->insert(bodyText);
    bodyText->x = W / 2;
    bodyText->y = titleText->y + titleText->height() / 2 + 14 + bodyText->height() / 2;

    // At least 1, so that the width below is not divided by zero when there are no buttons.
    const int n = std::max<int>(1, static_cast<int>(buttons.size()));
    // 20 of margin on each side and 16 between buttons: a panel of 504 with two buttons gives 224
    // each, centred at 240 and 480 for a content width of 720.
    const double bw = (pw - 40 - (n - 1) * 16) / n;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        double cx = W / 2 - pw / 2 + 20 + bw / 2 + i * (bw + 16);
        double cy = top + ph - 20 - bh / 2;
        auto b = display_.newRect(group_.get(), cx, cy, bw, bh);
        b->fill = kButton;
        b->strokeColor = kEdge;
        b->strokeWidth = 2;
        b->name = "alert_button_" + std::to_string(i + 1);
        buttons_.push_back(b);
        display_.newText(group_.get(), buttons[i], cx, cy, TextStyle{20, kLight, 0, TextAlign::Center});
        b->onTouch = [this, i](const TouchEvent& e) {
            if (e.phase == TouchPhase::Ended) choose(i + 1);
            return true;
        };
    }
}

void Alerts::choose(int index) {
    if (!isShowing()) return;
    // Moved out first, because close() empties onChoice_. Calling it before close() would let
    // close() remove an alert that the callback has just shown.
    auto fn = std::move(onChoice_);
    close();
    if (fn) fn(index);
}

void Alerts::onKey(const std::string& k) {
    if (!isShowing()) return;
    // With no buttons n is still 1, so the confirm and back keys can close the alert, with index
    // 1.
    const int n = std::max(1, static_cast<int>(buttons_.size()));
    if (k == "left" || k == "up" || k == "pad_left" || k == "pad_up") focus_ = focus_ <= 1 ? n : focus_ - 1;
    else if (k == "right" || k == "down" || k == "tab" || k == "pad_right" || k == "pad_down") focus_ = focus_ >= n ? 1 : focus_ + 1;
    else if (k == "return" || k == "keypad enter" || k == "space" || k == "pad_a") choose(focus_);
    else if (k == "back" || k == "pad_b") choose(n);
}

ObjectPtr Alerts::focusedButton() const {
    if (!isShowing() || focus_ < 1 || focus_ > static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(focus_ - 1)].lock();
}

void Alerts::cancel() {
    // Read before close(), after which the alert no longer counts as showing.
    const bool wasShowing = isShowing();
    auto fn = std::move(onDismiss_);
    close();
    if (wasShowing && fn) fn();
}

void Alerts::close() {
    if (group_) group_->removeSelf();
    group_.reset();
    buttons_.clear();
    onChoice_ = nullptr;
    onDismiss_ = nullptr;
}

} // namespace engine
