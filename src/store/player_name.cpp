/*
 * Cuts a device name at a possessive mark by byte search; each mark starts on a whole UTF-8
 * character, so the cut never splits one.
 */
#include "store/player_name.h"

namespace tarvik {

std::string playerNameFrom(std::string_view deviceName) {
    // U+2019 RIGHT SINGLE QUOTATION MARK in UTF-8.
    static constexpr std::string_view kPhoneMark = "\xE2\x80\x99s i";
    static constexpr std::string_view kMacMark = "\xE2\x80\x99s Mac";
    for (std::string_view mark : {kPhoneMark, kMacMark}) {
        if (auto at = deviceName.find(mark); at != std::string_view::npos) {
            return std::string(deviceName.substr(0, at));
        }
    }
    return std::string(deviceName);
}

} // namespace tarvik
