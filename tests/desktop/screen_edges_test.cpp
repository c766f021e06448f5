// Nothing is cut at the screen's edge: on the four display profiles, every button of every
// screen lies wholly inside the screen, and the top-left button sits on its caption plate a
// margin inside the corner.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/button.h"
#include "core/corner_button.h"
#include "core/director.h"
#include "core/settings.h"
#include "scenes/garage.h"
#include "support/harness.h"

namespace tarvik::test {
namespace {

struct Profile {
    const char* label;
    const char* model;
    int screenHeight;
};
const Profile kProfiles[] = {{"iPhone", "iPhone", 960}, {"tall iPhone", "iPhone", 1136}, {"iPad", "iPad", 1024}, {"Android", "", 0}};

// Visits a node before its children. A removed or hidden group ends the walk there, so buttons
// inside it are not measured even if they are visible themselves.
void eachObject(const engine::ObjectPtr& node, const std::function<void(const engine::ObjectPtr&)>& fn) {
    if (!node || node->isRemoved() || !node->isVisible) return;
    fn(node);
    if (auto g = std::dynamic_pointer_cast<engine::Group>(node))
        for (const auto& c : g->children()) eachObject(c, fn);
}

TEST(ScreenEdges, EveryButtonOfEveryScreenFitsOnEveryProfile) {
    // Screen, the top-left pair (button, plate) if it has one.
    struct Screen {
        const char* scene;
        const char* corner;
        const char* plate;
    } screens[] = {{"mainmenu", nullptr, nullptr},      {"options", nullptr, nullptr}, {"about", "back", "backtext"},
                   {"bar", "bar_back", "bar_backtext"}, {"map", nullptr, nullptr},     {"garage", "garageExit", "selectCaption"},
                   {"play", "barButton", "tobar"}};
    for (const Profile& p : kProfiles)
        for (const Screen& sc : screens) {
            SCOPED_TRACE(std::string(p.label) + ", " + sc.scene);
            // Starts on another screen so that the race is unlocked before the screen under test
            // is built.
            Harness h(HarnessOptions{.model = p.model, .screenHeight = p.screenHeight, .scene = "about"});
            h.settings().store.unlockRace(10);
            h.director().changeScene(sc.scene);
            h.runMs(600);
            // Stops if the switch did not happen, since the bounds below would then belong to the
            // wrong screen.
            ASSERT_EQ(h.director().currentName(), sc.scene);
            const double W = h.settings().profile.dWidth, H = h.settings().profile.dHeight;
            int buttons = 0;
            eachObject(h.director().currentView, [&](const engine::ObjectPtr& o) {
                if (!std::dynamic_pointer_cast<Button>(o)) return;
                ++buttons;
                const auto b = o->contentBounds();
                EXPECT_GE(b.xMin, -1e-6) << o->name;
                EXPECT_LE(b.xMax, W + 1e-6) << o->name;
                // The garage's arrows are strips as tall as the 640 design with the chevron in
                // the middle; only their faded shadow reaches past a lower screen.
                if (o->name.starts_with("arrow")) {
                    // Only a band of 0.11 of the height on either side of the middle has to fit. A
                    // strip 640 high centred at 240 on a 480 high screen spans -80 to 560, but its
                    // band runs from 169.6 to 310.4 and passes.
                    EXPECT_GE((b.yMin + b.yMax) / 2 - 0.11 * b.height(), 0) << o->name;
                    EXPECT_LE((b.yMin + b.yMax) / 2 + 0.11 * b.height(), H) << o->name;
                    // Leaves the lambda for this object only, skipping the full height checks; the
                    // side edges were already checked above.
                    return;
                }
                EXPECT_GE(b.yMin, -1e-6) << o->name;
                EXPECT_LE(b.yMax, H + 1e-6) << o->name;
            });
            // Guards against a screen where no button was found, for which the checks in the walk
            // would never run.
            EXPECT_GT(buttons, 0);
            if (!sc.corner) continue;
            auto button = h.find(sc.corner), plate = h.find(sc.plate);
            ASSERT_TRUE(button && plate);
            const auto pb = plate->contentBounds(), bb = button->contentBounds();
            // Plate and button are each held to the margin, so a button larger than its plate
            // can't reach into the corner unnoticed.
            for (const auto& r : {pb, bb}) {
                EXPECT_GE(r.xMin, kCornerMargin - 1e-6);
                EXPECT_GE(r.yMin, kCornerMargin - 1e-6);
            }
            // Compares centres, not edges, because the two may differ in size.
            EXPECT_NEAR((pb.xMin + pb.xMax) / 2, (bb.xMin + bb.xMax) / 2, 1e-6) << "the button sits on its plate";
            EXPECT_NEAR((pb.yMin + pb.yMax) / 2, (bb.yMin + bb.yMax) / 2, 1e-6);
        }
}

TEST(ScreenEdges, TheGarageArrowsStayInsideAndClearOfTheLastVehicle) {
    for (const Profile& p : kProfiles) {
        SCOPED_TRACE(p.label);
        Harness h(HarnessOptions{.model = p.model, .screenHeight = p.screenHeight, .scene = "garage"});
        h.runMs(600);
        // Every press is followed by its release and 600 ms of frames before the next one.
        for (int i = 0; i < 5; ++i) {
            h.key("left");
            h.key("left", false);
            h.runMs(600);
        }
        auto* garage = dynamic_cast<Garage*>(h.director().currentScene());
        ASSERT_NE(garage, nullptr);
        // The presses must end on index 6, as the clearances below are meant for that vehicle
        // alone.
        ASSERT_EQ(garage->chosenIndex(), 6);
        const double W = h.settings().profile.dWidth;
        // The names run against the screen sides: arrowNext is the left strip and arrowPrevious
        // the right one.
        const auto left = h.find("arrowNext")->contentBounds(), right = h.find("arrowPrevious")->contentBounds();
        EXPECT_GE(left.xMin, -1e-6);
        EXPECT_LE(right.xMax, W + 1e-6);
        ASSERT_TRUE(garage->vehicleGroup());
        const auto car = garage->vehicleGroup()->contentBounds();
        // The vehicle may cover the inner half of the right strip but not reach its centre line: a
        // strip from 860 to 960 sets the limit at 910. The left side is stricter, as the vehicle
        // must start beyond the whole strip.
        EXPECT_LT(car.xMax, right.xMin + right.width() / 2) << "the vehicle keeps off the arrow's chevron";
        EXPECT_GT(car.xMin, left.xMax) << "and off the other arrow";
    }
}

} // namespace
} // namespace tarvik::test
