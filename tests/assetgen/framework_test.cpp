// The asset generator's helpers: registry order, file writers, text fitting,
// periodic noise, synthesis and loops.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/audio_io.h"
#include "framework/canvas.h"
#include "framework/context.h"
#include "framework/draw.h"
#include "framework/noise.h"
#include "framework/registry.h"
#include "framework/sound.h"
#include "framework/text.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// Registered out of order on purpose: the runner must sort them.
const Register kLate{"zeta", "b", [](Context&) {}};
const Register kEarly{"alpha", "x", [](Context&) {}};
// Shares its group with kLate but is registered after it under a smaller name, so sorting by group
// alone would not give the expected order.
const Register kMiddle{"zeta", "a", [](Context&) {}};

TEST(Registry, ListsGeneratorsByGroupThenName) {
  std::vector<Generator> gens = registeredGenerators();
  std::vector<std::string> names;
  for (const Generator& g : gens) names.push_back(g.group + "/" + g.name);
  // The whole list is compared, so linking a real generator into this test program would break the
  // test.
  EXPECT_EQ(names, (std::vector<std::string>{"alpha/x", "zeta/a", "zeta/b"}));
}

// Gives a test its own empty directory. The process id and the test's name are part of the path,
// so tests run in parallel do not share files.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("assetgen_test_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by a crashed run can carry the same process id; it would make files look
    // already written.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

using ContextTest = TempDir;

// Three contexts play three runs over one directory: the first creates the file, the second offers
// the same bytes, the third changes the last byte. The counters and the file's time stamp must
// agree on what was written.
TEST_F(ContextTest, SkipsFilesWhoseBytesAreUnchanged) {
  Generator g{"g", "one", nullptr};
  {
    Context ctx(dir_, dir_);
    ctx.begin(g);
    ctx.write("a/b.bin", {1, 2, 3});
    EXPECT_EQ(ctx.stats().written, 1);
  }
  // Taken before the second run; an equal stamp afterwards shows that the file was left alone, not
  // rewritten with the same content.
  auto stamp = fs::last_write_time(dir_ / "a/b.bin");
  Context again(dir_, dir_);
  again.begin(g);
  again.write("a/b.bin", {1, 2, 3});
  EXPECT_EQ(again.stats().written, 0);
  EXPECT_EQ(again.stats().unchanged, 1);
  EXPECT_EQ(fs::last_write_time(dir_ / "a/b.bin"), stamp);
  Context changed(dir_, dir_);
  changed.begin(g);
  changed.write("a/b.bin", {1, 2, 4});
  EXPECT_EQ(changed.stats().written, 1);
  std::ifstream in(dir_ / "a/b.bin", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string("\x01\x02\x04", 3));
}

TEST_F(ContextTest, RefusesBadPathsAndSecondWriters) {
  Context ctx(dir_, dir_);
  ctx.begin(Generator{"g", "first", nullptr});
  Canvas c(4, 4);
  EXPECT_THROW(ctx.jpg(c, "menu/x.png"), std::invalid_argument);   // a .png path must hold a PNG
  EXPECT_THROW(ctx.png(c, "menu/x.jpg"), std::invalid_argument);
  EXPECT_THROW(ctx.write("../outside.bin", {1}), std::invalid_argument);
  EXPECT_THROW(ctx.write("/abs.bin", {1}), std::invalid_argument);
  ctx.write("same.bin", {1});
  // The context remembers writers across begin(): a second generator is refused the path even
  // though it brings the same bytes.
  ctx.begin(Generator{"g", "second", nullptr});
  EXPECT_THROW(ctx.write("same.bin", {1}), std::logic_error);
  // The refusal has to come before the write, so nothing may have landed beside the test's
  // directory.
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "outside.bin"));
}

TEST(ContextSeeds, DependOnGeneratorAndSalt) {
  // Seeds need no files, so folders that do not exist will do.
  Context ctx("/nonexistent", "/nonexistent");
  ctx.begin(Generator{"g", "a", nullptr});
  uint64_t a1 = ctx.seed("x"), a2 = ctx.seed("y");
  ctx.begin(Generator{"g", "b", nullptr});
  uint64_t b1 = ctx.seed("x");
  // Going back to "a" after other seeds were drawn must give the first value again: a seed depends
  // on the generator and the salt, not on how many calls came before.
  ctx.begin(Generator{"g", "a", nullptr});
  EXPECT_EQ(ctx.seed("x"), a1);
  EXPECT_NE(a1, a2);
  EXPECT_NE(a1, b1);
}

