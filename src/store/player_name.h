#pragma once
#include <string>
#include <string_view>

namespace tarvik {

/// The player's name from the device's user-visible name: cut before the first "’s i"
/// ("Anna’s iPhone"), else before the first "’s Mac" ("Anna’s MacBook"), else the whole
/// name. The apostrophe is U+2019; a straight apostrophe does not cut.
std::string playerNameFrom(std::string_view deviceName);

} // namespace tarvik
