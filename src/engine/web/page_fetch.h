#pragma once
// One blocking HTTP(S) GET for the web views, with a bounded time and size. Redirects
// are not followed here: the web view asks its URL filter about the new address first.
#include <string>

namespace engine {

struct PageFetch {
    long status = 0;          ///< HTTP status, 0 when no answer came
    std::string body;
    std::string contentType;  ///< as the server sent it, e.g. "text/html; charset=utf-8"
    std::string redirectUrl;  ///< the absolute target of a 3xx answer, else empty
    std::string error;        ///< why no usable answer came; empty on an answer
};

struct FetchLimits {
    int timeoutMs = 3000;           ///< the whole transfer, connection included
    size_t maxBytes = 4u << 20;     ///< a longer body ends the transfer with an error
};

/// Only http and https are fetched; any other scheme gives an error at once.
PageFetch fetchPage(const std::string& url, FetchLimits limits = {});

} // namespace engine
