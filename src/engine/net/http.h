#pragma once
// A blocking HTTP GET with a bounded timeout (libcurl). Used by the online probe: http and
// https only, no redirects followed, one time budget for the whole request, and only the
// first kMaxBodyBytes of the answer kept (the status is what counts).
#include <cstddef>
#include <string>

namespace engine {

struct HttpResult {
    long status = 0;      ///< HTTP status, 0 when no answer came
    std::string body;
    std::string error;    ///< transport error text, empty on an answer
};

inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;

HttpResult httpGet(const std::string& url, int timeoutMs);

} // namespace engine
