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
};

} // namespace engine
