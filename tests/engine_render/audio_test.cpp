// The recording audio backend (channels, volumes, lengths) and the SDL_mixer backend on
// SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/recording_audio.h"
#include "engine_render/render_fixture.h"

namespace engine::test {
namespace {

// A mono 16-bit WAV of `seconds` of silence at 22050 Hz.
void writeWav(const std::filesystem::path& file, double seconds) {
    // Each sample takes two bytes: half a second is 11025 samples, or 22050 bytes.
    const std::uint32_t rate = 22050, bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the number as it lies in memory. WAV fields are little-endian, so this relies on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    // Format 1 is plain PCM, and the second 1 is the channel count. The byte rate and the block
    // size below both follow from one channel of two-byte samples.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
}

// An MPEG-1 layer III stream of `frames` frames at 128 kbit/s, 44.1 kHz (no padding):
// headers only matter for the length, so the frame bodies are zeros.
void writeMp3(const std::filesystem::path& file, int frames, bool id3) {
    std::ofstream out(file, std::ios::binary);
    if (id3) {
        // An ID3 size holds 7 bits per byte, so the last four bytes 0, 0, 1, 0 mean 1 * 128. It
        // does not count the 10 bytes of the tag header itself.
        const unsigned char tag[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 1, 0};  // 128 bytes of tag
        out.write(reinterpret_cast<const char*>(tag), 10);
        out.write(std::string(128, '\0').data(), 128);
    }
    const unsigned char header[4] = {0xFF, 0xFB, 0x90, 0x00};
    for (int i = 0; i < frames; ++i) {
        out.write(reinterpret_cast<const char*>(header), 4);
        // A frame is 144 * 128000 / 44100 = 417 bytes, rounded down and with its 4-byte header
        // included. The size must be exact, or the next header would not lie where a reader looks
        // for it.
        out.write(std::string(417 - 4, '\0').data(), 417 - 4);
    }
}

// One file to write and the length expected of it; -1 stands for a file whose length cannot be
// told.
struct LengthCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    double seconds;
};

// An MPEG-1 layer III frame holds 1152 samples, so 100 frames last 100 * 1152 / 44100 = 2.61 s.
// The tagged file must give its length from the frames alone, without counting the tag.
TEST(SoundLength, ReadFromWavHeadersAndMp3Frames) {
    TempDir dir;
    const LengthCase cases[] = {
        {"half.wav", [](auto& p) { writeWav(p, 0.5); }, 0.5},
        {"tag.mp3", [](auto& p) { writeMp3(p, 100, true); }, 100 * 1152 / 44100.0},
        {"bare.mp3", [](auto& p) { writeMp3(p, 38, false); }, 38 * 1152 / 44100.0},
        {"noise.ogg", [](auto& p) { std::ofstream(p) << "OggS and nothing else"; }, -1},
        {"garbage.mp3", [](auto& p) { std::ofstream(p) << "no frames in here"; }, -1},
    };
    for (const auto& c : cases) {
        c.make(dir.path() / c.name);
        EXPECT_NEAR(soundFileSeconds((dir.path() / c.name).string()), c.seconds, 1e-6) << c.name;
    }
    EXPECT_LT(soundFileSeconds((dir.path() / "absent.wav").string()), 0);
}

// Gives each test a recording backend over a folder with a short sound and a longer stream,
// channels 1 and 2 being reserved. Time moves only with update(), one frame per call, so a sound
// cannot end unless the test lets it. The folder is declared before the backend because its path
// is needed to build it.
class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        writeWav(dir.path() / "tap.wav", 0.1);  // 6 frames at 60 per second
        writeWav(dir.path() / "song.wav", 2.0);
        tap = audio.loadSound("tap.wav");
        song = audio.loadStream("song.wav");
        // A fatal failure here keeps the test body from running with null sounds.
        ASSERT_TRUE(tap && song);
        audio.reserveChannels(2);
    }
    TempDir dir;
    RecordingAudio audio{dir.path().string()};
    SoundPtr tap, song;
};

TEST_F(Recording, FreePlayNeverLandsOnReservedChannels) {
    std::vector<int> got;
    // No update() runs in this loop, so the sounds pile up: the first lands on channel 3, the next
    // on 4, and once the free channels are used up play() returns 0.
    for (int i = 0; i < RecordingAudio::kChannels; ++i) got.push_back(audio.play(tap));
    for (int i = 0; i < RecordingAudio::kChannels - 2; ++i) EXPECT_EQ(got[i], i + 3);
    EXPECT_EQ(got[30], 0);  // every channel above the reserved is busy
    EXPECT_EQ(got[31], 0);
    EXPECT_FALSE(audio.isChannelPlaying(1));
    EXPECT_FALSE(audio.isChannelPlaying(2));
    // A chosen channel may be a reserved one.
    EXPECT_EQ(audio.play(song, {1, -1}), 1);
    EXPECT_TRUE(audio.isChannelPlaying(1));
}

