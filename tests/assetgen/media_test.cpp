// The generated media of the menus, the loading overlay and the intro: every
// file the game loads exists at the size its screen is laid out for, JPEG paths
// hold JPEGs, the sky band wraps, the sounds are at their levels and loop, and
// the generator makes the same bytes every time.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kMedia = ASSETGEN_MEDIA_DIR;

std::vector<uint8_t> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ImageCase {
  const char* path;
  int w, h;
};

// Sizes the screens are laid out for; where a screen stretches a picture, the
// platform's full-screen size.
const ImageCase kImages[] = {
    {"menu/total/loadbg.jpg", 960, 640},
    {"menu/eng/load.png", 256, 214},
    {"menu/rus/load.png", 256, 214},
    {"menu/total/point.png", 183, 15},
    {"menu/total/skybg.jpg", 2721, 640},
    {"menu/total/button.png", 150, 84},
    {"menu/total/button_over.png", 150, 84},
    {"menu/total/button_disabled.png", 150, 84},
    {"Android/total/menu/menu.png", 800, 480},
    {"iPhone OS/total/menu/menu.png", 960, 640},
    {"Android/eng/menu/menutext.png", 800, 480},
    {"Android/rus/menu/menutext.png", 800, 480},
    {"iPhone OS/eng/menu/menutext.png", 960, 640},
    {"iPhone OS/rus/menu/menutext.png", 960, 640},
    {"Android/total/menu/option.jpg", 800, 480},
    {"iPhone OS/total/menu/option.jpg", 960, 640},
    {"Android/eng/menu/optiontext.png", 800, 480},
    {"Android/rus/menu/optiontext.png", 800, 480},
    {"iPhone OS/eng/menu/optiontext.png", 960, 640},
    {"iPhone OS/rus/menu/optiontext.png", 960, 640},
    {"menu/total/lngbox.png", 96, 70},
    {"menu/total/slider.png", 34, 60},
    {"menu/total/about.jpg", 960, 640},
    {"menu/eng/backtext.png", 152, 104},
    {"menu/rus/backtext.png", 152, 104},
    {"menu/total/intro1.jpg", 960, 640},
    {"menu/total/intro2.jpg", 960, 640},
    {"menu/total/intro3.jpg", 960, 640},
    {"menu/total/intro4.jpg", 960, 640},
};

class MediaImages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_Init(0);
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  }
  static SDL_Surface* load(const fs::path& p) {
    SDL_Surface* s = IMG_Load(p.string().c_str());
    if (!s) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
  }
};

TEST_F(MediaImages, EveryImageExistsAtItsSize) {
  for (const ImageCase& c : kImages) {
    fs::path p = kMedia / c.path;
    SDL_Surface* s = load(p);
    ASSERT_NE(s, nullptr) << c.path << ": " << IMG_GetError();
    EXPECT_EQ(s->w, c.w) << c.path;
    EXPECT_EQ(s->h, c.h) << c.path;
    SDL_FreeSurface(s);
    std::vector<uint8_t> bytes = readFile(p);
    ASSERT_GE(bytes.size(), 8u) << c.path;
    std::string name = c.path;
    if (name.ends_with(".jpg")) {
      EXPECT_TRUE(bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) << c.path << " is not a JPEG";
    } else {
      EXPECT_TRUE(bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') << c.path << " is not a PNG";
    }
  }
}

// Mean absolute difference of two columns of an ARGB surface, over r, g, b.
double columnDifference(SDL_Surface* s, int a, int b) {
  double sum = 0;
  for (int y = 0; y < s->h; ++y) {
    uint32_t pa = static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + a];
    uint32_t pb = static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + b];
    for (int sh : {0, 8, 16}) sum += std::abs(static_cast<int>((pa >> sh) & 0xff) - static_cast<int>((pb >> sh) & 0xff));
  }
  return sum / (3.0 * s->h);
}

TEST_F(MediaImages, SkyBandJoinsItselfWithoutASeam) {
  // The menu lays two copies side by side and moves them on: the last column
  // meets the first. That step must look like any other step between columns.
  SDL_Surface* s = load(kMedia / "menu/total/skybg.jpg");
  ASSERT_NE(s, nullptr) << IMG_GetError();
  double seam = columnDifference(s, s->w - 1, 0);
  double typical = 0;
  for (int x = 100; x < s->w - 100; x += 97) typical = std::max(typical, columnDifference(s, x, x + 1));
  EXPECT_LE(seam, typical * 1.5 + 0.5) << "seam " << seam << " against neighbouring columns " << typical;
  SDL_FreeSurface(s);
}

