// Frames of the two searches rendered to PNG (test-output/quests_search/) on the iPhone and
// Android profiles, in both languages: the start, the light on the quest object (in the
// basement with its cover slid aside), the light on loot, and both alerts. Every picture
// the scenes name must exist, and the light must show only its circle of the room.
#include <SDL_image.h>

#include <filesystem>
#include <vector>

#include "search_fixture.h"
#include "support/contact_sheet.h"

namespace tarvik::searchtest {
namespace {

using test::contactSheet;
using test::missingPictures;

/// Brightness (0..255) of a frame around a point, averaged over a small square.
double brightnessAt(SDL_Surface* s, double cx, double cy, int r = 6) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y)
        for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
            if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
            const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            sum += (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

SDL_Surface* load(const std::filesystem::path& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

struct Profile {
    const char* name;
    const char* model;
    int screenHeight;
};

test::HarnessOptions on(const Profile& p) {
    test::HarnessOptions o;
    o.model = p.model;
    o.screenHeight = p.screenHeight;
    return o;
}

class Frames : public SearchTest, public ::testing::WithParamInterface<Profile> {
protected:
    Frames() : SearchTest(on(GetParam())) {}

    std::vector<std::filesystem::path> shots;
    std::filesystem::path shot(const std::string& what) {
        EXPECT_EQ(missingPictures(h.engine().display().stagePtr()), std::vector<std::string>{}) << what;
        shots.push_back(h.screenshot(std::string("quests_search/") + GetParam().name + "_" + st().store.game.lng + "_" + what + ".png"));
        return shots.back();
    }
    /// Where the light stands, on screen.
    engine::Point light() { return {search()->searchLayer()->maskX, search()->searchLayer()->maskY}; }
};

TEST_P(Frames, TheSearchesShowOnlyTheirLightAndBothAlerts) {
    for (const char* lng : {"eng", "rus"}) {
        st().store.setLang(lng);
        carry({.batteries = 2, .quest = 2});
        enter("quest2");
        shot("quest2_start");
        if (std::string(lng) == "eng") {
            auto layer = search()->searchLayer();
            auto mask = layer->mask();
            layer->setMask(nullptr);
            shot("quest2_whole_room");
            layer->setMask(mask);
        }
        auto pda = search()->questObject();
        ASSERT_NE(pda, nullptr);
        const auto onPda = h.centreOf(pda);
        search()->moveLight(onPda.x, onPda.y);
        auto lit = shot("quest2_light_on_pda");
        {
            // Lit where the light is, dark far from it (the corner away from the light).
            SDL_Surface* s = load(lit);
            ASSERT_NE(s, nullptr);
            const double far = onPda.x < st().profile.dWidth / 2 ? st().profile.dWidth - 40 : 40;
            const double farY = onPda.y < st().profile.dHeight / 2 ? st().profile.dHeight - 40 : st().profile.dHeight / 2;
            EXPECT_GT(brightnessAt(s, onPda.x, onPda.y), 30) << "the PDA in the light";
            EXPECT_LT(brightnessAt(s, far, farY), 3) << "the room outside the light is dark";
            SDL_FreeSurface(s);
        }
        const auto onLoot = h.centreOf(search()->loot().front().image);
        search()->moveLight(onLoot.x, onLoot.y);
        shot("quest2_light_on_loot");
        runSeconds(61);
        ASSERT_TRUE(alerts().isShowing());
        shot("quest2_replace_batteries");
        alerts().choose(2);
        h.runFrames(2);

        carry({.batteries = 0});
        enter("quest2", false);
        ASSERT_TRUE(alerts().isShowing());
        shot("no_battery");
        alerts().choose(1);
        h.runFrames(2);

        carry({.batteries = 2, .flashlight = true, .quest = 3});
        enter("quest3");
        shot("quest3_start");
        if (std::string(lng) == "eng") {
            // The basement as drawn, without the dark, to judge the art.
            auto layer = search()->searchLayer();
            auto mask = layer->mask();
            layer->setMask(nullptr);
            shot("quest3_whole_room");
            layer->setMask(mask);
        }
        auto mask = search()->questObject();
        ASSERT_NE(mask, nullptr);
        const auto onMask = h.centreOf(mask);
        search()->moveLight(onMask.x, onMask.y);
        shot("quest3_light_on_cover");
        for (const auto& l : search()->loot()) l.image->isVisible = false;
        touchAt(onMask);  // slides its cover aside
        ASSERT_TRUE(search()->covers()[static_cast<std::size_t>(search()->questObjectSpot())].isAside());
        for (const auto& l : search()->loot()) l.image->isVisible = true;
        shot("quest3_light_on_gas_mask");
        runSeconds(601);
        ASSERT_TRUE(alerts().isShowing());
        shot("quest3_replace_batteries");
        alerts().choose(2);
        h.runFrames(2);
    }
    contactSheet(shots, 5, shots.front().parent_path() / (std::string(GetParam().name) + "_contact_sheet.jpg"));
    for (const auto& png : shots) {
        SDL_Surface* s = load(png);
        ASSERT_NE(s, nullptr) << png;
        EXPECT_EQ(s->w, static_cast<int>(st().profile.dWidth));
        EXPECT_EQ(s->h, static_cast<int>(st().profile.dHeight));
        SDL_FreeSurface(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, Frames, ::testing::Values(Profile{"android", "", 0}, Profile{"iphone", "iPhone", 960}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvik::searchtest
