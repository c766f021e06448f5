#pragma once
// Every callback the engine makes (touch, key, timer, frame listener, tween end, contact)
// runs through run(). Work handed to afterDispatch() while a callback runs is done when
// the outermost callback returns, before any other event: a scene switch asked for
// inside a touch handler thus never destroys the handler's own scene under its feet.
#include <functional>
#include <vector>

namespace engine {

class DispatchQueue {
public:
    void run(const std::function<void()>& fn) {
        ++depth_;
        fn();
        if (--depth_ == 0) drain();
    }
    void afterDispatch(std::function<void()> fn) {
        if (depth_ == 0) {
            fn();
            return;
        }
        pending_.push_back(std::move(fn));
    }
    bool inDispatch() const { return depth_ > 0; }

private:
    void drain() {
        ++depth_;  // work done now that queues more work runs it in this same drain
        for (size_t i = 0; i < pending_.size(); ++i) {
            auto fn = std::move(pending_[i]);
            fn();
        }
        pending_.clear();
        --depth_;
    }
    int depth_ = 0;
    std::vector<std::function<void()>> pending_;
};

} // namespace engine