class SdlImage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No SDL subsystem is started, since decoding into memory needs neither a window nor a
    // display.
    SDL_Init(0);
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  }
  // Decodes an image to ARGB8888, whatever the file's own layout, so that pixel() can read a pixel
  // as 0xAARRGGBB. Returns nullptr on failure; otherwise the caller frees the surface. The bytes
  // are not copied, but they are needed just until the load returns.
  static SDL_Surface* decode(const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
  }
  // The pitch is in bytes and may include padding, so the row offset comes from it and not from
  // the width.
  static uint32_t pixel(SDL_Surface* s, int x, int y) { return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; }
};

TEST_F(SdlImage, PngKeepsPixelsAndAlpha) {
  Canvas c(8, 6);
  // Fills columns 0 to 3 of 8, so x = 1 is painted and x = 6 is not. PNG is lossless, which allows
  // an exact comparison.
  cairo_rectangle(c.cr(), 0, 0, 4, 6);
  setColor(c.cr(), Color::hex(0x2b2420));
  cairo_fill(c.cr());
  SDL_Surface* s = decode(c.encodePng());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 8);
  EXPECT_EQ(s->h, 6);
  EXPECT_EQ(pixel(s, 1, 1), 0xff2b2420u);
  EXPECT_EQ(pixel(s, 6, 1) >> 24, 0u);  // untouched pixels stay transparent
  SDL_FreeSurface(s);
}

TEST_F(SdlImage, JpgIsARealJpegOfTheRightSizeAndColour) {
  Canvas c(64, 40);
  c.fill(Color::hex(0xb8893f));
  std::vector<uint8_t> bytes = c.encodeJpg(90);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 0xff);
  EXPECT_EQ(bytes[1], 0xd8);
  EXPECT_EQ(bytes[2], 0xff);
  SDL_Surface* s = decode(bytes);
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 64);
  EXPECT_EQ(s->h, 40);
  uint32_t p = pixel(s, 32, 20);
  // JPEG is lossy, so a channel may be off by up to 4 of 255. The sample is taken from the middle
  // of an even fill, away from the edges.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xff), 0xb8, 4);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xff), 0x89, 4);
  EXPECT_NEAR(static_cast<int>(p & 0xff), 0x3f, 4);
  SDL_FreeSurface(s);
}

TEST(Blur, WrapsAcrossTheEdgesOnlyWhenAsked) {
  for (bool wrap : {false, true}) {
    Canvas c(40, 10);
    // The bar covers columns 0 and 1, and the pixel read below is in column 39. Across the picture
    // that is 37 columns off, far beyond the blur; round the edge it is the next column.
    cairo_rectangle(c.cr(), 0, 0, 2, 10);
    setColor(c.cr(), Color::hex(0xefe6d2));
    cairo_fill(c.cr());
    blur(c, 6, wrap);
    uint32_t right = c.pixels()[5 * c.stridePixels() + 39];
    if (wrap) {
      EXPECT_GT(right >> 24, 10u) << "the bar at the left edge must bleed into the right edge";
    } else {
      EXPECT_EQ(right >> 24, 0u);
    }
  }
}

TEST(Wav, HeaderAndClippedSamples) {
  Pcm p(1, 6, 22050);
  const float in[] = {0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f};
  // Samples are scaled by 32767 both ways, so -1 gives -32767 and not -32768. 2 and -2 are clipped
  // to the same ends instead of wrapping round, and 0.5 gives 16383.5, rounded to 16384.
  const int16_t expected[] = {0, 32767, -32767, 32767, -32767, 16384};
  for (size_t i = 0; i < 6; ++i) p.at(i, 0) = in[i];
  std::vector<uint8_t> w = encodeWav(p);
  // A 44-byte header, then 6 mono samples of 2 bytes.
  ASSERT_EQ(w.size(), 44u + 12u);
  // WAV numbers are little-endian. The top byte is cast before its shift so that it cannot run
  // into the sign bit of an int.
  auto u32 = [&](size_t at) { return w[at] | w[at + 1] << 8 | w[at + 2] << 16 | static_cast<uint32_t>(w[at + 3]) << 24; };
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(w[at] | w[at + 1] << 8); };
  EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes: 56 - 8 = 48.
  EXPECT_EQ(u32(4), 36u + 12u);
  EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1);       // PCM
  EXPECT_EQ(u16(22), 1);       // mono
  EXPECT_EQ(u32(24), 22050u);  // rate
  EXPECT_EQ(u32(28), 44100u);  // bytes per second
  EXPECT_EQ(u16(34), 16);      // bits
  EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
  EXPECT_EQ(u32(40), 12u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<int16_t>(u16(44 + 2 * i)), expected[i]) << "sample " << i;
}

class Mixer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The dummy driver lets the mixer open without a sound card. The hint must be set before
    // SDL_Init picks a driver.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_Init(SDL_INIT_AUDIO);
    // The result is kept for the test to assert. The format matters there too: 16-bit stereo makes
    // 4 bytes a frame.
    opened_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  static void TearDownTestSuite() {
    if (opened_) Mix_CloseAudio();
  }
  static bool opened_;
};
bool Mixer::opened_ = false;

