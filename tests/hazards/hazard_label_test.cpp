// The label that counts what the vehicle can still take sits at the left edge of every
// race that has one, on every profile: wholly on screen, left of the race clock where it
// stands level with it (made smaller where its text is long), and never under the "to
// the bar" button (where the button reaches below the label's usual place, 100 / hQ or
// race 9's H - 360 / hQ, the label moves down to clear it).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/settings.h"
#include "race_run.h"

namespace tarvik::test {
namespace {

TEST(HazardLabels, ClearTheBarButtonOnEveryProfile) {
    // Each label's usual top in its group: 100 / hQ, race 9's H - 360 / hQ.
    const struct {
        int race;
        const char* label;
        bool nearTheBottom;
    } races[] = {{3, "emissionLabel", false},
                 {5, "emissionText", false},
                 {6, "emissionText", false},
                 {7, "emissionText", false},
                 {9, "shortLabel", true}};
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
            const double usualY = r.nearTheBottom ? profile.dHeight - 360 / profile.hQ : 100 / profile.hQ;
            const double usual = label->parent()->localToContent({0, usualY}).y;
            EXPECT_NEAR(l.yMin, std::max(usual, b.yMax), 1e-9) << at;
            EXPECT_LE(l.yMax, profile.dHeight) << at;
            // Its count shows: the whole text stays on the screen, and left of the race clock
            // where it stands level with it.
            auto clock = h.find("raceHud");
            ASSERT_TRUE(clock) << at;
            const engine::Bounds c = clock->contentBounds();
            EXPECT_LE(l.xMax, profile.dWidth) << at;
            if (l.yMin < c.yMax) {
                EXPECT_LT(l.xMax, c.xMin) << at;
            }
        }
    }
}

} // namespace
} // namespace tarvik::test
