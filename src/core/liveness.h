#pragma once
// Whether an object is still alive, for callbacks that may run after it is gone (timers,
// tweens, a completion callback handed to an app-wide object). The object keeps a
// `Liveness`; each callback takes a token and tests it before it touches the object:
//
//   clock.performWithDelay(500, [this, alive = aliveToken()] {
//       if (!alive) return;  // the scene has gone meanwhile
//       ...
//   });
#include <memory>
#include "engine/non_copyable.h"

namespace tarvik {

class AliveToken {
public:
    AliveToken() = default;  ///< a token of nothing: never alive
    /// True while the object that gave the token lives and has not ended its liveness.
    explicit operator bool() const { return !flag_.expired(); }

private:
    friend class Liveness;
    explicit AliveToken(std::weak_ptr<const bool> flag) : flag_(std::move(flag)) {}
    std::weak_ptr<const bool> flag_;
};

class Liveness : engine::NonCopyable {
public:
    Liveness() = default;

    AliveToken token() const { return AliveToken(flag_); }
    /// Ends it early: every token turns dead now (otherwise at destruction).
    void end() { flag_.reset(); }

private:
    std::shared_ptr<const bool> flag_ = std::make_shared<const bool>(true);
};

} // namespace tarvik
