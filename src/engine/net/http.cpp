#include "engine/net/http.h"

#include <algorithm>
#include <cstddef>

#include "engine/net/curl_handle.h"

namespace engine {
namespace {

struct Sink {
    std::string* body;
    bool full = false;
};

// Called from C: an exception must not cross it, so a failed append ends the transfer.
// Past the limit the transfer ends too; the status has arrived by then.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    try {
        const std::size_t room = kMaxBodyBytes - std::min(kMaxBodyBytes, sink->body->size());
        sink->body->append(data, std::min(n, room));
        if (n > room) {
            sink->full = true;
            return 0;
        }
    } catch (...) {
        return 0;
    }
    return n;
}

} // namespace

HttpResult httpGet(const std::string& url, int timeoutMs) {
    HttpResult result;
    CURL* curl = newCurlHandle(result.error);
    if (curl == nullptr) return result;
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&result.body};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Only the web's schemes, no redirect: the probe asks one address and nothing else.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs > 0 ? timeoutMs : 1));
    // No signals: the timeout must not rely on SIGALRM, which would disturb the game loop.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && sink.full)) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        result.status = 0;
        result.body.clear();
        result.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return result;
}

} // namespace engine
