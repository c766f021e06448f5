// Rendered frames of the map with 3 and with 10 races unlocked. A player must tell an
// open race from a locked one at a glance: an open marker's light glows warm, a locked
// one is grey. The frames are kept under the build's test-output/shots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/director.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "garage/png_pixels.h"
#include "support/harness.h"

using tarvik::test::Harness;
using tarvik::test::HarnessOptions;
using tarvik::test::PngPixels;

namespace {

/// How much warmer than grey a pixel is.
int warmth(const tarvik::test::Rgb& c) { return c.r - c.b; }

} // namespace

TEST(MapFrames, OpenRacesGlowAndLockedOnesAreGreyWithEveryPictureInPlace) {
    std::vector<std::filesystem::path> frames;
    struct Case {
        const char* model;
        int screenHeight;
        const char* device;
    } cases[] = {{"iPhone3,1", 960, "iPhone"}, {"", 0, "Android"}, {"iPad2,1", 1024, "iPad"}, {"iPhone5,2", 1136, "iPhone5"}};
    for (const auto& c : cases) {
        HarnessOptions o;
        o.scene = "map";
        o.model = c.model;
        o.screenHeight = c.screenHeight;
        Harness h(o);
        for (int unlocked : {3, 10}) {
            SCOPED_TRACE(std::string(c.device) + " " + std::to_string(unlocked));
            h.settings().store.unlockRace(unlocked);
            ASSERT_TRUE(h.director().changeScene("map"));
            h.runMs(600);
            const std::string name = std::string("map-") + c.device + "-" + std::to_string(unlocked);
            EXPECT_EQ(tarvik::test::missingPictures(h.find("map")), std::vector<std::string>{});
            const auto file = h.screenshot("shots/" + name + ".png");
            frames.push_back(file);
            PngPixels png(file);
            png.saveHalf(file.parent_path() / "half" / (name + ".png"));
            ASSERT_EQ(png.width(), static_cast<int>(h.settings().profile.dWidth));
            for (int race = 1; race <= 10; ++race) {
                auto m = h.find("mapMarker" + std::to_string(race));
                ASSERT_TRUE(m);
                // On the lens, clear of a locked marker's padlock and of the city's towers.
                const int dy = race == 10 ? 15 : -8;
                auto px = png.at(static_cast<int>(m->x), static_cast<int>(m->y) + dy);
                if (race <= unlocked) EXPECT_GT(warmth(px), 60) << race;
                else EXPECT_LT(warmth(px), 30) << race;
            }
            // The lamp has turned green: the map is ready.
            auto lamp = h.find("lampGreen");
            auto g = png.at(static_cast<int>(lamp->x), static_cast<int>(lamp->y));
            EXPECT_GT(g.g, g.r + 40);
        }
    }
    EXPECT_TRUE(tarvik::test::contactSheet(frames, 2, frames.front().parent_path() / "map_contact_sheet.jpg"));
}