TEST_F(Mixer, Mp3DecodesAtItsFullLength) {
  ASSERT_TRUE(opened_) << Mix_GetError();
  // Without the LAME tag written back, decoders cannot drop the encoder's delay
  // and padding (or, for some, the stream at all), and a loop gets a gap; with
  // it, both the sound and the music decoder give back the length encoded.
  for (int channels : {1, 2}) {
    Pcm p = Pcm::ofSeconds(channels, 3.0);
    for (size_t i = 0; i < p.frames(); ++i)
      for (int c = 0; c < channels; ++c) p.at(i, c) = static_cast<float>(0.5 * std::sin(2 * M_PI * 220.0 * i / p.rate));
    std::vector<uint8_t> mp3 = encodeMp3(p, 128);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // The mixer converts to the device format on loading, so mono input also comes out at 4 bytes
    // a frame: 3 s are 529200 bytes. The 0.01 s allowed is 441 frames, less than one MP3 frame of
    // 1152 samples, so leftover padding would show.
    double seconds = chunk->alen / 4.0 / 44100.0;
    EXPECT_NEAR(seconds, 3.0, 0.01) << channels << " channel(s), decoded as a sound";
    Mix_FreeChunk(chunk);
    // Music is decoded while it plays, from memory that SDL does not copy: `mp3` has to outlive
    // `music`, which is freed before the loop body ends.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())), 1);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_NEAR(Mix_MusicDuration(music), 3.0, 0.01) << channels << " channel(s), streamed as music";
    Mix_FreeMusic(music);
  }
}

TEST(TextFit, LongerTextIsSetSmallerAndStillFits) {
  struct Case {
    const char* shorter;
    const char* longer;
  } cases[] = {{"Options", "Настройки"}, {"About", "Об игре и авторах"}, {"Back", "Назад к меню игры"}};
  Box box{0, 0, 120, 50};
  // 24 is the size asked for and, by the checks below, the ceiling: fitting may shrink the text
  // but not enlarge it.
  TextStyle st{.size = 24};
  for (const Case& c : cases) {
    TextFit a = fitText(c.shorter, box, st), b = fitText(c.longer, box, st);
    EXPECT_LE(a.width, box.w) << c.shorter;
    EXPECT_LE(b.width, box.w) << c.longer;
    EXPECT_LT(b.size, a.size) << c.longer << " should be set smaller than " << c.shorter;
    EXPECT_LE(a.size, st.size);
  }
  // Plenty of room: the style's size is used as it stands.
  EXPECT_DOUBLE_EQ(fitText("Back", Box{0, 0, 400, 100}, st).size, 24.0);
}

TEST(Noise, RepeatsAfterItsPeriod) {
  Noise1 n1(7, 12);
  // Here the period is 8 along the first coordinate and 5 along the second, which is why the
  // checks below shift them by different amounts.
  Noise2 n2(9, 8, 5);
  // The values include a whole point, one whose neighbourhood crosses the period's end (11.5) and
  // a negative one, where a plain remainder would go wrong.
  for (double u : {0.0, 0.37, 3.9, 11.5, -2.25}) {
    EXPECT_NEAR(n1.at(u), n1.at(u + 12), 1e-12) << u;
    EXPECT_NEAR(n1.fbm(u, 5), n1.fbm(u + 12, 5), 1e-12) << u;
    EXPECT_NEAR(n2.fbm(u, 1.3, 4), n2.fbm(u + 8, 1.3, 4), 1e-12) << u;
    EXPECT_NEAR(n2.fbm(0.7, u, 4), n2.fbm(0.7, u + 5, 4), 1e-12) << u;
  }
  // Constant noise would pass the periodic checks above, so two points within one period must
  // differ.
  EXPECT_NE(n1.at(0.5), n1.at(1.5));
}

TEST(Synth, LoopFrequencyFitsWholeCyclesAndStaysClose) {
  for (double f : {55.0, 82.41, 440.0, 1000.3}) {
    for (double loop : {32.0, 20.5}) {
      double g = synth::loopFreq(f, loop);
      EXPECT_NEAR(g * loop, std::round(g * loop), 1e-9);
      // The nearest whole number of cycles is at most half a cycle off, which is 0.5 / loop in Hz.
      // For 82.41 Hz over 20.5 s, 1689.405 cycles become 1689, or about 82.390 Hz: 0.020 off, with
      // 0.024 allowed.
      EXPECT_LE(std::fabs(g - f), 0.5 / loop + 1e-12);
    }
  }
}

