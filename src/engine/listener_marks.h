#pragma once
// Listener lists that may change while they are being called: removing a listener only
// marks it, and the list drops the marked ones once the call round is over.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

/// Marks every entry with `id` as removed (entries carry `id` and `removed`).
template <class Entry>
void markRemoved(std::vector<Entry>& entries, std::uint64_t id) {
    for (auto& e : entries)
        if (e.id == id) e.removed = true;
}

/// Drops the entries marked as removed.
template <class Entry>
void dropRemoved(std::vector<Entry>& entries) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; }), entries.end());
}

} // namespace engine
