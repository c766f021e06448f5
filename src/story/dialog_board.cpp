/*
 * Draws a strip of text with three controls and reports taps through callbacks, without knowing
 * what the lines mean. open builds the group, takes the keys and slides it in; listLines and
 * showAnswer then replace each other's texts on it, and highlight marks a listed line by its
 * position. slideAway and remove both end the board and give the keys back, the first only after
 * its tween. The group, the highlight and the key layer are therefore released together, while the
 * textures stay for the next board.
 */
#include "story/dialog_board.h"

#include <utility>

#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {

namespace {

constexpr double kSlideMs = 500;

constexpr const char* kBackground = "media/menu/total/textfield.png";
constexpr const char* kUp = "media/menu/total/textup.png";
constexpr const char* kConfirm = "media/menu/total/textenter.png";
constexpr const char* kDown = "media/menu/total/textdown.png";
constexpr const char* kHighlight = "media/menu/total/textFocus.png";

} // namespace

void DialogBoard::build(engine::Group* parent, Controls controls) {
    auto& d = app_.engine.display();
    const auto& s = app_.settings;
    // The first board loads the pictures and keeps them, so later boards decode nothing.
    if (pictures_.empty())
        for (const char* path : {kBackground, kUp, kConfirm, kDown, kHighlight})
            if (auto t = d.loadTexture(path)) pictures_.push_back(std::move(t));
    board_ = d.newGroup(parent);
    board_->name = "dialog_board";

    // The strip is 250 units high and anchored at its middle, so its top edge is at -125 in board
    // coordinates, where the texts begin.
    auto bg = d.newImageRect(board_.get(), kBackground, s.profile.dWidth, 250 / s.profile.hQ);
    bg->name = "dialog_bg";
    bg->anchorX = 0;
    bg->anchorY = 0.5;
    // The board takes every touch that lands on it, so nothing beneath reacts.
    bg->onTouch = [](const engine::TouchEvent&) { return true; };

    auto control = [&](const char* path, const char* name, double w, double h, double x, double y, std::function<void()> action) {
        auto img = d.newImageRect(board_.get(), path, w / s.profile.wQ, h / s.profile.hQ);
        img->name = name;
        img->x = x / s.profile.wQ;
        img->y = y / s.profile.hQ;
        // Each control swallows all touch phases but acts only on Ended, so one press gives one
        // call.
        img->onTouch = [action = std::move(action)](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && action) action();
            return true;
        };
    };
    control(kUp, "dialog_up", 85, 77, 917, -86, std::move(controls.up));
    control(kConfirm, "dialog_confirm", 112, 94, 908, -5, std::move(controls.confirm));
    control(kDown, "dialog_down", 85, 77, 919, 86, std::move(controls.down));

    highlight_ = d.newImageRect(board_.get(), kHighlight, 833 / s.profile.wQ, 45 / s.profile.hQ);
    highlight_->name = "dialog_highlight";
    highlight_->anchorX = 0;
    highlight_->anchorY = 0.5;
    highlight_->x = 10 / s.profile.wQ;
    highlight_->y = -125 / s.profile.hQ;
    highlight_->isVisible = false;
}

void DialogBoard::open(engine::Group* parent, Controls controls, std::function<void()> onShown,
                       std::function<bool(const engine::KeyEvent&)> onKey) {
    // An earlier board is not removed here; remove or slideAway does that.
    build(parent, std::move(controls));
    keys_ = FocusLayer(app_.focus);
    app_.focus.setKeys(std::move(onKey));
    const auto& s = app_.settings;
    // Since the strip extends 125 units either way from y, it starts just below the screen and
    // stops flush with the bottom edge: with dHeight 768 and hQ 1, y goes from 893 to 643.
    board_->y = s.profile.dHeight + 125 / s.profile.hQ;
    // The tween callback holds only a weak pointer, so it does not keep a removed board alive, and
    // comparing with board_ rejects one that has been replaced.
    std::weak_ptr<engine::Group> weak = board_;
    engine::TweenDef slide;
    slide.time = kSlideMs;
    slide.y = s.profile.dHeight - 125 / s.profile.hQ;
    // The board lives for the whole run: `this` outlives every tween of its groups.
    slide.onComplete = [this, weak, onShown = std::move(onShown)] {
        auto b = weak.lock();
        if (b && b == board_ && !b->isRemoved() && onShown) onShown();
    };
    app_.engine.tweens.to(board_, std::move(slide));
}

void DialogBoard::removeLines() {
    for (auto& t : lines_) t->removeSelf();
    lines_.clear();
}

