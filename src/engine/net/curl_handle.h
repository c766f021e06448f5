#pragma once
// A libcurl easy handle for one transfer, made after the library's one global
// initialisation. The HTTP GET and the web views' page fetch both start from it.
#include <curl/curl.h>

#include <string>

namespace engine {

/// A new easy handle (the caller cleans it up), or nullptr with the reason in `error`.
CURL* newCurlHandle(std::string& error);

} // namespace engine
