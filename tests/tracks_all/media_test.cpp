// Every picture the tables of races 2 to 10 name exists at its design size (the game
// divides background sizes by qBg itself), every picture a built track shows is one of
// them, and each race has its music.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/display/image.h"
#include "track_rig.h"

namespace tarvik::test {
namespace {

struct Picture {
    int race;
    const char* file;
    int w, h;
};

const Picture kPictures[] = {
    {2, "sky1.png", 1600, 640}, {2, "sky2.png", 1600, 640}, {2, "bg2.png", 1368, 640}, {2, "bg.png", 1600, 640},
    {3, "bg.png", 960, 640}, {3, "sky.png", 1487, 640}, {3, "bg2.png", 1692, 640},
    {3, "fg1.png", 1600, 480}, {3, "fg2.png", 1600, 480}, {3, "fg3.png", 1600, 480}, {3, "fg4.png", 1600, 480},
    {4, "sky.png", 1600, 640}, {4, "bg3.png", 1714, 640}, {4, "river.png", 1556, 480}, {4, "sky1.png", 523, 640},
    {4, "sky2.png", 993, 640}, {4, "sky3.png", 498, 640}, {4, "bg2.png", 1600, 640}, {4, "bg1.png", 515, 640},
    {4, "fg1.png", 1600, 480}, {4, "fg2.png", 1600, 480}, {4, "fg3.png", 1600, 480}, {4, "fg4.png", 1600, 480},
    {5, "sky1.png", 1600, 350}, {5, "sky2.png", 579, 350}, {5, "bg.png", 1600, 640}, {5, "bg2.png", 1692, 640},
    {5, "1tree.png", 1600, 480}, {5, "2tree.png", 1600, 480}, {5, "3tree.png", 1600, 480}, {5, "4tree.png", 1600, 480},
    {6, "sky.png", 1600, 640}, {6, "sky1.png", 1600, 640}, {6, "sky2.png", 1600, 640}, {6, "bg.png", 1600, 640},
    {6, "bg21.png", 1600, 640}, {6, "bg22.png", 1600, 640}, {6, "fg1.png", 1600, 480}, {6, "fg2.png", 1600, 480},
    {7, "sky.png", 1600, 640}, {7, "sky1.png", 1600, 640}, {7, "bg.png", 1600, 640}, {7, "reeds2.png", 1065, 640},
    {7, "tina.png", 1149, 159}, {7, "reeds1.png", 1065, 640}, {7, "water.png", 1600, 480},
    {7, "fg1.png", 782, 640}, {7, "fg2.png", 782, 640}, {7, "fg3.png", 782, 640}, {7, "fg4.png", 782, 640},
    {8, "sky.png", 1600, 640}, {8, "bg1.png", 1600, 640}, {8, "bg2.png", 1600, 640}, {8, "bg31.png", 1600, 640},
    {8, "bg32.png", 1600, 640}, {8, "fg1.png", 1600, 480}, {8, "fg2.png", 1600, 480}, {8, "fg3.png", 1600, 480},
    {8, "fg4.png", 1600, 480}, {8, "fg21.png", 1600, 480},
    {9, "bg1.png", 1600, 640}, {9, "bg2.png", 1600, 640}, {9, "bg31.png", 1600, 640}, {9, "bg32.png", 1600, 640},
    {9, "bg41.png", 1600, 640}, {9, "bg42.png", 1600, 640}, {9, "fg1.png", 1600, 480}, {9, "fg2.png", 1600, 480},
    {9, "fg3.png", 1600, 480}, {9, "fg4.png", 1600, 480},
    {10, "bg1.jpg", 960, 640}, {10, "bg2.png", 1596, 640}, {10, "sky.png", 1600, 640}, {10, "bg31.png", 1065, 640},
    {10, "bg32.png", 1065, 640}, {10, "fg11.png", 322, 640}, {10, "fg12.png", 1600, 640}, {10, "fg2.png", 960, 640},
};

std::string pathOf(int race, const std::string& file) { return "media/play/race/" + std::to_string(race) + "/" + file; }

std::set<std::string> allPictures() {
    std::set<std::string> s;
    for (const auto& p : kPictures) s.insert(pathOf(p.race, p.file));
    for (int race = 2; race <= 10; ++race)
        for (int i = 1; i <= 4; ++i) s.insert(pathOf(race, std::to_string(i) + ".png"));
    return s;
}

void collect(const engine::DisplayObject& obj, std::vector<std::shared_ptr<engine::Image>>& out) {
    if (auto* g = dynamic_cast<const engine::Group*>(&obj)) {
        for (const auto& c : g->children()) collect(*c, out);
    } else if (auto img = std::dynamic_pointer_cast<engine::Image>(
                   std::const_pointer_cast<engine::DisplayObject>(obj.shared_from_this()))) {
        out.push_back(img);
    }
}

TEST(TrackMedia, EveryPictureExistsAtItsDesignSize) {
    Harness h;
    auto& display = h.engine().display();
    auto group = display.newGroup(&display.stage());
    for (const auto& p : kPictures) {
        auto img = display.newImage(group.get(), pathOf(p.race, p.file));
        ASSERT_TRUE(img->texture()) << pathOf(p.race, p.file);
        EXPECT_EQ(img->texture()->width(), p.w) << pathOf(p.race, p.file);
        EXPECT_EQ(img->texture()->height(), p.h) << pathOf(p.race, p.file);
    }
    for (int race = 2; race <= 10; ++race)
        for (int i = 1; i <= 4; ++i) {
            auto img = display.newImage(group.get(), pathOf(race, std::to_string(i) + ".png"));
            ASSERT_TRUE(img->texture()) << race << "/" << i;
            EXPECT_EQ(img->texture()->width(), 1600);
            EXPECT_EQ(img->texture()->height(), 480);
        }
}

TEST(TrackMedia, EveryPictureABuiltTrackShowsIsOneOfThem) {
    const std::set<std::string> known = allPictures();
    Harness game;
    for (int race = 2; race <= 10; ++race) {
        TrackRig rig(game, race);
        ASSERT_TRUE(rig.track) << rig.error;
        rig.build();
        std::vector<std::shared_ptr<engine::Image>> images;
        collect(*rig.root, images);
        EXPECT_GE(images.size(), 8u) << race;
        for (const auto& img : images) EXPECT_TRUE(known.count(img->path())) << img->path();
    }
}

TEST(TrackMedia, EveryRaceHasItsMusicLoop) {
    Harness h;
    const std::filesystem::path media = std::filesystem::path(h.engine().system.resourceDir) / "media";
    for (int race = 2; race <= 10; ++race) {
        auto file = media / ("sounds/race/run" + std::to_string(race) + ".mp3");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        // 20 to 40 seconds at 128 kbit/s
        EXPECT_GT(std::filesystem::file_size(file), 300u * 1024) << file;
        EXPECT_LT(std::filesystem::file_size(file), 700u * 1024) << file;
    }
}

} // namespace
} // namespace tarvik::test
