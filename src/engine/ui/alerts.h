#pragma once
// A modal alert drawn by the game itself on the display's overlay, so that it looks and
// behaves the same in a window and headless: a title, a message and one or two buttons.
// While it shows, it takes every touch; choosing a button closes it and calls back with
// the button's 1-based index.
#include <functional>
#include <string>
#include <vector>

#include "engine/display/display.h"

namespace engine {

class Alerts {
public:
    explicit Alerts(Display& display) : display_(display) {}

    void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              std::function<void(int)> onChoice = nullptr);
    bool isShowing() const { return group_ && !group_->isRemoved(); }
    /// Closes as if button `index` (1-based) was chosen (keyboard, tests).
    void choose(int index);
    /// Closes without calling back.
    void cancel();
    /// The texts shown (tests): title, message, then the buttons.
    std::vector<std::string> texts() const { return texts_; }

private:
    Display& display_;
    GroupPtr group_;
    std::function<void(int)> onChoice_;
    std::vector<std::string> texts_;
};

} // namespace engine
