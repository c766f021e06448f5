// The label that counts what the vehicle can still take sits in the top-left corner of
// every race that has one, on every profile: at the left edge, wholly on screen, left
// of the race clock (made smaller where its text is long), and never under the "to the
// bar" button (on the smaller profiles the button reaches below
// the label's usual place, 100 / hQ, and the label moves down to clear it).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/settings.h"
#include "race_run.h"

namespace tarvik::test {
namespace {

TEST(HazardLabels, ClearTheBarButtonOnEveryProfile) {
    const struct {
        int race;
        const char* label;
    } races[] = {{3, "emissionLabel"}, {5, "emissionText"}, {6, "emissionText"}, {7, "emissionText"}};
    for (const auto& device : kDevices) {
        for (const auto& r : races) {
            Harness h{raceOptions(r.race, 1, device)};
            const std::string at = std::string(device.name) + " race " + std::to_string(r.race);
            auto label = h.find(r.label);
            auto button = h.find("barButton");
            ASSERT_TRUE(label && button) << at;
            const engine::Bounds l = label->contentBounds();
            const engine::Bounds b = button->contentBounds();
            const auto& profile = h.settings().profile;
            EXPECT_DOUBLE_EQ(l.xMin, 0) << at;
            EXPECT_GE(l.yMin, b.yMax - 1e-9) << at;
            // No lower than it must be: at 100 / hQ (in its group) where the button leaves room.
            const double usual = label->parent()->localToContent({0, 100 / profile.hQ}).y;
            EXPECT_NEAR(l.yMin, std::max(usual, b.yMax), 1e-9) << at;
            EXPECT_LE(l.yMax, profile.dHeight) << at;
            // Its count shows: the whole text stays left of the race clock.
            auto clock = h.find("raceHud");
            ASSERT_TRUE(clock) << at;
            EXPECT_LT(l.xMax, clock->contentBounds().xMin) << at;
        }
    }
}

} // namespace
} // namespace tarvik::test
