#pragma once
// A blocking HTTP GET with a bounded timeout (libcurl). Used by the online probe.
#include <string>

namespace engine {

struct HttpResult {
    long status = 0;      ///< HTTP status, 0 when no answer came
    std::string body;
    std::string error;    ///< transport error text, empty on an answer
};

HttpResult httpGet(const std::string& url, int timeoutMs);

} // namespace engine
