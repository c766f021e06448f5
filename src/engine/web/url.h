#pragma once
// URLs for the web views, read and resolved by libcurl's URL API: split an absolute URL into its parts,
// resolve a link against the page it is on, and tell whether a URL lies under a base
// (same scheme, host and port, path inside the base's folder).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Url {
    std::string scheme;    ///< lower case, e.g. "http"
    std::string userinfo;  ///< what stood before '@' in the authority, usually empty
    std::string host;      ///< lower case
    int port = 0;          ///< the effective port (80 for http, 443 for https when not given)
    std::string path;      ///< starts with '/', dot segments removed
    std::string query;     ///< without '?'; empty when there is none
    std::string fragment;  ///< without '#'

    /// The URL without its fragment, written back in a normal form.
    std::string str() const;
};

/// Parses an absolute URL of the form scheme://authority/path?query#fragment. Nothing
/// for a relative reference, an empty host, a bad port or control characters.
std::optional<Url> parseUrl(std::string_view text);

/// Resolves a link `href` found on the page `base` (absolute, root-relative, relative,
/// "?query" or "#fragment" forms). Nothing when it cannot be resolved.
std::optional<Url> resolveUrl(const Url& base, std::string_view href);

/// True when `url` has the scheme, host and port of `base` and its path lies in the
/// folder of base's path (base "http://h/baners/" holds "http://h/baners/x.php" but not
/// "http://h/banersx" or "http://h/other/?u=http://h/baners/").
bool isUrlUnder(std::string_view url, std::string_view base);

/// Percent-encodes everything but unreserved characters (letters, digits, "-._~"), so
/// that a value can go into a query string: "iPhone OS" gives "iPhone%20OS".
std::string percentEncode(std::string_view value);

/// `text` with its ASCII letters in lower case (scheme and host names, HTML tag names).
std::string lowerAscii(std::string_view text);

/// True for the schemes the web views and the system browser accept: http and https.
bool isWebScheme(std::string_view url);

} // namespace engine
