#include "engine/web/page_fetch.h"

#include "engine/net/curl_handle.h"
#include "engine/web/url.h"

namespace engine {
namespace {

struct Sink {
    std::string* body;
    size_t maxBytes;
    bool tooLong = false;
};

// Called from C: nothing may throw through it, and a body over the limit ends the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body->size() + n > sink->maxBytes) {
        sink->tooLong = true;
        return 0;
    }
    try {
        sink->body->append(data, n);
    } catch (...) {
        return 0;
    }
    return n;
}

} // namespace

PageFetch fetchPage(const std::string& url, FetchLimits limits) {
    PageFetch result;
    if (!isWebScheme(url)) {
        result.error = "not an http or https address: " + url;
        return result;
    }
    CURL* curl = newCurlHandle(result.error);
    if (curl == nullptr) return result;
    Sink sink{&result.body, limits.maxBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeoutMs > 0 ? limits.timeoutMs : 1));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // the timeout must not rely on SIGALRM
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tarvik web view");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        char* type = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) result.contentType = type;
        char* location = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            result.redirectUrl = location;
    } else {
        result.status = 0;
        result.body.clear();
        result.error = sink.tooLong ? "the answer is longer than " + std::to_string(limits.maxBytes) + " bytes"
                     : errorText[0] != '\0' ? errorText
                                            : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return result;
}

} // namespace engine
