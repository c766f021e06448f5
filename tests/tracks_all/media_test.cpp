// Every picture the tables of races 2 to 10 name exists at its design size (the game
// divides background sizes by qBg itself), every picture a built track shows is one of
// them, segments meet without a seam, and each race has its music: a quiet loop that
// joins itself.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/display/image.h"
#include "track_rig.h"

namespace tarvik::test {
namespace {

// One expected picture: the race's directory number, the file name below that directory, which may
// hold a subdirectory such as box1/, and the size in pixels its texture must have.
struct Picture {
    int race;
    const char* file;
    int w, h;
};

// Two tests read this table: one checks each size, the other takes the names as the set a built
// track may show. A picture newly shown by a track therefore needs a row here. The segment
// pictures 1.png to 4.png are left out because they share one size in every race, and both users
// add them in a loop. Sheet widths are written as a product, so 69 * 4 means four frames and a
// width of 276.
const Picture kPictures[] = {
    {2, "sky1.png", 1600, 640},
    {2, "sky2.png", 1600, 640},
    {2, "bg2.png", 1368, 640},
    {2, "bg.png", 1600, 640},
    {3, "bg.png", 960, 640},
    {3, "sky.png", 1487, 640},
    {3, "bg2.png", 1692, 640},
    {3, "fg1.png", 1600, 480},
    {3, "fg2.png", 1600, 480},
    {3, "fg3.png", 1600, 480},
    {3, "fg4.png", 1600, 480},
    {4, "sky.png", 1600, 640},
    {4, "bg3.png", 1714, 640},
    {4, "river.png", 1556, 480},
    {4, "sky1.png", 523, 640},
    {4, "sky2.png", 993, 640},
    {4, "sky3.png", 498, 640},
    {4, "bg2.png", 1600, 640},
    {4, "bg1.png", 515, 640},
    {2, "t2.png", 320, 200},
    {3, "t3.png", 1920, 640},
    {4, "board.png", 516, 21},
    {4, "fg1.png", 1600, 480},
    {4, "fg2.png", 1600, 480},
    {4, "fg3.png", 1600, 480},
    {4, "fg4.png", 1600, 480},
    {5, "sky1.png", 1600, 350},
    {5, "sky2.png", 579, 350},
    {5, "bg.png", 1600, 640},
    {5, "bg2.png", 1692, 640},
    {5, "1tree.png", 1600, 480},
    {5, "2tree.png", 1600, 480},
    {5, "3tree.png", 1600, 480},
    {5, "4tree.png", 1600, 480},
    {6, "sky.png", 1600, 640},
    {6, "sky1.png", 1600, 640},
    {6, "sky2.png", 1600, 640},
    {6, "bg.png", 1600, 640},
    {6, "bg21.png", 1600, 640},
    {6, "bg22.png", 1600, 640},
    {6, "fg1.png", 1600, 480},
    {6, "fg2.png", 1600, 480},
    {7, "sky.png", 1600, 640},
    {7, "sky1.png", 1600, 640},
    {7, "bg.png", 1600, 640},
    {7, "reeds2.png", 1065, 640},
    {7, "tina.png", 1149, 159},
    {7, "reeds1.png", 1065, 640},
    {7, "water.png", 1600, 480},
    {7, "fg1.png", 782, 640},
    {7, "fg2.png", 782, 640},
    {7, "fg3.png", 782, 640},
    {7, "fg4.png", 782, 640},
    {8, "sky.png", 1600, 640},
    {8, "bg1.png", 1600, 640},
    {8, "bg2.png", 1600, 640},
    {8, "bg31.png", 1600, 640},
    {8, "bg32.png", 1600, 640},
    {8, "fg1.png", 1600, 480},
    {8, "fg2.png", 1600, 480},
    {8, "fg3.png", 1600, 480},
    {8, "fg4.png", 1600, 480},
    {8, "fg21.png", 1600, 480},
    {9, "bg1.png", 1600, 640},
    {9, "bg2.png", 1600, 640},
    {9, "bg31.png", 1600, 640},
    {9, "bg32.png", 1600, 640},
    {9, "bg41.png", 1600, 640},
    {9, "bg42.png", 1600, 640},
    {9, "fg1.png", 1600, 480},
    {9, "fg2.png", 1600, 480},
    {9, "fg3.png", 1600, 480},
    {9, "fg4.png", 1600, 480},
    {10, "bg1.jpg", 960, 640},
    {10, "bg2.png", 1596, 640},
    {10, "sky.png", 1600, 640},
    {10, "bg31.png", 1065, 640},
    {10, "bg32.png", 1065, 640},
    {10, "fg11.png", 322, 640},
    {10, "fg12.png", 1600, 640},
    {10, "fg2.png", 960, 640},
    // The dangers: sprite sheets (frame width x frames, one row) and the crate pieces.
    {5, "tr5.png", 69 * 4, 41},
    {5, "flash.png", 151 * 8, 143},
    {6, "smoke.png", 255 * 4, 207},
    {6, "fire.png", 354 * 2, 257},
    {7, "bubble.png", 131 * 4, 115},
    {8, "box1/1.1.png", 23, 33},
    {8, "box1/1.2.png", 19, 29},
    {8, "box1/1.3.png", 25, 28},
    {8, "box1/1.4.png", 25, 33},
    {8, "box1/3.1.png", 49, 24},
    {8, "box1/3.2.png", 37, 22},
    {8, "box1/3.3.png", 30, 21},
    {8, "box1/3.4.png", 39, 27},
    {8, "box1/4.1.png", 33, 32},
    {8, "box1/4.4.png", 21, 29},
    {8, "box1/4.5.png", 17, 19},
    {8, "box1/4.2.png", 19, 29},
    {8, "box1/4.3.png", 26, 28},
    {8, "box1/2.1.png", 43, 26},
    {8, "box1/2.2..png", 38, 29},
    {8, "box1/2.3.png", 39, 29},
    {8, "box1/2.4..png", 47, 35},
};

// The result is relative to the resource directory: race 8 with "box1/1.1.png" gives
// "media/play/race/8/box1/1.1.png". Names are later compared as whole strings, so this spelling
// has to match the path an image reports.
std::string pathOf(int race, const std::string& file) { return "media/play/race/" + std::to_string(race) + "/" + file; }

// Joins the table's paths with the nine races' four segment pictures, 36 more paths. Being a set,
// it drops a repeated row silently.
std::set<std::string> allPictures() {
    std::set<std::string> s;
    for (const auto& p : kPictures) s.insert(pathOf(p.race, p.file));
    for (int race = 2; race <= 10; ++race)
        for (int i = 1; i <= 4; ++i) s.insert(pathOf(race, std::to_string(i) + ".png"));
    return s;
}

// Walks the display tree depth first and appends to out without clearing it. A group is only
// descended into, and an object that is neither group nor image is skipped. The object must
// already be owned by a shared_ptr, since shared_from_this throws otherwise; the const cast is
// there because out holds pointers to non-const images.
void collect(const engine::DisplayObject& obj, std::vector<std::shared_ptr<engine::Image>>& out) {
    if (auto* g = dynamic_cast<const engine::Group*>(&obj)) {
        for (const auto& c : g->children()) collect(*c, out);
    } else if (auto img =
                   std::dynamic_pointer_cast<engine::Image>(std::const_pointer_cast<engine::DisplayObject>(obj.shared_from_this()))) {
        out.push_back(img);
    }
}

TEST(TrackMedia, EveryPictureExistsAtItsDesignSize) {
    Harness h;
    auto& display = h.engine().display();
    auto group = display.newGroup(&display.stage());
    for (const auto& p : kPictures) {
        auto img = display.newImage(group.get(), pathOf(p.race, p.file));
        // Stops the test here because the next lines read through the texture; a wrong size is
        // only recorded, so one run lists every mismatch up to the first missing picture.
        ASSERT_TRUE(img->texture()) << pathOf(p.race, p.file);
        EXPECT_EQ(img->texture()->width(), p.w) << pathOf(p.race, p.file);
        EXPECT_EQ(img->texture()->height(), p.h) << pathOf(p.race, p.file);
    }
    // The segment pictures are not in the table, so their common size of 1600 by 480 is checked
    // here.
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
        // Guards the loop below, which would pass without checking anything if the tree held no
        // images.
        EXPECT_GE(images.size(), 8u) << race;
        for (const auto& img : images) EXPECT_TRUE(known.count(img->path())) << img->path();
    }
}

/// Mean difference of colour and alpha between column a of one picture and column b of
/// another (both ARGB, the same height).
double columnDifference(SDL_Surface* p, int a, SDL_Surface* q, int b) {
    double sum = 0;
    for (int y = 0; y < p->h; ++y) {
        // The pitch counts bytes and may include padding, so dividing by 4 turns the row offset
        // into pixels. The width would not do in its place.
        const uint32_t u = static_cast<uint32_t*>(p->pixels)[y * p->pitch / 4 + a];
        const uint32_t v = static_cast<uint32_t*>(q->pixels)[y * q->pitch / 4 + b];
        // The shifts pick blue, green, red and alpha in turn. The casts to int come before the
        // subtraction so that a negative difference does not wrap round.
        for (int sh : {0, 8, 16, 24}) sum += std::abs(static_cast<int>((u >> sh) & 0xff) - static_cast<int>((v >> sh) & 0xff));
    }
    // The mean over four channels and all rows lies between 0 and 255. Two columns that differ by
    // 10 in one channel on every row give 10 / 4 = 2.5.
    return sum / (4.0 * p->h);
}

// Returns null when loading or converting fails; otherwise the caller owns the surface and must
// free it. The conversion gives every picture 32-bit pixels with alpha in the top byte, which the
// pixel reads in these tests rely on.
SDL_Surface* loadArgb(const std::filesystem::path& file) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

TEST(TrackMedia, SegmentPicturesMeetWithoutASeam) {
    // The ground segments of every race, and the front pictures laid over them one to a
    // segment: where one ends the next goes on, no more different than neighbouring
    // columns inside a picture.
    Harness h;
    const std::filesystem::path dir = std::filesystem::path(h.engine().system.resourceDir) / "media/play/race";
    struct Set {
        int race;
        const char* prefix;
        const char* suffix;
    };
    // A file name is prefix, number, suffix: race 5's second set gives 1tree.png to 4tree.png.
    // There are fourteen sets in all.
    std::vector<Set> sets;
    for (int race = 2; race <= 10; ++race) sets.push_back({race, "", ""});
    for (int race : {3, 4, 8, 9}) sets.push_back({race, "fg", ""});
    sets.push_back({5, "", "tree"});
    for (const Set& set : sets) {
        SDL_Surface* pics[4] = {};
        for (int i = 0; i < 4; ++i) {
            pics[i] = loadArgb(dir / std::to_string(set.race) / (set.prefix + std::to_string(i + 1) + set.suffix + ".png"));
            ASSERT_TRUE(pics[i]) << set.race << " " << set.prefix << i + 1 << set.suffix << ": " << IMG_GetError();
        }
        // Four pictures have three seams: 1 to 2, 2 to 3 and 3 to 4. The step from 4 back to 1 is
        // not compared.
        for (int i = 0; i < 3; ++i) {
            SDL_Surface* a = pics[i];
            SDL_Surface* b = pics[i + 1];
            double inside = 0;
            // Each pass adds one pair of neighbouring columns near a's right edge and one near b's
            // left edge, so eight passes give the 16 values averaged below. In a picture 1600
            // wide, k = 1 compares columns 1598 and 1599, and k = 8 compares 1591 and 1592.
            for (int k = 1; k <= 8; ++k) inside += columnDifference(a, a->w - 1 - k, a, a->w - k) + columnDifference(b, k - 1, b, k);
            inside /= 16;
            // The limit follows how busy the pictures are near the seam: an inside mean of 3
            // allows a seam of 8. The added 2 leaves some room where the edges are flat and the
            // mean is 0.
            EXPECT_LE(columnDifference(a, a->w - 1, b, 0), 2 * inside + 2)
                << "race " << set.race << " " << set.prefix << "<i>" << set.suffix << ", seam " << i + 1;
        }
        for (SDL_Surface* p : pics) SDL_FreeSurface(p);
    }
}

TEST(TrackMedia, PicturesLaidSideBySideOrScrolledInPairsJoinWithoutASeam) {
    // Left picture, right picture: the right one follows the left one on screen.
    struct Join {
        int race;
        const char *left, *right;
    };
    // Order matters, as only the left picture's last column meets the right one's first. A picture
    // paired with itself is one that repeats, and a pair listed both ways round is checked as a
    // closed cycle.
    const Join joins[] = {
        {2, "sky1.png", "sky2.png"},     {3, "sky.png", "sky.png"},       {4, "river.png", "river.png"}, {5, "sky1.png", "sky2.png"},
        {5, "sky2.png", "sky1.png"},     {5, "bg2.png", "bg2.png"},       {6, "sky1.png", "sky2.png"},   {6, "sky2.png", "sky1.png"},
        {6, "bg21.png", "bg22.png"},     {6, "fg1.png", "fg2.png"},       {6, "fg2.png", "fg1.png"},     {7, "sky1.png", "sky1.png"},
        {7, "reeds2.png", "reeds2.png"}, {7, "reeds1.png", "reeds1.png"}, {7, "water.png", "water.png"}, {8, "sky.png", "sky.png"},
        {8, "bg31.png", "bg32.png"},     {9, "bg2.png", "bg2.png"},       {9, "bg31.png", "bg32.png"},   {9, "bg32.png", "bg31.png"},
        {9, "bg41.png", "bg42.png"},     {9, "bg42.png", "bg41.png"},     {10, "bg31.png", "bg32.png"},  {10, "fg2.png", "fg2.png"},
    };
    Harness h;
    const std::filesystem::path dir = std::filesystem::path(h.engine().system.resourceDir) / "media/play/race";
    for (const Join& j : joins) {
        SDL_Surface* a = loadArgb(dir / std::to_string(j.race) / j.left);
        SDL_Surface* b = loadArgb(dir / std::to_string(j.race) / j.right);
        ASSERT_TRUE(a && b) << j.race << " " << j.left << " " << j.right;
        // columnDifference takes its row count from the first surface, so a shorter second one
        // would be read past its end. Widths may differ, as with race 5's skies.
        ASSERT_EQ(a->h, b->h);
        double inside = 0;
        for (int k = 1; k <= 8; ++k) inside += columnDifference(a, a->w - 1 - k, a, a->w - k) + columnDifference(b, k - 1, b, k);
        inside /= 16;
        EXPECT_LE(columnDifference(a, a->w - 1, b, 0), 2 * inside + 2) << "race " << j.race << ": " << j.left << " then " << j.right;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

TEST(TrackMedia, PiecesDrawnAtRandomAreClearAtBothEdges) {
    // Race 7's reed clumps and race 10's front pieces follow each other in any order.
    Harness h;
    const std::filesystem::path dir = std::filesystem::path(h.engine().system.resourceDir) / "media/play/race";
    const std::pair<int, const char*> pieces[] = {{7, "fg1.png"}, {7, "fg2.png"},   {7, "fg3.png"},
                                                  {7, "fg4.png"}, {10, "fg11.png"}, {10, "fg12.png"}};
    for (auto [race, file] : pieces) {
        SDL_Surface* p = loadArgb(dir / std::to_string(race) / file);
        ASSERT_TRUE(p) << file;
        int opaque = 0;
        // Shifting by 24 leaves the alpha byte. Values up to 16 of 255 pass as clear, and 17 is
        // the first that counts.
        for (int y = 0; y < p->h; ++y)
            for (int x : {0, p->w - 1}) opaque += (static_cast<uint32_t*>(p->pixels)[y * p->pitch / 4 + x] >> 24) > 16;
        EXPECT_EQ(opaque, 0) << "race " << race << " " << file;
        SDL_FreeSurface(p);
    }
}

/// A sound file decoded to interleaved stereo floats at 44.1 kHz (empty when it cannot be read).
std::vector<float> decodeStereo(const std::filesystem::path& file) {
    std::vector<float> out;
    if (Mix_Chunk* c = Mix_LoadWAV(file.string().c_str())) {
        auto* p = reinterpret_cast<int16_t*>(c->abuf);
        // alen is in bytes and a sample takes two, so half of it is the number of samples over
        // both channels. The vector copies them, which lets the chunk be freed below.
        out.assign(p, p + c->alen / 2);
        for (float& v : out) v /= 32768.0f;
        Mix_FreeChunk(c);
    }
    return out;
}

TEST(TrackMedia, EveryRaceHasAQuietMusicLoop) {
    Harness h;
    const std::filesystem::path media = std::filesystem::path(h.engine().system.resourceDir) / "media";
    // The dummy driver needs no sound hardware. The hint has to be set before the audio subsystem
    // starts, which is when the driver is chosen.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The mixer must be open before decodeStereo runs, because Mix_LoadWAV converts each file to
    // the format of the open device.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (int race = 2; race <= 10; ++race) {
        const auto file = media / ("sounds/race/run" + std::to_string(race) + ".mp3");
        const std::vector<float> s = decodeStereo(file);
        // Must come before the loop arithmetic below: with no frames, the unsigned n - 1 would
        // wrap round.
        ASSERT_FALSE(s.empty()) << file << ": " << Mix_GetError();
        const size_t n = s.size() / 2;
        EXPECT_GE(n / 44100.0, 20.0) << file;
        EXPECT_LE(n / 44100.0, 40.5) << file;
        double peak = 0;
        for (float v : s) peak = std::max(peak, static_cast<double>(std::fabs(v)));
        // The two bounds keep the peak between about 0.40 and 0.60 of full scale; a peak of 0.5 is
        // about -6 dB and passes. A silent file gives minus infinity and fails the lower bound.
        EXPECT_LT(20 * std::log10(peak), -4.5) << file << ": music sits below the effects (-3 dBFS)";
        EXPECT_GT(20 * std::log10(peak), -8.0) << file;
        // Round the loop: the step from the last frame to the first is no bigger than the
        // steps the music makes around that point.
        double local = 0;
        // Covers about 10 ms, or 441 frames, at each end of the file. Samples are interleaved, so
        // frame i of channel c is at 2 * i + c, and j walks backwards from the last frame.
        for (size_t i = 1; i < 441; ++i)
            for (size_t c = 0; c < 2; ++c) {
                local = std::max(local, static_cast<double>(std::fabs(s[2 * i + c] - s[2 * (i - 1) + c])));
                const size_t j = n - i;
                local = std::max(local, static_cast<double>(std::fabs(s[2 * j + c] - s[2 * (j - 1) + c])));
            }
        // The jump may exceed the largest nearby step by a fifth plus 0.001: a local step of 0.05
        // allows 0.061.
        for (size_t c = 0; c < 2; ++c) EXPECT_LE(std::fabs(s[c] - s[2 * (n - 1) + c]), local * 1.2 + 1e-3) << file << " channel " << c;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
} // namespace tarvik::test
