#include "engine/net/http.h"

#include <cstddef>

#include "engine/net/curl_handle.h"

namespace engine {
namespace {

// Called from C: an exception must not cross it, so a failed append ends the transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    try {
        static_cast<std::string*>(user)->append(data, size * count);
    } catch (...) {
        return 0;
    }
    return size * count;
}

} // namespace

HttpResult httpGet(const std::string& url, int timeoutMs) {
    HttpResult result;
    CURL* curl = newCurlHandle(result.error);
    if (curl == nullptr) return result;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs > 0 ? timeoutMs : 1));
    // No signals: the timeout must not rely on SIGALRM, which would disturb the game loop.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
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
