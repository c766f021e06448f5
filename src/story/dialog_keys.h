#pragma once
// The dialog board by keys: Up and Down move the selection, Enter (Space, the pad's A)
// chooses the selected line or goes on from the answer as the confirm control does, the
// number keys 1 to 9 choose the line of that number at once, and Escape (the pad's B)
// closes the board where the talk stands, as if the player walked away.
#include "engine/input/touch_event.h"

namespace tarvik {

class DialogRunner;

/// Handles one key while a board is open; every key down is claimed (the board is modal).
bool dialogKey(DialogRunner& dialog, const engine::KeyEvent& key);

/// Closes the board keeping the story where it stands: the node now shown is stored (an
/// answer not yet confirmed changes nothing), or, in a persona's default tree, the held
/// story position. Does nothing while the board slides in or out.
void leaveDialog(DialogRunner& dialog);

} // namespace tarvik
