#pragma once
// Whether the device is online: one blocking GET of a well-known address, online when it
// answers with status 200. The main menu asks before it shows the maker's pages.
#include <string>

namespace tarvik {

/// Answers a plain GET with status 200; the application may pass another address.
inline constexpr const char* kDefaultProbeUrl = "http://example.com/";
inline constexpr int kDefaultProbeTimeoutMs = 3000;

struct OnlineProbe {
    /// An empty address stands for the built-in one.
    explicit OnlineProbe(std::string url = kDefaultProbeUrl);

    std::string url;  ///< the address asked
    int timeoutMs = kDefaultProbeTimeoutMs;

    /// True only when `url` answers with status 200 within `timeoutMs`.
    bool isOnline() const;
};

} // namespace tarvik
