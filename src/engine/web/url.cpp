#include "engine/web/url.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace engine {

namespace {

int defaultPort(const std::string& scheme) {
    if (scheme == "http") return 80;
    if (scheme == "https") return 443;
    return 0;
}

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%2e" and "%2E" mean "." (RFC 3986 6.2.2.2), but libcurl removes dot segments only when
// they are written plainly: decode percent-encoded unreserved characters first, so that
// "/baners/%2e%2e/x" is seen as the "/baners/../x" it is.
std::string decodeUnreserved(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0 && isUnreserved(static_cast<unsigned char>(hi * 16 + lo))) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool hasControlCharacters(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// True when `text` starts with a scheme ("x:" before any '/', '?' or '#').
bool hasScheme(std::string_view text) {
    const size_t colon = text.find(':');
    return colon != std::string_view::npos && colon < text.find_first_of("/?#");
}

// A host the filter and the HTTP library read alike: an IPv6 literal of hex digits, ':'
// and '.', or a name of letters, digits and "-._~". libcurl passes some others (bytes
// outside ASCII, for one), which another reader could take otherwise, so they are refused.
bool validHost(const std::string& host, bool bracketed) {
    if (host.empty()) return false;
    for (unsigned char c : host) {
        const bool ok =
            bracketed ? (std::isxdigit(c) || c == ':' || c == '.') : (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~');
        if (!ok) return false;
    }
    return true;
}

struct HandleFree {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};
using UrlHandle = std::unique_ptr<CURLU, HandleFree>;

constexpr unsigned kSetFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE;

// One part of the handle's URL, or "" when it has none.
std::string part(CURLU* h, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(h, which, &value, flags) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
}

// Reads the parts libcurl found into a Url, checking what the filter needs of them.
std::optional<Url> fromHandle(CURLU* h) {
    Url u;
    u.scheme = lowerAscii(part(h, CURLUPART_SCHEME));
    std::string host = part(h, CURLUPART_HOST);
    const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
    if (bracketed) host = host.substr(1, host.size() - 2);
    u.host = lowerAscii(host);
    if (!validHost(u.host, bracketed)) return std::nullopt;
    const std::string port = part(h, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    u.port = port.empty() ? defaultPort(u.scheme) : std::atoi(port.c_str());
    if (u.port < 1 || u.port > 65535) return std::nullopt;
    u.userinfo = part(h, CURLUPART_USER);
    const std::string password = part(h, CURLUPART_PASSWORD);
    if (!password.empty()) u.userinfo += ":" + password;
    u.path = part(h, CURLUPART_PATH);
    if (u.path.empty()) u.path = "/";
    u.query = part(h, CURLUPART_QUERY);
    u.fragment = part(h, CURLUPART_FRAGMENT);
    return u;
}

} // namespace

std::string Url::str() const {
    std::string out = scheme + "://";
    if (!userinfo.empty()) out += userinfo + "@";
    out += host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port != defaultPort(scheme)) out += ":" + std::to_string(port);
    out += path;
    if (!query.empty()) out += "?" + query;
    return out;
}

std::optional<Url> parseUrl(std::string_view text) {
    if (text.empty() || hasControlCharacters(text)) return std::nullopt;
    // Only "scheme://authority..." is an address; "javascript:..." and the like are not.
    const size_t colon = text.find(':');
    if (!hasScheme(text) || text.substr(colon, 3) != "://") return std::nullopt;
    UrlHandle h(curl_url());
    if (!h) return std::nullopt;
    const std::string decoded = decodeUnreserved(text);
    if (curl_url_set(h.get(), CURLUPART_URL, decoded.c_str(), kSetFlags) != CURLUE_OK) return std::nullopt;
    return fromHandle(h.get());
}

std::optional<Url> resolveUrl(const Url& base, std::string_view href) {
    // Surrounding blanks are common in hand-written attributes.
    while (!href.empty() && std::isspace(static_cast<unsigned char>(href.front()))) href.remove_prefix(1);
    while (!href.empty() && std::isspace(static_cast<unsigned char>(href.back()))) href.remove_suffix(1);
    if (hasControlCharacters(href)) return std::nullopt;
    if (hasScheme(href)) return parseUrl(href);  // mailto:, javascript: and the like are refused there
    // A link to a place on the same page is that page (libcurl 7.88 drops the base's path
    // when it resolves a bare "#fragment").
    if (href.empty() || href.front() == '#') {
        Url same = base;
        same.fragment = href.empty() ? std::string() : std::string(href.substr(1));
        return same;
    }
    UrlHandle h(curl_url());
    if (!h) return std::nullopt;
    if (curl_url_set(h.get(), CURLUPART_URL, base.str().c_str(), kSetFlags) != CURLUE_OK) return std::nullopt;
    const std::string decoded = decodeUnreserved(href);
    if (curl_url_set(h.get(), CURLUPART_URL, decoded.c_str(), kSetFlags) != CURLUE_OK) return std::nullopt;
    return fromHandle(h.get());
}

bool isUrlUnder(std::string_view url, std::string_view base) {
    auto u = parseUrl(url);
    auto b = parseUrl(base);
    if (!u || !b) return false;
    if (u->scheme != b->scheme || u->host != b->host || u->port != b->port) return false;
    if (!u->userinfo.empty()) return false;  // "http://host@elsewhere/" is not our host
    const std::string folder = b->path.substr(0, b->path.rfind('/') + 1);
    return u->path.compare(0, folder.size(), folder) == 0;
}

std::string percentEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool isWebScheme(std::string_view url) {
    auto u = parseUrl(url);
    return u && (u->scheme == "http" || u->scheme == "https");
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace engine
