#include "engine/web/url.h"

#include <cctype>
#include <vector>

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

// "%2e" and "%2E" mean "." (RFC 3986 6.2.2.2): decode percent-encoded unreserved
// characters so that "/baners/%2e%2e/x" is seen as the "/baners/../x" it is.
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

// Dot-segment removal of RFC 3986 5.2.4.
std::string removeDotSegments(std::string_view path) {
    std::vector<std::string> out;
    size_t i = 0;
    bool endsInFolder = false;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string seg(path.substr(i, j - i));
        const bool last = j >= path.size();
        if (seg == ".") {
            endsInFolder = last;
        } else if (seg == "..") {
            if (!out.empty()) out.pop_back();
            endsInFolder = last;
        } else if (!(seg.empty() && i == 0)) {
            out.push_back(seg);
            endsInFolder = false;
        }
        i = j + 1;
        if (last) break;
    }
    std::string result;
    for (const auto& s : out) result += "/" + s;
    if (endsInFolder || result.empty()) result += "/";
    return result;
}

// Spaces (common in hand-written links) become %20; other bytes are kept as they are.
std::string encodeSpaces(std::string_view s) {
    std::string out;
    for (char c : s) out += c == ' ' ? std::string("%20") : std::string(1, c);
    return out;
}

bool hasControlCharacters(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

void splitTail(std::string_view rest, std::string& path, std::string& query, std::string& fragment) {
    size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    size_t q = rest.find('?');
    if (q != std::string_view::npos) {
        query = encodeSpaces(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }
    path = encodeSpaces(rest);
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

// A host the filter and the HTTP library read alike: an IPv6 literal of hex digits, ':'
// and '.', or a name of letters, digits and "-._~". Anything else (other bytes, a second
// ']', '%') could be read otherwise by the library that fetches it, so it is refused.
static bool validHost(const std::string& host, bool bracketed) {
    if (host.empty()) return false;
    for (unsigned char c : host) {
        const bool ok = bracketed ? (std::isxdigit(c) || c == ':' || c == '.')
                                  : (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~');
        if (!ok) return false;
    }
    return true;
}

std::optional<Url> parseUrl(std::string_view text) {
    if (text.empty() || hasControlCharacters(text)) return std::nullopt;
    size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    Url u;
    u.scheme = lowerAscii(text.substr(0, colon));
    if (!std::isalpha(static_cast<unsigned char>(u.scheme[0]))) return std::nullopt;
    for (char c : u.scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    std::string_view rest = text.substr(colon + 3);
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    // The last '@' ends the user information: "http://a@b@host/" is host "host".
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
        u.userinfo = std::string(authority.substr(0, at));
        authority = authority.substr(at + 1);
    }
    std::string_view portText;
    const bool bracketed = !authority.empty() && authority[0] == '[';
    if (bracketed) {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        u.host = lowerAscii(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        size_t pc = authority.rfind(':');
        u.host = lowerAscii(authority.substr(0, pc));
        if (pc != std::string_view::npos) portText = authority.substr(pc + 1);
    }
    if (!validHost(u.host, bracketed)) return std::nullopt;
    u.port = defaultPort(u.scheme);
    if (!portText.empty()) {
        if (portText.size() > 5) return std::nullopt;
        int p = 0;
        for (char c : portText) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            p = p * 10 + (c - '0');
        }
        if (p < 1 || p > 65535) return std::nullopt;
        u.port = p;
    }
    std::string path;
    splitTail(rest, path, u.query, u.fragment);
    u.path = removeDotSegments(decodeUnreserved(path.empty() ? "/" : path));
    return u;
}

std::optional<Url> resolveUrl(const Url& base, std::string_view href) {
    // Surrounding blanks are common in hand-written attributes.
    while (!href.empty() && std::isspace(static_cast<unsigned char>(href.front()))) href.remove_prefix(1);
    while (!href.empty() && std::isspace(static_cast<unsigned char>(href.back()))) href.remove_suffix(1);
    if (hasControlCharacters(href)) return std::nullopt;
    // A scheme ends at the first ':' that comes before any '/', '?' or '#'.
    size_t colon = href.find(':');
    if (colon != std::string_view::npos && colon < href.find_first_of("/?#")) {
        if (href.substr(colon, 3) == "://") return parseUrl(href);
        return std::nullopt;  // mailto:, javascript: and the like are no pages
    }
    if (href.substr(0, 2) == "//") return parseUrl(base.scheme + ":" + std::string(href));

    Url u = base;
    u.fragment.clear();
    std::string path, query, fragment;
    splitTail(href, path, query, fragment);
    u.fragment = fragment;
    if (path.empty()) {
        if (!query.empty() || href.find('?') != std::string_view::npos) u.query = query;
        return u;
    }
    u.query = query;
    if (path[0] != '/') {
        size_t slash = base.path.rfind('/');
        path = base.path.substr(0, slash + 1) + path;
    }
    u.path = removeDotSegments(decodeUnreserved(path));
    return u;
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
