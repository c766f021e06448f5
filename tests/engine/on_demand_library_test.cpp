// Libraries opened on the first call: a function found is the library's own; a library
// or function that is missing gives nothing to call, said once per library, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "engine/system/on_demand_library.h"

namespace {

using Cosine = double (*)(double);

TEST(OnDemandLibrary, FindsTheLibrarysOwnFunction) {
    auto cosine = reinterpret_cast<Cosine>(engine::onDemandFunction("libm.so.6", "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(reinterpret_cast<Cosine>(engine::onDemandFunction("libm.so.6", "cos")), cosine) << "the same function every time";
}

TEST(OnDemandLibrary, AMissingLibraryOrFunctionGivesNothingToCallAndSaysSoOnce) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::onDemandFunction("libtarvik-nowhere.so.7", "f"), nullptr);
    EXPECT_EQ(engine::onDemandFunction("libtarvik-nowhere.so.7", "g"), nullptr);
    EXPECT_EQ(engine::onDemandFunction("libm.so.6", "tarvik_no_such_function"), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string opening = "cannot open libtarvik-nowhere.so.7";
    ASSERT_NE(said.find(opening), std::string::npos) << said;
    EXPECT_EQ(said.find(opening), said.rfind(opening)) << "once per library: " << said;
    EXPECT_NE(said.find("libm.so.6 has no tarvik_no_such_function"), std::string::npos) << said;
}

} // namespace