// The strongest period of a voice by autocorrelation, in Hz.
double measuredPitch(const Mono& v, int rate, double lo, double hi) {
  // Skips the first 0.1 s, where the attack would disturb the measure, and compares 0.3 s. The
  // voice must last at least 0.4 s plus the longest lag and one sample, as the indices are not
  // checked.
  size_t start = static_cast<size_t>(0.1 * rate), len = static_cast<size_t>(0.3 * rate);
  double best = -1e9, bestLag = 0;
  // A lag is a period in samples, so the highest pitch gives the shortest one and `hi` sets the
  // lower end.
  for (int lag = static_cast<int>(rate / hi); lag <= static_cast<int>(rate / lo); ++lag) {
    double s = 0;
    for (size_t i = start; i < start + len; ++i) s += v[i] * v[i + static_cast<size_t>(lag)];
    if (s > best) {
      best = s;
      bestLag = lag;
    }
  }
  // Refine between samples with a parabola through the neighbours.
  auto corr = [&](double lag) {
    double s = 0;
    for (size_t i = start; i < start + len; ++i) s += v[i] * v[i + static_cast<size_t>(lag)];
    return s;
  };
  double a = corr(bestLag - 1), b = corr(bestLag), c = corr(bestLag + 1);
  // The peak of the parabola through three neighbours, as an offset from the middle one. With a =
  // 8, b = 10, c = 9 it is 0.5 * -1 / -3, about 0.17 towards the larger neighbour. Without it, at
  // a rate of 44100, half a sample on the 84.3-sample period of 523.25 Hz would be an error of 0.6
  // %, more than the tuning test allows.
  double shift = 0.5 * (a - c) / (a - 2 * b + c);
  return rate / (bestLag + shift);
}

TEST(Synth, PluckedStringIsInTune) {
  for (double f : {110.0, 196.0, 329.63, 523.25}) {
    // A fixed seed makes the pluck, and so the measured pitch, the same on each run.
    Rng rng(42);
    synth::PluckParams pp;
    pp.seconds = 1.0;
    Mono v = synth::pluck(f, pp, rng);
    // The search band leaves out half and double the frequency, where autocorrelation could lock
    // on to the wrong octave.
    double got = measuredPitch(v, synth::kRate, f * 0.8, f * 1.25);
    // 0.4 % is about 7 cents, or hundredths of a semitone.
    EXPECT_NEAR(got / f, 1.0, 0.004) << f << " Hz came out at " << got;
  }
}

TEST(Synth, CrossfadedLoopRunsOnFromItsEndIntoItsStart) {
  Rng rng(3);
  Mono longer = synth::noise(1200, rng);
  // The source is 200 samples longer than the loop: that surplus from sample 1000 on is what the
  // loop's start fades from.
  Mono loop = synth::loopCrossfade(longer, 1000, 200);
  ASSERT_EQ(loop.size(), 1000u);
  // The loop's last sample is the source's, and its first continues straight
  // after it, so going round the loop is the same as playing on.
  EXPECT_FLOAT_EQ(loop[999], longer[999]);
  EXPECT_FLOAT_EQ(loop[0], longer[1000]);
  // Sample 500 lies beyond the 200 faded ones, so it must be the source's own.
  EXPECT_FLOAT_EQ(loop[500], longer[500]);
}

TEST(Synth, WrappedVoicesRingOverTheLoopPoint) {
  Pcm p(1, 100);
  Mono tone(30, 1.0f);
  // The start is given in seconds, hence the division by the rate. The tone's 30 frames cover 90
  // to 99 and, wrapped, 0 to 19; frame 25 stays silent.
  synth::mix(p, tone, 90.0 / p.rate, 0.5, 0.0, true);
  EXPECT_FLOAT_EQ(p.at(95, 0), 0.5f);
  EXPECT_FLOAT_EQ(p.at(10, 0), 0.5f);   // 90 + 30 wraps to 20
  EXPECT_FLOAT_EQ(p.at(25, 0), 0.0f);
  Pcm q(1, 100);
  // Without wrapping, what runs past the last frame is dropped and the start stays silent.
  synth::mix(q, tone, 90.0 / q.rate, 0.5, 0.0, false);
  EXPECT_FLOAT_EQ(q.at(10, 0), 0.0f);
}

TEST(Synth, NormalisesPeaksToTheAskedLevel) {
  for (double db : {-3.0, -6.0}) {
    Pcm p(2, 1000);
    // Even frames go to the left channel and odd ones to the right, at a peak near 0.1, or -20 dB,
    // so both targets call for a gain above 1.
    for (size_t i = 0; i < 1000; ++i) p.at(i, i % 2) = static_cast<float>(0.1 * std::sin(i * 0.05));
    synth::normalizePeak(p, db);
    EXPECT_NEAR(synth::peakDb(p), db, 0.01);
  }
}

}  // namespace
}  // namespace assetgen
