#include "engine/net/curl_handle.h"

namespace engine {

CURL* newCurlHandle(std::string& error) {
    // libcurl wants one global initialisation before any handle; a function-local static
    // runs it exactly once and keeps it for the whole run.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) {
        error = "libcurl could not be initialised";
        return nullptr;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) error = "libcurl handle could not be made";
    return curl;
}

} // namespace engine
