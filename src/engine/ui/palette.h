#pragma once
// The two colours of what the engine draws by itself (the modal alert, the web views'
// pages), taken from the game's art: warm paper and dark brown ink.
#include "engine/display/geometry.h"

namespace engine::palette {

inline constexpr Color kPaper = Color::rgb255(239, 230, 210);
inline constexpr Color kInk = Color::rgb255(43, 36, 32);

} // namespace engine::palette
