#pragma once
// The engine's services by name only, for headers that pass them by reference.

namespace engine {
class Engine;
class Physics;
class Clock;
class Tweens;
} // namespace engine
