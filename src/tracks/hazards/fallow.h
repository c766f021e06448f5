#pragma once
// Haze marks (`fallow`): ten patches of gas scattered over a box of a group, each
// pulsing between faint and full for as long as it exists. Race 2 lays them over the
// screen to show the gas.
namespace engine {
class Display;
class Group;
class Random;
class Tweens;
} // namespace engine

namespace tarvik {

/// The picture of one mark, shown at its own pixel size.
inline constexpr const char* kFallowImage = "media/play/race/2/t2.png";
inline constexpr int kFallowMarks = 10;

/// Scatters ten marks in `group` with their top-left corners anywhere from
/// (x + 150, y + 150) to (x + width, y + height), both ends included. Each starts at a
/// random alpha of 0.1 to 0.9, rises to 1 over 2000 ms times that alpha, then pulses:
/// down to 0.1 over 2000 ms, up to 1 over 2000 ms, and so on. The box must be at least
/// 150 wide and 150 high; a smaller one puts the marks at its far corner. The pulse runs
/// on `tweens` (a race's own, which stand still while it is paused).
void newFallow(engine::Display& display, engine::Tweens& tweens, engine::Random& random, engine::Group& group, double x, double y,
               double width, double height);

} // namespace tarvik
