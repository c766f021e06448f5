// Frames of the bar rendered to PNG (under the build's test-output/bar folder) on both
// display profiles and in both languages: the five panels, a board with questions, an
// answer, and the open bag. Each frame must show real pictures, not an empty screen.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <set>

#include "bar_fixture.h"
#include "support/contact_sheet.h"

namespace tarvik::bartest {
namespace {

using test::contactSheet;
using test::missingPictures;

/// How many different colours a frame holds, in a coarse grid of samples.
int coloursIn(const std::filesystem::path& png, int& width, int& height) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return 0;
    width = s->w;
    height = s->h;
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 7)
        for (int x = 0; x < s->w; x += 7) colours.insert(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xf0f0f0);
    SDL_FreeSurface(s);
    return static_cast<int>(colours.size());
}

struct Profile {
    const char* name;
    const char* model;
    int screenHeight;
};

class Frames : public ::testing::TestWithParam<Profile> {};

// Every frame of one profile, both languages, one row each (test-output/bar/<profile>_contact_sheet.jpg;
// a copy of the sheets lives in docs/screens).

TEST_P(Frames, TheBarRendersWithItsPicturesInBothLanguages) {
    test::Harness h(standInStart({.model = GetParam().model, .screenHeight = GetParam().screenHeight}));
    auto& st = h.settings();
    for (int id : {1, 1, 3, 5, 7, 8, 8, 8, 12}) st.store.addItem(id);
    st.store.addItem(11);
    st.store.unlockCar(1);  // all five panels in turn

    std::vector<std::filesystem::path> shots;
    auto shot = [&](const std::string& what) {
        EXPECT_EQ(missingPictures(h.engine().display().stagePtr()), std::vector<std::string>{}) << what;
        shots.push_back(h.screenshot(std::string("bar/") + GetParam().name + "_" + st.store.game.lng + "_" + what + ".png"));
    };
    for (const char* lng : {"eng", "rus"}) {
        st.store.setLang(lng);
        st.store.setDialogIdx("idx2");
        ASSERT_TRUE(h.director().changeScene("bar"));
        h.runMs(520);
        auto* bar = dynamic_cast<Bar*>(h.director().currentScene());
        ASSERT_NE(bar, nullptr);
        for (int panel = 1; panel <= 5; ++panel) {
            EXPECT_EQ(bar->panelInView(), panel);
            shot("panel" + std::to_string(panel));
            h.tapObject("bar_right");
        }
        // The barman's menu at idx2: five questions, the second one selected.
        h.tapObject("bar_barmen");
        h.runMs(520);
        h.tapObject("dialog_down");
        shot("questions");
        h.tapObject("dialog_confirm");
        shot("answer");
        h.ctx().dialog->clearDialog();
        h.tapObject("bar_bag");
        h.runMs(420);
        shot("bag");
        h.tapObject("bar_back");
        h.runMs(420);
    }
    contactSheet(shots, 8, shots.front().parent_path() / (std::string(GetParam().name) + "_contact_sheet.jpg"));
    for (const auto& png : shots) {
        SCOPED_TRACE(png.string());
        int w = 0, hgt = 0;
        EXPECT_GT(coloursIn(png, w, hgt), 40) << "a frame of real pictures has many colours";
        EXPECT_EQ(w, static_cast<int>(st.profile.dWidth));
        EXPECT_EQ(hgt, static_cast<int>(st.profile.dHeight));
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, Frames, ::testing::Values(Profile{"android", "", 0}, Profile{"iphone", "iPhone", 960}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvik::bartest