TEST_F(Recording, SoundsEndAfterTheirLengthTimesTheirPlaysAndLoopsLastUntilStopped) {
    const int once = audio.play(tap);
    // Channel 0 asks for a free one, and the second number counts repeats after the first play: 1
    // means two plays, or 12 frames, and -1 goes on until stopped.
    const int twice = audio.play(tap, {0, 1});
    const int endless = audio.play(tap, {0, -1});
    for (int frame = 1; frame <= 12; ++frame) {
        audio.update();
        // The sixth update ends the 6-frame sound, so it still counts as playing after the fifth.
        EXPECT_EQ(audio.isChannelPlaying(once), frame < 6) << frame;
        EXPECT_EQ(audio.isChannelPlaying(twice), frame < 12) << frame;
        EXPECT_TRUE(audio.isChannelPlaying(endless));
    }
    EXPECT_EQ(audio.play(tap), once);  // an ended sound frees its channel
    audio.stop(endless);
    EXPECT_FALSE(audio.isChannelPlaying(endless));
    ASSERT_EQ(audio.log().size(), 4u);
    EXPECT_EQ(audio.log()[2].loops, -1);
    // The log keeps the frame of an explicit stop, here after 12 updates. A sound that ran out by
    // itself has no stop frame, which tells the two endings apart.
    EXPECT_EQ(audio.log()[2].stopFrame, 12u);
    EXPECT_FALSE(audio.log()[0].stopFrame.has_value());  // it ended by itself
}

TEST_F(Recording, StopAllAndReplacingAPlayOnItsChannel) {
    audio.play(song, {1, -1});
    audio.play(tap, {5, -1});
    EXPECT_EQ(audio.playingChannels(), (std::vector<int>{1, 5}));
    audio.play(tap, {5, 0});  // replaces the loop on channel 5
    // No update has run yet, so the replaced loop is marked as stopped at frame 0, and the new
    // play gets an entry of its own.
    EXPECT_EQ(audio.log()[1].stopFrame, 0u);
    EXPECT_EQ(audio.playing(5), &audio.log()[2]);
    EXPECT_EQ(audio.playing(1)->path, "song.wav");
    EXPECT_TRUE(audio.playing(1)->stream);
    // Channel 0 stands for all channels here, as it stands for the master in setVolume().
    audio.stop(0);
    EXPECT_TRUE(audio.playingChannels().empty());
    EXPECT_EQ(audio.playing(1), nullptr);
}

TEST_F(Recording, VolumesAreClampedAndChannelZeroIsTheMaster) {
    audio.setVolume(0.25, 1);
    audio.setMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(audio.volume(1), 0.25);
    // A channel that was never set reports 1.0 even with the master at 0.5: the master is not
    // multiplied into what volume() returns.
    EXPECT_DOUBLE_EQ(audio.volume(3), 1.0);
    EXPECT_DOUBLE_EQ(audio.masterVolume(), 0.5);
    audio.setVolume(0.75, 0);
    EXPECT_DOUBLE_EQ(audio.masterVolume(), 0.75);
    // Values outside 0 to 1 are pulled to the nearer end: 7 becomes 1.0 and -1 becomes 0.0.
    audio.setVolume(7, 2);
    audio.setMasterVolume(-1);
    EXPECT_DOUBLE_EQ(audio.volume(2), 1.0);
    EXPECT_DOUBLE_EQ(audio.masterVolume(), 0.0);
}

TEST_F(Recording, MissingFilesGiveNothingWithALine) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio.loadSound("media/sounds/none.wav"), nullptr);
    EXPECT_EQ(audio.loadStream("media/sounds/none.mp3"), nullptr);
    // Repeated requests for the same missing file must stay silent after the first line.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio.loadSound("media/sounds/none.wav"), nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("tarvik: missing sound media/sounds/none.wav"), std::string::npos) << log;
    EXPECT_EQ(log.find("none.wav"), log.rfind("none.wav")) << "said once: " << log;
    // A failed load can be passed straight to play(): it takes no channel and leaves no log entry.
    EXPECT_EQ(audio.play(nullptr), 0);
    EXPECT_TRUE(audio.log().empty());
}

TEST(SdlAudio, PlaysOnTheDummyDeviceWithTheSameChannelRules) {
    // The driver must be chosen before makeSdlAudio() opens the device; the dummy one needs no
    // sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    // This backend plays in its own time, not by update() calls, so the sound lasts a full second
    // to be still running when it is checked.
    writeWav(dir.path() / "tap.wav", 1.0);
    auto audio = makeSdlAudio(dir.path().string());
    ASSERT_NE(audio, nullptr);
    audio->reserveChannels(2);
    auto tap = audio->loadSound("tap.wav");
    // The same file is loaded both ways, so isStream() depends on the call used and not on the
    // file.
    auto song = audio->loadStream("tap.wav");
    ASSERT_TRUE(tap && song);
    EXPECT_FALSE(tap->isStream());
    EXPECT_TRUE(song->isStream());
    EXPECT_EQ(audio->play(tap), 3);
    EXPECT_EQ(audio->play(tap), 4);
    EXPECT_TRUE(audio->isChannelPlaying(3));
    EXPECT_EQ(audio->play(song, {1, -1}), 1);
    EXPECT_TRUE(audio->isChannelPlaying(1));
    // Stopping one channel leaves the others playing; stop(0) further down ends the rest.
    audio->stop(1);
    EXPECT_FALSE(audio->isChannelPlaying(1));
    EXPECT_TRUE(audio->isChannelPlaying(3));
    audio->stop(0);
    EXPECT_FALSE(audio->isChannelPlaying(3));
    audio->setVolume(0.5, 1);
    audio->setMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(audio->volume(1), 0.5);
    EXPECT_DOUBLE_EQ(audio->masterVolume(), 0.5);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio->loadSound("none.wav"), nullptr);
    EXPECT_EQ(audio->loadSound("none.wav"), nullptr);
    const std::string missing = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(missing.find("missing sound none.wav"), std::string::npos);
    EXPECT_EQ(missing.find("none.wav"), missing.rfind("none.wav")) << "said once: " << missing;
    // Sounds may outlive the backend: the device closes after the last of them.
    audio.reset();
    tap.reset();
    song.reset();
}

} // namespace
} // namespace engine::test
