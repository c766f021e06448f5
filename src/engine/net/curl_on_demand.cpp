// The libcurl functions the game calls, opening the library on the first call (see
// engine/system/on_demand_library.h): a run that never goes online never loads it.
// Without the library each answers as libcurl does when it fails.
#include <curl/curl.h>

#include <cstdarg>

#include "engine/system/on_demand_library.h"

namespace {

constexpr const char* kCurl = engine::kCurlLibrary;

template <auto Function>
auto curl(const char* name) {
    return engine::realFunction<Function>(kCurl, name);
}

void sayNothing() {}  // the caller reports the failure code

// The real function's answer, or `failed` without libcurl.
template <auto Function, typename... Args>
auto curlOr(const char* name, std::invoke_result_t<decltype(Function), Args...> failed, Args... args) {
    return engine::forwardOr<Function>(kCurl, name, sayNothing, failed, args...);
}

// For the functions that answer nothing.
template <auto Function, typename... Args>
void curlDo(const char* name, Args... args) {
    if (auto real = curl<Function>(name)) real(args...);
}

} // namespace

// libcurl declares its options and informations as enums before the "...", which clang
// reads as a promoted type in va_start; the enum is passed as an int on every ABI libcurl
// runs on, and libcurl reads its own arguments the same way.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

CURLcode curl_global_init(long flags) { return curlOr<&curl_global_init>("curl_global_init", CURLE_FAILED_INIT, flags); }
CURL* curl_easy_init(void) { return curlOr<&curl_easy_init>("curl_easy_init", nullptr); }
// The one value after the option is read as the option's type says (longs, pointers and
// callbacks, file offsets, blobs), as libcurl itself reads it.
CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...) {
    auto real = curl<&curl_easy_setopt>("curl_easy_setopt");
    if (!real) return CURLE_FAILED_INIT;
    std::va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) result = real(handle, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT) result = real(handle, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T) result = real(handle, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB) result = real(handle, option, va_arg(args, curl_off_t));
    else result = real(handle, option, va_arg(args, void*));
    va_end(args);
    return result;
}
CURLcode curl_easy_perform(CURL* handle) { return curlOr<&curl_easy_perform>("curl_easy_perform", CURLE_FAILED_INIT, handle); }
// Every information is written through one pointer.
CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO info, ...) {
    auto real = curl<&curl_easy_getinfo>("curl_easy_getinfo");
    if (!real) return CURLE_FAILED_INIT;
    std::va_list args;
    va_start(args, info);
    const CURLcode result = real(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}
void curl_easy_cleanup(CURL* handle) { curlDo<&curl_easy_cleanup>("curl_easy_cleanup", handle); }
const char* curl_easy_strerror(CURLcode code) {
    return curlOr<&curl_easy_strerror>("curl_easy_strerror", "libcurl could not be opened", code);
}
void curl_free(void* p) { curlDo<&curl_free>("curl_free", p); }
CURLU* curl_url(void) { return curlOr<&curl_url>("curl_url", nullptr); }
void curl_url_cleanup(CURLU* handle) { curlDo<&curl_url_cleanup>("curl_url_cleanup", handle); }
CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags) {
    return curlOr<&curl_url_get>("curl_url_get", CURLUE_BAD_HANDLE, handle, what, part, flags);
}
CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags) {
    return curlOr<&curl_url_set>("curl_url_set", CURLUE_BAD_HANDLE, handle, what, part, flags);
}
