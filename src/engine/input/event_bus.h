#pragma once
// App-wide named events (e.g. "game_over"), key events and system notices.
// Key listeners are asked newest first; the first that claims a key stops it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/touch_event.h"
#include "engine/time/dispatch_queue.h"

namespace engine {

class EventBus {
public:
    using Id = std::uint64_t;
    explicit EventBus(DispatchQueue& dispatch) : dispatch_(dispatch) {}

    Id addEventListener(const std::string& name, std::function<void()> fn);
    void removeEventListener(Id id);
    /// Calls every listener of `name`, in order of registration.
    void dispatchEvent(const std::string& name);
    size_t listenerCount(const std::string& name) const;

    Id addKeyListener(std::function<bool(const KeyEvent&)> fn);
    void removeKeyListener(Id id);
    /// Returns true when some listener claimed the key.
    bool dispatchKey(const KeyEvent& key);

private:
    struct Named {
        Id id;
        std::string name;
        std::function<void()> fn;
        bool removed = false;
    };
    struct Key {
        Id id;
        std::function<bool(const KeyEvent&)> fn;
        bool removed = false;
    };
    DispatchQueue& dispatch_;
    Id nextId_ = 1;
    std::vector<Named> named_;
    std::vector<Key> keys_;
};

} // namespace engine
