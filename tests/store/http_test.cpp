/*
 * Exercises httpGet against a loopback server and against addresses that cannot answer. The tests
 * fix one contract: any HTTP answer, even a 404, fills status and leaves error empty, while no
 * answer gives status 0 and an error text.
 */
#include "engine/net/http.h"

#include "local_http_server.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class HttpGetTest : public ::testing::Test {
protected:
    // Built anew for each test; its constructor returns only once the server is running, so
    // requests need no retry.
    tarvik::test::LocalHttpServer server;
};

TEST_F(HttpGetTest, ReportsStatusAndBodyOfAnAnswer) {
    const HttpResult ok = httpGet(server.url("/ok"), 2000);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "fine");
    EXPECT_TRUE(ok.error.empty()) << ok.error;
}

TEST_F(HttpGetTest, ReportsAnErrorStatusAsAnAnswer) {
    const HttpResult missing = httpGet(server.url("/missing"), 2000);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "no such page");
    EXPECT_TRUE(missing.error.empty()) << missing.error;
}

TEST_F(HttpGetTest, GivesUpOnASlowServerAtTheTimeout) {
    // The handler holds its answer for up to 10 s, far beyond these 200 ms. The fixture's
    // destructor releases it, so the test does not sit out the rest.
    const HttpResult slow = httpGet(server.url("/slow"), 200);
    EXPECT_EQ(slow.status, 0);
    EXPECT_TRUE(slow.body.empty());
    EXPECT_FALSE(slow.error.empty());
}

TEST(HttpGet, ReportsNoAnswerFromAClosedPort) {
    const int port = tarvik::test::closedLoopbackPort();
    ASSERT_GT(port, 0);
    const HttpResult closed = httpGet("http://127.0.0.1:" + std::to_string(port) + "/", 2000);
    EXPECT_EQ(closed.status, 0);
    EXPECT_FALSE(closed.error.empty());
}

TEST_F(HttpGetTest, KeepsOnlyTheStartOfALongAnswerAndFollowsNoRedirect) {
    const HttpResult big = httpGet(server.url("/big"), 5000);
    EXPECT_EQ(big.status, 200);
    EXPECT_EQ(big.body.size(), kMaxBodyBytes);
    const HttpResult moved = httpGet(server.url("/moved"), 2000);
    // The target is /ok, so a followed redirect would show up here as 200.
    EXPECT_EQ(moved.status, 302) << "a redirect is not an answer of the probed address";
}

TEST(HttpGet, AsksOnlyHttpAndHttpsAddresses) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "dict://127.0.0.1/"}) {
        const HttpResult other = httpGet(url, 500);
        EXPECT_EQ(other.status, 0) << url;
        EXPECT_TRUE(other.body.empty()) << url;
        EXPECT_FALSE(other.error.empty()) << url;
    }
}

TEST(HttpGet, ReportsAMalformedAddressWithoutThrowing) {
    const HttpResult bad = httpGet("not a url at all", 500);
    EXPECT_EQ(bad.status, 0);
    EXPECT_FALSE(bad.error.empty());
}

}  // namespace
}  // namespace engine
