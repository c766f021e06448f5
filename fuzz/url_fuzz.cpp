// The URL filter: the first line is a page's address, the second a link on it. Whatever
// they are, parsing, resolving and the "under the base" rule neither crash nor let a URL
// that is not under the base pass as one that is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\n');
    const std::string_view first = text.substr(0, cut);
    const std::string_view second = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    (void)engine::isWebScheme(first);
    (void)engine::percentEncode(second);
    auto base = engine::parseUrl(first);
    if (!base) return 0;
    auto link = engine::resolveUrl(*base, second);
    if (!link) return 0;
    const std::string resolved = link->str();
    // A resolved link is itself an absolute URL that reads back to the same parts.
    auto again = engine::parseUrl(resolved);
    if (!again || again->host != link->host || again->port != link->port || again->scheme != link->scheme) __builtin_trap();
    if (engine::isUrlUnder(resolved, base->str())) {
        if (again->host != base->host || again->port != base->port || again->scheme != base->scheme) __builtin_trap();
    }
    return 0;
}
