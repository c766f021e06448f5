/*
 * Checks hmacSha512Hex in two ways: against known answers, and by showing that a small change to
 * either input changes the result. The known answers go through one parameterised test, with two
 * small helpers building the keys and messages that are not plain text. Results are compared as
 * hex text, so the digits must be lower case and without separators.
 */
#include "engine/system/digest.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Key and message are std::string because they hold raw bytes of any length. The expected digest
// is 128 hex digits, split over two literals that the compiler joins.
struct HmacCase {
    const char* name;
    std::string key;
    std::string message;
    const char* hex;
};

class HmacSha512Test : public ::testing::TestWithParam<HmacCase> {};

TEST_P(HmacSha512Test, MatchesTheRfc4231Vector) { EXPECT_EQ(hmacSha512Hex(GetParam().key, GetParam().message), GetParam().hex); }

std::string bytes(std::size_t count, char value) { return std::string(count, value); }

// Builds the 25 bytes from 0x01 to 0x19, both ends included.
std::string countingKey() {
    std::string key;
    for (char c = 0x01; c <= 0x19; ++c) key.push_back(c);
    return key;
}

// Case6 and Case7 use keys of 131 bytes, longer than SHA-512's block of 128, so they cover the
// path where the key is hashed first. Case7 has a message longer than a block as well.
INSTANTIATE_TEST_SUITE_P(Digest, HmacSha512Test,
                         ::testing::Values(HmacCase{"Case1", bytes(20, '\x0b'), "Hi There",
                                                    "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
                                                    "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
                                           HmacCase{"Case2", "Jefe", "what do ya want for nothing?",
                                                    "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
                                                    "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
                                           HmacCase{"Case3", bytes(20, '\xaa'), bytes(50, '\xdd'),
                                                    "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39"
                                                    "bf3e848279a722c806b485a47e67c807b946a337bee8942674278859e13292fb"},
                                           HmacCase{"Case4", countingKey(), bytes(50, '\xcd'),
                                                    "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3db"
                                                    "a91ca5c11aa25eb4d679275cc5788063a5f19741120c4f2de2adebeb10a298dd"},
                                           HmacCase{"Case6", bytes(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
                                                    "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f352"
                                                    "6b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"},
                                           HmacCase{"Case7", bytes(131, '\xaa'),
                                                    "This is a test using a larger than block-size key and a larger than "
                                                    "block-size data. The key needs to be hashed before being used by the HMAC "
                                                    "algorithm.",
                                                    "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944"
                                                    "b6022cac3c4982b10d5eeb55c3e4de15134676fb6de0446065c97440fa8c6a58"}),
                         [](const ::testing::TestParamInfo<HmacCase>& info) { return std::string(info.param.name); });

TEST(HmacSha512, KeyAndMessageBothMatter) {
    const std::string base = hmacSha512Hex("TarvikSave", "11-1-1Annaidx1-1100");
    // 64 bytes of digest make 128 hex digits.
    EXPECT_EQ(base.size(), 128u);
    // One changed letter in the key, then one changed digit in the message, must each give another
    // digest. The last check repeats the first call and would catch state carried over between
    // calls.
    EXPECT_NE(hmacSha512Hex("TarvikSavf", "11-1-1Annaidx1-1100"), base);
    EXPECT_NE(hmacSha512Hex("TarvikSave", "11-1-1Annaidx1-1101"), base);
    EXPECT_EQ(hmacSha512Hex("TarvikSave", "11-1-1Annaidx1-1100"), base);
}

}  // namespace
}  // namespace engine
