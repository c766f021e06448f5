// Addresses: parsing, resolving links, the "under the base" test of the banner, and the
// encoding of query values.
#include <gtest/gtest.h>

#include "engine/web/url.h"

namespace {

using engine::isUrlUnder;
using engine::parseUrl;
using engine::percentEncode;
using engine::resolveUrl;

struct ParseCase {
    const char* text;
    bool ok;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
    const char* query;
};

TEST(Url, ParsesAbsoluteAddresses) {
    const ParseCase cases[] = {
        {"http://www.kelvora.com/baners/index.php?aw=960&ah=640", true, "http", "www.kelvora.com", 80, "/baners/index.php",
         "aw=960&ah=640"},
        {"HTTP://WWW.Kelvora.COM", true, "http", "www.kelvora.com", 80, "/", ""},
        {"https://127.0.0.1:8443/a/b/", true, "https", "127.0.0.1", 8443, "/a/b/", ""},
        {"http://h/baners/../index.php", true, "http", "h", 80, "/index.php", ""},
        {"http://h/baners/./x/../y#top", true, "http", "h", 80, "/baners/y", ""},
        {"http://h/baners/%2e%2e/secret", true, "http", "h", 80, "/secret", ""},
        {"http://[::1]:8080/p", true, "http", "::1", 8080, "/p", ""},
        {"http://h/a b", true, "http", "h", 80, "/a%20b", ""},
        {"/baners/index.php", false, "", "", 0, "", ""},
        {"http://", false, "", "", 0, "", ""},
        {"http://h:0/", false, "", "", 0, "", ""},
        {"http://h:99999/", false, "", "", 0, "", ""},
        {"http://h:80x/", false, "", "", 0, "", ""},
        {"http://h/\nx", false, "", "", 0, "", ""},
        {"javascript:alert('http://h/')", false, "", "", 0, "", ""},
        // Hosts that the HTTP library could read otherwise than the filter does.
        {"http://[::1]x]:80/", false, "", "", 0, "", ""},
        {"http://[0\xce\xc8h]/", false, "", "", 0, "", ""},
        {"http://h%2fevil.example/baners/", false, "", "", 0, "", ""},
        {"http://h`x/", false, "", "", 0, "", ""},
        {"http://caf\xc3\xa9.example/", false, "", "", 0, "", ""},
        {"http://a_b-c.example~/", true, "http", "a_b-c.example~", 80, "/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto u = parseUrl(c.text);
        ASSERT_EQ(u.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(u->scheme, c.scheme);
        EXPECT_EQ(u->host, c.host);
        EXPECT_EQ(u->port, c.port);
        EXPECT_EQ(u->path, c.path);
        EXPECT_EQ(u->query, c.query);
    }
}

TEST(Url, UserInformationIsNotTheHost) {
    auto u = parseUrl("http://127.0.0.1:8080@evil.example/baners/");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->host, "evil.example");
    EXPECT_EQ(u->port, 80);
    EXPECT_EQ(u->userinfo, "127.0.0.1:8080");
}

TEST(Url, ResolvesLinksAgainstTheirPage) {
    auto base = parseUrl("http://127.0.0.1:8080/baners/index.php?aw=1&ah=2");
    ASSERT_TRUE(base);
    const std::pair<const char*, const char*> cases[] = {
        {"next.php", "http://127.0.0.1:8080/baners/next.php"},
        {"./img/a.png", "http://127.0.0.1:8080/baners/img/a.png"},
        {"../up.html", "http://127.0.0.1:8080/up.html"},
        {"/root.html", "http://127.0.0.1:8080/root.html"},
        {"?page=2", "http://127.0.0.1:8080/baners/index.php?page=2"},
        {"#anchor", "http://127.0.0.1:8080/baners/index.php?aw=1&ah=2"},
        {"//elsewhere.example/x", "http://elsewhere.example/x"},
        {"https://shop.example/buy?id=3", "https://shop.example/buy?id=3"},
        {"  spaced.php  ", "http://127.0.0.1:8080/baners/spaced.php"},
    };
    for (const auto& [href, want] : cases) {
        SCOPED_TRACE(href);
        auto u = resolveUrl(*base, href);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->str(), want);
    }
    for (const char* nowhere : {"mailto:someone@example.com", "javascript:void(0)", "tel:123"}) {
        SCOPED_TRACE(nowhere);
        EXPECT_FALSE(resolveUrl(*base, nowhere));
    }
}

TEST(Url, UnderTheBaseMeansSameServerAndAPathInItsFolder) {
    const std::string base = "http://127.0.0.1:8080/baners/";
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080/baners/index.php?aw=960&ah=640", true},
        {"http://127.0.0.1:8080/baners/", true},
        {"http://127.0.0.1:8080/baners/deep/page.html#x", true},
        {"HTTP://127.0.0.1:8080/baners/index.php", true},
        // A mere mention of the base address does not make a page ours.
        {"http://elsewhere.example/?u=http://127.0.0.1:8080/baners/", false},
        {"http://elsewhere.example/http://127.0.0.1:8080/baners/", false},
        {"http://127.0.0.1:8080@elsewhere.example/baners/", false},
        {"http://user@127.0.0.1:8080/baners/", false},
        {"http://127.0.0.1:8081/baners/index.php", false},
        {"https://127.0.0.1:8080/baners/index.php", false},
        {"http://127.0.0.2:8080/baners/index.php", false},
        {"http://127.0.0.1:8080/banersx/index.php", false},
        {"http://127.0.0.1:8080/baners", false},
        {"http://127.0.0.1:8080/other/index.php", false},
        {"http://127.0.0.1:8080/baners/../admin", false},
        {"http://127.0.0.1:8080/baners/%2E%2E/admin", false},
        {"not a url", false},
    };
    for (const auto& [url, under] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(isUrlUnder(url, base), under);
    }
}

TEST(Url, DefaultPortsCountAsGiven) {
    EXPECT_TRUE(isUrlUnder("http://www.kelvora.com:80/baners/index.php", "http://www.kelvora.com/baners/"));
    EXPECT_TRUE(isUrlUnder("https://h/baners/x", "https://h:443/baners/"));
}

TEST(Url, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(percentEncode("iPhone OS"), "iPhone%20OS");
    EXPECT_EQ(percentEncode("Android"), "Android");
    EXPECT_EQ(percentEncode("a&b=c?d/e"), "a%26b%3Dc%3Fd%2Fe");
    EXPECT_EQ(percentEncode("-._~"), "-._~");
    EXPECT_EQ(percentEncode("\xD0\xB6"), "%D0%B6");
}

TEST(Url, OnlyHttpAndHttpsAreWebAddresses) {
    EXPECT_TRUE(engine::isWebScheme("http://h/"));
    EXPECT_TRUE(engine::isWebScheme("https://h/"));
    for (const char* other : {"file:///etc/passwd", "ftp://h/", "javascript:alert(1)", "h/x", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(engine::isWebScheme(other));
    }
}

} // namespace