void DialogBoard::removeAnswer() {
    if (answer_) answer_->removeSelf();
    answer_.reset();
}

void DialogBoard::clearTexts() {
    removeAnswer();
    removeLines();
}

// The highlight is left as it was, so call highlight after this to fit it to the new lines. onTap
// is copied into each line's handler.
void DialogBoard::listLines(const std::vector<std::string>& lines, std::function<void(int)> onTap) {
    clearTexts();
    auto& d = app_.engine.display();
    const auto& s = app_.settings;
    engine::TextStyle style;
    style.fontSize = static_cast<int>(35 / s.profile.hQ);
    style.wrapWidth = static_cast<int>(s.profile.dWidth - 130 / s.profile.wQ);
    const double x = 15 / s.profile.wQ;
    double y = -125 / s.profile.hQ;
    int shade = 255;
    for (const std::string& line : lines) {
        style.color = engine::Color::rgb255(shade, shade, 0);
        auto t = d.newText(board_.get(), line, x, y, style);
        t->anchorX = 0;
        t->anchorY = 0;
        const int position = static_cast<int>(lines_.size()) + 1;
        t->name = "dialog_question_" + std::to_string(position);
        t->onTouch = [onTap, position](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && onTap) onTap(position);
            return true;
        };
        // One font size per line: the step ignores the font's extra leading.
        const int rows = static_cast<int>(t->height() / style.fontSize);
        y += rows * style.fontSize + 1;
        lines_.push_back(t);
        shade = shade == 255 ? 150 : 255;
    }
}

void DialogBoard::highlight(int position) {
    if (!highlight_) return;
    if (position < 1 || position > lineCount()) {
        highlight_->isVisible = false;
        return;
    }
    const auto& s = app_.settings;
    const auto& q = lines_[static_cast<std::size_t>(position - 1)];
    const double h = q->height();
    highlight_->isVisible = true;
    highlight_->setSize(833 / s.profile.wQ, h + 5);
    // The text is anchored at its top and the highlight at its middle. For a line at -125 with
    // height 41, the highlight is 46 high and centred at -103.5, reaching slightly past the text
    // on both sides.
    highlight_->y = q->y + h / 2 + 1;
}

// Needs an open board, since the text is inserted into board_. The highlight stays hidden until
// highlight is called with a valid position.
void DialogBoard::showAnswer(const std::string& text, std::function<void()> onTap) {
    clearTexts();
    if (highlight_) highlight_->isVisible = false;
    const auto& s = app_.settings;
    engine::TextStyle style;
    style.fontSize = static_cast<int>(35 / s.profile.hQ);
    style.wrapWidth = static_cast<int>(s.profile.dWidth - 100 / s.profile.wQ);
    style.color = engine::Color::rgb255(0, 255, 0);
    auto t = app_.engine.display().newText(nullptr, text, 15 / s.profile.wQ, -125 / s.profile.hQ, style);
    t->anchorX = 0;
    t->anchorY = 0;
    t->name = "dialog_answer";
    t->onTouch = [onTap = std::move(onTap)](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended && onTap) onTap();
        return true;
    };
    board_->insert(t);
    answer_ = t;
}

void DialogBoard::slideAway() {
    clearTexts();  // nothing on a board that slides away can be chosen
    if (highlight_) highlight_->isVisible = false;
    if (!isOpen()) return;
    const auto& s = app_.settings;
    engine::GroupPtr b = board_;
    // The opening slide may still be running, and two tweens must not move the same y.
    app_.engine.tweens.cancelAll(b.get());
    std::weak_ptr<engine::Group> weak = b;
    engine::TweenDef slide;
    slide.time = kSlideMs;
    // The height is measured after the texts are gone. Moving the middle line a full height below
    // the screen edge leaves the top edge out of sight too.
    slide.y = s.profile.dHeight + b->contentBounds().height();
    slide.onComplete = [this, weak] {
        auto gone = weak.lock();
        if (!gone) return;
        gone->removeSelf();
        // If a new board was opened during the slide, only the old group is removed; the highlight
        // and keys belong to the new one.
        if (board_ == gone) {
            board_.reset();
            highlight_.reset();
            keys_.close();
        }
    };
    app_.engine.tweens.to(b, std::move(slide));
}

// A tween still in flight does no harm to this state: its callback finds that board_ is no longer
// its group.
void DialogBoard::remove() {
    clearTexts();
    if (board_) board_->removeSelf();
    board_.reset();
    highlight_.reset();
    keys_.close();
}

} // namespace tarvik
