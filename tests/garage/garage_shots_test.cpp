// Rendered frames of the garage. The frame picture must meet the row of garages
// without a gap on every screen, standing still and while the row moves: where
// nothing is drawn the renderer's pure black shows, a colour the art never uses.
// The frames are kept under the build's test-output/shots for the contact sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/director.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "garage/png_pixels.h"
#include "scenes/garage.h"
#include "support/device_profiles.h"
#include "support/harness.h"

using tarvik::Garage;
using tarvik::test::Harness;
using tarvik::test::kDeviceProfiles;
using tarvik::test::onDevice;
using tarvik::test::PngPixels;

namespace {

bool black(const PngPixels& png, int x, int y) {
    auto c = png.at(x, y);
    return c.r == 0 && c.g == 0 && c.b == 0;
}

/// Pixels of pure black, where nothing at all was drawn. A one-pixel column between
/// two pictures at fractional positions is the renderer's rounding, not a hole in the
/// art, and is not counted.
int holes(const PngPixels& png) {
    int n = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            if (!black(png, x, y)) continue;
            const bool seam = x > 0 && x + 1 < png.width() && !black(png, x - 1, y) && !black(png, x + 1, y);
            n += !seam;
        }
    return n;
}

/// Hides what stands in front of the row and its frame.
void onlyRowAndFrame(Harness& h, Garage& g) {
    for (const char* name : {"garageLight", "carLock", "arrowNext", "arrowPrevious", "selectCaption", "garageExit"})
        if (auto o = h.find(name)) o->isVisible = false;
    if (g.vehicleGroup()) g.vehicleGroup()->isVisible = false;
}

} // namespace

TEST(GarageFrames, TheFrameMeetsTheRowWithoutAGapOnEveryScreen) {
    for (const auto& p : kDeviceProfiles) {
        SCOPED_TRACE(p.device);
        Harness h(onDevice(p, "garage"));
        h.runMs(600);
        auto* g = dynamic_cast<Garage*>(h.director().currentScene());
        ASSERT_TRUE(g);
        onlyRowAndFrame(h, *g);
        PngPixels still(h.screenshot(std::string("shots/garage-row-") + p.device + ".png"));
        EXPECT_EQ(holes(still), 0);
        // Part way through a move both ways.
        for (bool forward : {true, false}) {
            if (forward) g->next();
            else g->previous();
            h.runFrames(12);
            onlyRowAndFrame(h, *g);
            PngPixels moving(h.screenshot(std::string("shots/garage-moving-") + p.device + ".png"));
            EXPECT_EQ(holes(moving), 0) << (forward ? "next" : "previous");
            h.runMs(600);
        }
    }
}

TEST(GarageFrames, EachVehicleOnShowWithEveryPictureItNames) {
    Harness h(onDevice(kDeviceProfiles[1], "garage"));
    std::vector<std::filesystem::path> frames;
    h.settings().store.unlockCar(1);
    h.settings().store.unlockCar(3);
    for (int v = 1; v <= 6; ++v) {
        SCOPED_TRACE(v);
        h.settings().store.setCar(v);
        ASSERT_TRUE(h.director().changeScene("garage"));
        h.runMs(1200);  // the overlay has gone and the vehicle has rolled in
        auto* g = dynamic_cast<Garage*>(h.director().currentScene());
        ASSERT_TRUE(g);
        EXPECT_EQ(g->vehicleModule(), "car" + std::to_string(v));
        const std::string name = "garage-car" + std::to_string(v);
        // The garage's own pictures (the vehicles' are theirs to check).
        EXPECT_EQ(tarvik::test::missingPictures(h.find("garage"), "media/play/cars/"), std::vector<std::string>{});
        const auto file = h.screenshot("shots/" + name + ".png");
        frames.push_back(file);
        PngPixels png(file);
        png.saveHalf(file.parent_path() / "half" / (name + ".png"));
        EXPECT_EQ(png.width(), 960);
        // The lamp's pool of light falls where the vehicle stands: the yard is lit
        // there compared with the same yard further left.
        auto lit = png.at(700, 380), shade = png.at(300, 600);
        EXPECT_GT(lit.r + lit.g + lit.b, shade.r + shade.g + shade.b);
    }
    EXPECT_TRUE(tarvik::test::contactSheet(frames, 3, frames.front().parent_path() / "garage_contact_sheet.jpg"));
}

TEST(GarageFrames, TheLampDrawsAtEveryAngleOfItsSwing) {
    // The lamp's picture is far wider than the screen; turned, it once brought the
    // software renderer down.
    for (const auto& p : kDeviceProfiles) {
        SCOPED_TRACE(p.device);
        Harness h(onDevice(p, "garage"));
        h.runMs(600);
        auto light = h.find("garageLight");
        ASSERT_TRUE(light);
        h.engine().tweens.cancelAll(light.get());
        for (double angle : {-5.0, -2.5, 0.0, 2.5, 5.0}) {
            light->rotation = angle;
            PngPixels png(
                h.screenshot(std::string("shots/garage-lamp-") + p.device + std::to_string(static_cast<int>(angle * 10)) + ".png"));
            // The bulb hangs 106 pixels of the picture below the pivot.
            const double a = angle * M_PI / 180, drop = 106 / h.settings().profile.hQ;
            const int bx = static_cast<int>(std::lround(817 / h.settings().profile.wQ - drop * std::sin(a)));
            const int by = static_cast<int>(std::lround(-75 / h.settings().profile.hQ + drop * std::cos(a)));
            auto bulb = png.at(std::clamp(bx, 0, png.width() - 1), std::clamp(by, 0, png.height() - 1));
            EXPECT_GT(bulb.r + bulb.g + bulb.b, 600) << angle;
        }
    }
}
