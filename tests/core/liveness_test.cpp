/*
 * Checks that a token reads as alive only while its owner exists and has not been ended, and that
 * every copy follows the owner's state instead of keeping the value it was copied with.
 */
#include "core/liveness.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvik {
namespace {

TEST(Liveness, TokensDieWhenTheOwnerEndsItOrIsDestroyed) {
    EXPECT_FALSE(AliveToken{}) << "a token of nothing is never alive";

    auto owner = std::make_unique<Liveness>();
    AliveToken early = owner->token();
    EXPECT_TRUE(early);
    owner->end();
    EXPECT_FALSE(early);
    EXPECT_FALSE(owner->token()) << "a token taken after the end is dead too";

    auto other = std::make_unique<Liveness>();
    AliveToken late = other->token();
    AliveToken copy = late;
    other.reset();
    EXPECT_FALSE(late);
    EXPECT_FALSE(copy);
}

} // namespace
} // namespace tarvik
