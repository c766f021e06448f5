#pragma once
// A modal alert drawn by the game itself on the display's overlay, so that it looks and
// behaves the same in a window and headless: a title, a message and one or two buttons.
// While it shows, it takes every touch; choosing a button closes it and calls back with
// the button's 1-based index. An alert that goes away without a button (cancelled, or
// replaced by the next alert) tells its `onDismiss` instead, so that nobody is left
// waiting for a choice that never comes.
#include <functional>
#include <string>
#include <vector>

#include "engine/display/display.h"

namespace engine {

class Alerts {
public:
    explicit Alerts(Display& display) : display_(display) {}

    void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              std::function<void(int)> onChoice = nullptr, std::function<void()> onDismiss = nullptr);
    bool isShowing() const { return group_ && !group_->isRemoved(); }
    /// Closes as if button `index` (1-based) was chosen (keyboard, tests).
    void choose(int index);
    /// What a key does while the alert shows: "left"/"up" (and the pad's) move the focus to
    /// the previous button, "right"/"down"/"tab" to the next, "return"/"space"/"pad_a" choose
    /// the button in focus, "back"/"pad_b" the last button. Other keys do nothing.
    void onKey(const std::string& keyName);
    /// The button in focus (1-based) and its plate; the first button when the alert opens.
    int focusIndex() const { return focus_; }
    ObjectPtr focusedButton() const;
    /// Closes without a button: only the alert's onDismiss is called.
    void cancel();
    /// The texts shown (tests): title, message, then the buttons.
    std::vector<std::string> texts() const { return texts_; }

private:
    /// Removes the alert; calls nothing.
    void close();
    Display& display_;
    GroupPtr group_;
    std::function<void(int)> onChoice_;
    std::function<void()> onDismiss_;
    std::vector<std::string> texts_;
    std::vector<std::weak_ptr<DisplayObject>> buttons_;
    int focus_ = 1;
};

} // namespace engine
