#pragma once
// Whole numbers read from the game's JSON tables. The JSON library keeps a number too large
// for 64 bits as a double, and get<int>() of a large value would convert it out of range;
// these readers say "no whole number" instead, so a damaged table gets a message.
#include <climits>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace tarvik {

// The value as an int, or nothing when it is another kind or lies outside int.
inline std::optional<int> wholeNumber(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// `object[key]` as an int: `fallback` when the key is missing or the value is no whole
// number that fits.
inline int wholeNumberOr(const nlohmann::json& object, const char* key, int fallback) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    return wholeNumber(*it).value_or(fallback);
}

} // namespace tarvik
