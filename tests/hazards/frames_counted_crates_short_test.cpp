// A frame of each danger at work, rendered with the software renderer on the iPhone
// profile (960 x 640) and written under <build>/test-output/hazards/ for the docs'
// contact sheet: race 5's anomaly with the hit flash, race 6's smoke and fire, race 7's
// bubble at the top, race 8's stacks standing and broken, race 9's live strip with the
// flash where the vehicle is struck.
#include <gtest/gtest.h>

#include "race/race_scene.h"
#include "race/vehicle.h"
#include "tracks/hazards/crate_stacks.h"
#include "tracks/hazards/hit_hazards.h"
#include "tracks/hazards/short_circuit.h"
#include "tracks_all/track_rig.h"

namespace tarvik::test {
namespace {

struct Race {
    std::unique_ptr<Harness> h;
    RaceScene* scene = nullptr;
    explicit Race(int race, const char* items = "5:1,6:2,10:0") {
        HarnessOptions o = deviceOptions(kIPhone);
        o.extraArgs = {"--race", std::to_string(race), "--car", "1", "--items", items};
        h = std::make_unique<Harness>(o);
        scene = dynamic_cast<RaceScene*>(h->director().currentScene());
        h->runMs(700);
    }
    Hazard& hazard() { return *dynamic_cast<TableTrack&>(*scene->track()).hazard(); }
    /// The vehicle's body (and its wheels with it) carried to a world point.
    void carTo(double x, double y) {
        auto& v = *scene->car().vehicle;
        const engine::Point at = v.carBody.body->position();
        for (auto* part : {&v.carBody, &v.locker, &v.rearPivot, &v.frontPivot, &v.rearWheel, &v.frontWheel})
            if (part->body) {
                part->body->setPosition({part->body->position().x + x - at.x, part->body->position().y + y - at.y});
                part->body->setLinearVelocity({0, 0});
            }
    }
    std::filesystem::path shot(const std::string& name) { return h->screenshot("hazards/" + name); }
};

TEST(HazardFrames, EachDangerAtWork) {
    {
        Race r(5);
        auto& hz = dynamic_cast<HitHazard&>(r.hazard());
        const auto& s = hz.dangers()[0].list.sensors[1];  // the anomaly at 1503
        r.carTo(s.sprite->x - 40, s.sprite->y - 30);
        for (int i = 0; i < 6 && !hz.flash()->isVisible; ++i) r.h->runFrames(1);
        EXPECT_TRUE(hz.flash()->isVisible);
        EXPECT_TRUE(std::filesystem::exists(r.shot("race5-splash-flash.png")));
    }
    {
        Race r(6);
        auto& hz = dynamic_cast<HitHazard&>(r.hazard());
        r.carTo(2560, r.h->settings().profile.dHeight - 200);  // on the rim of the pit, the fire below and smoke behind
        r.h->runFrames(2);
        EXPECT_TRUE(hz.dangers()[1].list.sensors[0].shown());
        EXPECT_TRUE(std::filesystem::exists(r.shot("race6-smoke-fire.png")));
    }
    {
        Race r(7);
        auto& hz = dynamic_cast<HitHazard&>(r.hazard());
        r.carTo(1250, r.h->settings().profile.dHeight - 150);
        r.h->runMs(5000 + 800 - 700 + 150);
        EXPECT_DOUBLE_EQ(hz.dangers()[0].list.sensors[0].sprite->y, r.h->settings().profile.dHeight - 100);
        EXPECT_TRUE(std::filesystem::exists(r.shot("race7-bubble-top.png")));
    }
    {
        Race r(8);
        auto& crates = dynamic_cast<CrateStacks&>(r.hazard());
        EXPECT_EQ(crates.intactJoints(), 147u);
        EXPECT_TRUE(std::filesystem::exists(r.shot("race8-stacks-standing.png")));
        // Dropped on them from above: a landing takes them apart.
        r.carTo(560, r.h->settings().profile.dHeight - 560);
        r.h->runMs(2500);
        EXPECT_LT(crates.intactJoints(), 147u);
        EXPECT_TRUE(std::filesystem::exists(r.shot("race8-stacks-broken.png")));
    }
    {
        Race r(9);
        auto& sc = dynamic_cast<ShortCircuit&>(r.hazard());
        r.carTo(950, r.h->settings().profile.dHeight - 110);  // on the floor of the first trench
        for (int i = 0; i < 1900 && !sc.live(); ++i) r.h->runFrames(1);
        for (int i = 0; i < 5 && !sc.flash()->isVisible; ++i) r.h->runFrames(1);
        EXPECT_TRUE(sc.live());
        EXPECT_TRUE(sc.flash()->isVisible);
        EXPECT_TRUE(std::filesystem::exists(r.shot("race9-strip-live.png")));
    }
}

} // namespace
} // namespace tarvik::test