TEST_F(MediaImages, MenuPictureLeavesTheSkyOpenAndCoversTheBottom) {
  // The sky layer shows through the top of the menu picture; the ground must
  // hide the sky band's lower edge on every profile.
  for (const char* path : {"Android/total/menu/menu.png", "iPhone OS/total/menu/menu.png"}) {
    SDL_Surface* s = load(kMedia / path);
    ASSERT_NE(s, nullptr) << IMG_GetError();
    auto alpha = [&](int x, int y) { return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >> 24; };
    int clearTop = 0, solidBottom = 0;
    for (int x = 0; x < s->w; x += 8) {
      clearTop += alpha(x, s->h / 10) < 200;
      solidBottom += alpha(x, s->h - 3) == 255;
    }
    int columns = (s->w + 7) / 8;
    EXPECT_GT(clearTop, columns / 2) << path;
    EXPECT_EQ(solidBottom, columns) << path;
    SDL_FreeSurface(s);
  }
}

class MediaSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_Init(SDL_INIT_AUDIO);
    opened_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  static void TearDownTestSuite() {
    if (opened_) Mix_CloseAudio();
  }
  struct Decoded {
    std::vector<float> s;  // interleaved stereo
    size_t frames() const { return s.size() / 2; }
    double peak() const {
      double p = 0;
      for (float v : s) p = std::max(p, static_cast<double>(std::fabs(v)));
      return p;
    }
  };
  static Decoded decode(const char* rel) {
    Decoded d;
    Mix_Chunk* c = Mix_LoadWAV((kMedia / rel).string().c_str());
    if (!c) return d;
    auto* p = reinterpret_cast<int16_t*>(c->abuf);
    d.s.assign(p, p + c->alen / 2);
    for (float& v : d.s) v /= 32768.0f;
    Mix_FreeChunk(c);
    return d;
  }
  static bool opened_;
};
bool MediaSounds::opened_ = false;

TEST_F(MediaSounds, MenuMusicIsAQuietLoopOfTheRightLength) {
  ASSERT_TRUE(opened_) << Mix_GetError();
  Decoded music = decode("sounds/menu.mp3"), tap = decode("sounds/button.wav");
  ASSERT_FALSE(music.s.empty()) << Mix_GetError();
  ASSERT_FALSE(tap.s.empty()) << Mix_GetError();
  double seconds = music.frames() / 44100.0;
  EXPECT_GE(seconds, 20.0);
  EXPECT_LE(seconds, 40.0);
  double musicDb = 20 * std::log10(music.peak()), tapDb = 20 * std::log10(tap.peak());
  EXPECT_LT(musicDb, tapDb - 1.0) << "music must sit below the effects";
  EXPECT_NEAR(tapDb, -3.0, 0.5);
  EXPECT_LT(tap.frames() / 44100.0, 0.3);
  // Going round the loop: the step from the last frame to the first is no
  // bigger than the steps the music itself makes around that point.
  size_t n = music.frames(), around = 441;
  double local = 0;
  for (size_t i = 1; i < around; ++i) {
    for (int c = 0; c < 2; ++c) {
      local = std::max(local, static_cast<double>(std::fabs(music.s[2 * i + c] - music.s[2 * (i - 1) + c])));
      size_t j = n - i;
      local = std::max(local, static_cast<double>(std::fabs(music.s[2 * j + c] - music.s[2 * (j - 1) + c])));
    }
  }
  for (int c = 0; c < 2; ++c) {
    double seam = std::fabs(music.s[static_cast<size_t>(c)] - music.s[2 * (n - 1) + c]);
    EXPECT_LE(seam, local * 1.2 + 1e-3) << "channel " << c;
  }
}

TEST(Generator, MakesTheSameBytesEveryRun) {
  fs::path exe = ASSETGEN_EXE;
  ASSERT_TRUE(fs::exists(exe));
  fs::path out = fs::temp_directory_path() / ("assetgen_again_" + std::to_string(::getpid()));
  fs::remove_all(out);
  std::string cmd = "'" + exe.string() + "' --out '" + out.string() + "' --only loading,menus,options > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), out);
    EXPECT_EQ(readFile(e.path()), readFile(kMedia / rel)) << rel << " differs from the build's copy";
    ++compared;
  }
  EXPECT_GE(compared, 20);
  fs::remove_all(out);
}

}  // namespace
