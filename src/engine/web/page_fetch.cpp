/*
 * Runs one GET through libcurl and gathers the outcome in a single PageFetch. The scheme of the
 * address is checked before a handle is made; then the options are set, the transfer blocks, and
 * libcurl pushes the body chunk by chunk through a callback straight into the result. In the end
 * either the status and headers are filled in, or the body is emptied and an error text is left.
 */
#include "engine/web/page_fetch.h"

#include <algorithm>

#include "engine/net/curl_handle.h"
#include "engine/web/url.h"

namespace engine {
namespace {

// The body as it comes, up to a limit: a longer one ends the transfer.
class BoundedBody {
public:
    BoundedBody(std::string& body, size_t limit) : body_(body), limit_(limit) {}
    bool tooLong() const { return tooLong_; }

    // libcurl's write callback. Called from C: nothing may throw through it; returning
    // less than was given ends the transfer.
    static size_t write(char* data, size_t size, size_t count, void* self) {
        return static_cast<BoundedBody*>(self)->take(data, size * count) ? size * count : 0;
    }

private:
    bool take(const char* data, size_t n) noexcept {
        // The inner min keeps the unsigned subtraction from wrapping. With a limit of 10 and 8
        // bytes held, a chunk of 2 still fits and a chunk of 3 is refused whole.
        if (n > limit_ - std::min(limit_, body_.size())) {
            tooLong_ = true;
            return false;
        }
        try {
            body_.append(data, n);
            return true;
        } catch (...) {
            return false;
        }
    }

    std::string& body_;
    size_t limit_;
    bool tooLong_ = false;
};

} // namespace

PageFetch fetchPage(const std::string& url, FetchLimits limits) {
    PageFetch result;
    if (!isWebScheme(url)) {
        result.error = "not an http or https address: " + url;
        return result;
    }
    CURL* curl = newCurlHandle(result.error);
    if (curl == nullptr) return result;
    BoundedBody sink(result.body, limits.maxBytes);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // libcurl takes 0 as no time limit at all, so zero and negative values become 1 ms.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeoutMs > 0 ? limits.timeoutMs : 1));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // the timeout must not rely on SIGALRM
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tarvik web view");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, BoundedBody::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        char* type = nullptr;
        // The string belongs to the handle and goes with it at cleanup, so it is copied here; it
        // is null when the server sent no such header.
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) result.contentType = type;
        char* location = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) result.redirectUrl = location;
    } else {
        result.status = 0;
        result.body.clear();
        // The length limit is tested first, because libcurl itself reports only a failed write.
        result.error = sink.tooLong()         ? "the answer is longer than " + std::to_string(limits.maxBytes) + " bytes"
                       : errorText[0] != '\0' ? errorText
                                              : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return result;
}

} // namespace engine
