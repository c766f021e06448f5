#pragma once
// The dialog board as it is seen: a strip that slides up from the bottom of the screen with
// the player's numbered lines (alternately yellow and dimmer yellow), a highlight on the
// selected line, the persona's reply in green, and three controls (up, confirm, down) at its
// right edge. It draws and reports taps; what the lines mean is the dialog runner's.
#include <functional>
#include <string>
#include <vector>

#include "core/focus_ring.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/non_copyable.h"

namespace tarvik {

struct AppContext;

class DialogBoard : engine::NonCopyable {
public:
    explicit DialogBoard(AppContext& app) : app_(app) {}

    /// What the three controls do when a touch on them ends.
    struct Controls {
        std::function<void()> up, confirm, down;
    };

    /// Builds a board inside `parent` below the screen and slides it up; `onShown` runs once
    /// it has arrived, unless it has been removed or replaced by then. While the board
    /// exists the keys are its own: `onKey` gets them.
    void open(engine::Group* parent, Controls controls, std::function<void()> onShown, std::function<bool(const engine::KeyEvent&)> onKey);
    /// True while a board exists, including while it slides in or out.
    bool isOpen() const { return board_ && !board_->isRemoved(); }
    const engine::GroupPtr& group() const { return board_; }

    /// Lists `lines` from the top of the board; a tap on line n (from 1) calls onTap(n).
    void listLines(const std::vector<std::string>& lines, std::function<void(int)> onTap);
    int lineCount() const { return static_cast<int>(lines_.size()); }
    /// Shows the persona's reply; a tap on it calls `onTap`.
    void showAnswer(const std::string& text, std::function<void()> onTap);
    bool answerShown() const { return answer_ != nullptr; }
    /// Removes the reply and every listed line.
    void clearTexts();
    /// Puts the highlight on line `position` (from 1); any other value hides it.
    void highlight(int position);

    /// Slides the board away; it is removed when it has left the screen.
    void slideAway();
    /// Removes the board at once.
    void remove();

private:
    void build(engine::Group* parent, Controls controls);
    void removeAnswer();
    void removeLines();

    AppContext& app_;
    engine::GroupPtr board_;
    engine::ImagePtr highlight_;
    std::vector<engine::TextPtr> lines_;
    engine::TextPtr answer_;
    std::vector<engine::TexturePtr> pictures_;  ///< loaded by the first board, held for the run
    FocusLayer keys_;  ///< while a board exists, the keys are its own
};

} // namespace tarvik
