/*
 * Keeps named listeners and key listeners in two lists that draw ids from one counter, and runs
 * their functions through the dispatch queue. A removal takes effect at once as a mark, while the
 * entry itself leaves its list at the end of a dispatch.
 */
#include "engine/input/event_bus.h"

#include <algorithm>

#include "engine/listener_marks.h"

namespace engine {

EventBus::Id EventBus::addEventListener(const std::string& name, std::function<void()> fn) {
    Id id = nextId_++;
    named_.push_back({id, name, std::move(fn)});
    return id;
}

void EventBus::removeEventListener(Id id) { markRemoved(named_, id); }

void EventBus::dispatchEvent(const std::string& name) {
    size_t n = named_.size();
    for (size_t i = 0; i < n; ++i) {
        if (named_[i].removed || named_[i].name != name) continue;
        // Called through a copy, since a handler that adds a listener may make the vector
        // reallocate under the running function.
        auto fn = named_[i].fn;
        dispatch_.run(fn);
    }
    dropRemoved(named_);
}

size_t EventBus::listenerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(named_.begin(), named_.end(), [&](const Named& x) { return !x.removed && x.name == name; }));
}

EventBus::Id EventBus::addKeyListener(std::function<bool(const KeyEvent&)> fn) {
    Id id = nextId_++;
    keys_.push_back({id, std::move(fn)});
    return id;
}

void EventBus::removeKeyListener(Id id) { markRemoved(keys_, id); }

bool EventBus::dispatchKey(const KeyEvent& key) {
    bool claimed = false;
    auto snapshot = keys_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend() && !claimed; ++it) {
        // The snapshot still holds listeners that an earlier handler removed, so each is looked up
        // in the live list first.
        bool live = std::any_of(keys_.begin(), keys_.end(), [&](const Key& k) { return k.id == it->id && !k.removed; });
        if (!live) continue;
        dispatch_.run([&] { claimed = it->fn(key); });
    }
    dropRemoved(keys_);
    return claimed;
}

} // namespace engine
