#include "story/dialog_keys.h"

#include "core/focus_ring.h"
#include "story/dialog_runner.h"

namespace tarvik {

namespace {

/// The number a listed line shows: its entry's number, or 1 for the leave line.
int shownNumber(int entry) { return entry == 0 ? 1 : entry; }

} // namespace

void leaveDialog(DialogRunner& d) {
    if (!d.isDialog() || (d.listedEntries().empty() && !d.answerShown())) return;
    // An answer that led back to the held story position has taken it: give it back, so
    // that the board stores that position and not the default tree's node.
    if (d.answerShown() && d.heldIndex().empty() && d.answerNextIndex().starts_with("idx") && !d.currentIndex().starts_with("idx"))
        d.setHeldIndex(d.answerNextIndex());
    d.hideBoard();
}

bool dialogKey(DialogRunner& d, const engine::KeyEvent& key) {
    if (!key.down) return false;
    if (const int n = digitKeyOf(key.keyName); n > 0) {
        const auto listed = d.listedEntries();
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (shownNumber(listed[i]) == n) {
                d.chooseQuestion(static_cast<int>(i) + 1);
                break;
            }
        return true;
    }
    if (key.keyName == "up" || key.keyName == "pad_up") d.selectPrevious();
    else if (key.keyName == "down" || key.keyName == "pad_down" || key.keyName == "tab") d.selectNext();
    else if (focusKeyOf(key.keyName) == FocusKey::Press) d.confirm();
    else if (focusKeyOf(key.keyName) == FocusKey::Back) leaveDialog(d);
    return true;
}

} // namespace tarvik
