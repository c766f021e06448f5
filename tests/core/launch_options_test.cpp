/*
 * Checks the way from command line and environment to a running game: parsing options, passing the
 * renderer choice to the window, and recording and replaying input tapes. Parsing takes the
 * arguments and a lookup function for the environment, and returns options together with an error
 * text that is empty on success. Most tests stop at that result; the others build a real app or a
 * harness and write to the temporary folder. Wrong input has to end in a short message that names
 * the problem, not in a silent default.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/game_app.h"
#include "app/launch_options.h"
#include "engine/platform/sdl_platform.h"
#include "app/session_tape.h"
#include "support/harness.h"

using tarvik::parseLaunchOptions;

namespace {
// Stands in for an empty environment, so variables set on the machine cannot change a result.
const char* noEnv(const char*) { return nullptr; }
const char* someEnv(const char* name) {
    if (std::strcmp(name, "TARVIK_PROBE_URL") == 0) return "http://127.0.0.1:1/probe";
    if (std::strcmp(name, "TARVIK_BROWSER") == 0) return "firefox";
    return nullptr;
}
} // namespace

TEST(LaunchOptions, ReadsEveryOption) {
    auto r = parseLaunchOptions({"--data-dir",
                                 "/tmp/x",
                                 "--model",
                                 "iPad",
                                 "--screen-height",
                                 "2048",
                                 "--device-name",
                                 "Anna",
                                 "--window",
                                 "1024x768",
                                 "--fullscreen",
                                 "--headless",
                                 "--frames",
                                 "60",
                                 "--scene",
                                 "about",
                                 "--screenshot",
                                 "a.png",
                                 "--seed",
                                 "42",
                                 "--race",
                                 "3",
                                 "--car",
                                 "2",
                                 "--autopilot",
                                 "--items",
                                 "5:1,6:3,12:0",
                                 "--banner-server",
                                 "http://127.0.0.1:8080",
                                 "--browser",
                                 "true"},
                                noEnv);
    // The options are worth reading only when the error is empty, so the test stops here
    // otherwise.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.model, "iPad");
    EXPECT_EQ(o.screenHeight, 2048);
    EXPECT_EQ(o.windowWidth, 1024);
    EXPECT_EQ(o.windowHeight, 768);
    EXPECT_TRUE(o.fullscreen && o.headless && o.autopilot);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.scene, "about");
    // seed is optional, so that a run without the flag can be told from one with a seed of 0.
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.race, 3);
    EXPECT_EQ(o.car, 2);
    // Pairs of item and count in the order typed. A count of 0 is accepted, as in 12:0.
    EXPECT_EQ(o.items, (std::vector<std::pair<int, int>>{{5, 1}, {6, 3}, {12, 0}}));
    EXPECT_EQ(o.app.bannerServer, "http://127.0.0.1:8080");
    EXPECT_EQ(o.app.browserCommand, "true");
}

TEST(LaunchOptions, EnvironmentGivesDefaultsThatFlagsOverride) {
    // Both variables are set but only the browser has a flag, so the probe address comes from the
    // environment and the browser from the flag.
    auto r = parseLaunchOptions({"--browser", "xdg-open"}, someEnv);
    EXPECT_EQ(r.options.app.probeUrl, "http://127.0.0.1:1/probe");
    EXPECT_EQ(r.options.app.browserCommand, "xdg-open");
}

TEST(LaunchOptions, RendererComesFromTheFlagElseTheEnvironment) {
    using engine::RendererChoice;
    // Static, so that the lambda below can read it without a capture and the loop can change it
    // between cases.
    static const char* envValue = nullptr;
    auto env = [](const char* name) -> const char* { return std::strcmp(name, "TARVIK_RENDERER") == 0 ? envValue : nullptr; };
    struct Case {
        const char* env;
        std::vector<std::string> args;
        RendererChoice want;
        std::string error;
    } cases[] = {
        {nullptr, {}, RendererChoice::Auto, ""},
        {"", {}, RendererChoice::Auto, ""},
        {nullptr, {"--renderer", "software"}, RendererChoice::Software, ""},
        {nullptr, {"--renderer", "gpu"}, RendererChoice::Gpu, ""},
        {"software", {}, RendererChoice::Software, ""},
        {"gpu", {"--renderer", "auto"}, RendererChoice::Auto, ""},
        {"vulkan", {"--renderer", "software"}, RendererChoice::Software, ""},  // the flag wins, the stale value is ignored
        {"vulkan", {}, RendererChoice::Auto, "TARVIK_RENDERER wants auto, gpu or software, not \"vulkan\""},
    };
    for (const auto& c : cases) {
        envValue = c.env;
        // A flag is looked at before the variable, and the variable is judged only when it is
        // needed: vulkan with a software flag passes, vulkan alone is an error. An empty variable
        // counts as unset, while an empty flag value is refused.
        auto r = parseLaunchOptions(c.args, env);
        EXPECT_EQ(r.error, c.error) << (c.env ? c.env : "(unset)");
        // After an error the renderer means nothing, so it is not compared.
        if (c.error.empty()) {
            EXPECT_EQ(r.options.renderer, c.want) << (c.env ? c.env : "(unset)");
        }
    }
}

// The choice reaches the window's platform (SDL's dummy driver: a window without a GPU).
TEST(LaunchOptions, TheRendererChoiceReachesTheWindow) {
    // Must be set before the app is created, because SDL reads the driver names when it starts.
    // The last argument replaces a value that is already there, and both stay set for later tests
    // in the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto docs = std::filesystem::temp_directory_path() / "tarvik-renderer-choice";
    for (const char* choice : {"gpu", "software"}) {
        auto r = parseLaunchOptions(
            {"--renderer", choice, "--window", "320x200", "--data-dir", docs.string(), "--probe-url", "http://127.0.0.1:9/"}, noEnv);
        ASSERT_EQ(r.error, "");
        std::string error;
        auto app = tarvik::GameApp::create(r.options, error);
        ASSERT_NE(app, nullptr) << error;
        // The cast gives null for another platform, which would mean that the app did not open an
        // SDL window at all.
        auto* live = dynamic_cast<engine::SdlPlatform*>(&app->engine().platform());
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->options().renderer, r.options.renderer) << choice;
        // Holds for the gpu choice too: the platform remembers what was asked for but falls back
        // to drawing on the window surface.
        EXPECT_TRUE(live->drawsOnWindowSurface()) << choice << ": no GPU renderer on the dummy driver";
    }
    // Each app ends with its turn of the loop, so nothing uses the folder any more when it is
    // deleted.
    std::filesystem::remove_all(docs);
}

TEST(LaunchOptions, WrongValuesGetAClearMessage) {
    // says is a part of the expected message, so the rest of the wording may change. Cases that
    // test a range give both race and car, since one without the other is an error of its own. In
    // the items list 13 is out of range, and a trailing comma or a repeated item is refused
    // instead of being dropped or merged.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--race", "11", "--car", "1"}, "from 1 to 10"},
        {{"--car", "7", "--race", "1"}, "from 1 to 6"},
        {{"--window", "big"}, "1200x720"},
        {{"--window", "10x10"}, "1200x720"},
        {{"--bogus"}, "unknown option"},
        {{"--race", "2"}, "go together"},
        {{"--autopilot"}, "needs --race"},
        {{"--record", "a", "--replay", "b"}, "exclude"},
        {{"--scene", "--headless"}, "needs a value"},
        {{"--items", "5"}, "item:count"},
        {{"--items", "13:1"}, "item:count"},
        {{"--items", "5:-1"}, "item:count"},
        {{"--items", "5:1,"}, "item:count"},
        {{"--items", "5:1,5:2"}, "each item once"},
        // An empty value never stands for a default: the real save folder, the outside
        // probe address, no tape, no picture, the main menu.
        {{"--data-dir", ""}, "empty"},
        {{"--probe-url", ""}, "empty"},
        {{"--banner-server", ""}, "empty"},
        {{"--replay", ""}, "empty"},
        {{"--record", ""}, "empty"},
        {{"--screenshot", ""}, "empty"},
        {{"--scene", ""}, "empty"},
        {{"--renderer", "opengl"}, "auto, gpu or software"},
        {{"--renderer"}, "needs a value"},
        {{"--renderer", ""}, "empty"},
        {{"--frame-log", ""}, "empty"},
    };
    for (const auto& c : cases) {
        auto r = parseLaunchOptions(c.args, noEnv);
        // find() gives npos when the part is missing, and the whole message is then printed.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.args[0] << ": " << r.error;
    }
}

TEST(Tape, LinesRoundTripAndBadLinesAreNamed) {
    auto dir = std::filesystem::temp_directory_path();
    auto good = (dir / "tarvik-tape-good.txt").string();
    {
        std::ofstream out(good);
        // A tape is plain text: a note, a seed, then events that each begin with a number that may
        // repeat but not fall, as 3, 3, 7 do here.
        out << "# a note\nseed 99\n3 touch began 10.5 20 0\n3 touch ended 10.5 20 0\n7 key down back\n";
    }
    tarvik::Tape tape;
    std::string error;
    ASSERT_TRUE(tarvik::readTape(good, tape, error)) << error;
    EXPECT_EQ(*tape.seed, 99u);
    // The note and the seed line are not events, so five lines give three.
    ASSERT_EQ(tape.events.size(), 3u);
    // Coordinates are written with three decimals, so 10.5 comes back as 10.500: the value
    // survives, not the exact text.
    EXPECT_EQ(tarvik::formatTapeEvent(tape.events[0]), "3 touch began 10.500 20.000 0");
    EXPECT_EQ(tarvik::formatTapeEvent(tape.events[2]), "7 key down back");
    {
        // Opening the stream again empties the file, so the earlier events are gone.
        std::ofstream out(good);
        out << "9 key down left shift \r\n";  // names with spaces, as the system gives them
    }
    tarvik::Tape spaced;
    ASSERT_TRUE(tarvik::readTape(good, spaced, error)) << error;
    // The space inside the name stays, while the space and the carriage return at the end of the
    // line are cut off.
    EXPECT_EQ(spaced.events.at(0).key.keyName, "left shift");

    // Covers unknown phases, signs on the leading number, a missing or extra field, events out of
    // order and coordinates in unusual notation. One case passes its length, 14, because a plain
    // literal would end at the zero byte and look like a good line.
    for (std::string bad :
         std::vector<std::string>{"3 touch sideways 1 2 0", "x key down a", "5 key down a\n2 key up a", "seed -1", "-5 key down a",
                                  "+5 key down a", "3 key down", std::string("3 key down a\0b", 14), "3 touch began 1 2 0 extra",
                                  "seed 4 5", "3 touch began 12.E0300 0 0", "3 touch began 1 -2e6 0"}) {
        auto path = (dir / "tarvik-tape-bad.txt").string();
        {
            std::ofstream out(path);
            out << bad << "\n";
        }
        tarvik::Tape t;
        std::string e;
        EXPECT_FALSE(tarvik::readTape(path, t, e)) << bad;
        // The colon after the file name leads on to the place in the file, so a user can find the
        // line.
        EXPECT_NE(e.find("tarvik-tape-bad.txt:"), std::string::npos) << e;
    }
    tarvik::Tape none;
    EXPECT_FALSE(tarvik::readTape((dir / "no-such-tape").string(), none, error));
    // A folder is no tape, though it opens as a stream.
    EXPECT_FALSE(tarvik::readTape(dir.string(), none, error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(LaunchOptions, ABadValueIsQuotedShortAndOnOneLine) {
    // A line break near the start and 1 << 20 letters after it, so a message that copied the value
    // would be over a million characters long and split in two.
    const std::string huge = "x\ny" + std::string(1 << 20, 'z');
    // The same text is tried as an unknown option and as the value of three options, since each of
    // them quotes it in a message of its own.
    for (const auto& args : std::vector<std::vector<std::string>>{{huge}, {"--frames", huge}, {"--window", huge}, {"--items", huge}}) {
        auto r = parseLaunchOptions(args, noEnv);
        ASSERT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error.substr(0, 200);
        EXPECT_LT(r.error.size(), 200u) << r.error.substr(0, 200);
        // The break appears as a backslash and an n, so the start of the value can still be
        // recognised.
        EXPECT_NE(r.error.find("\"x\\ny"), std::string::npos) << r.error;
    }
    auto dir = std::filesystem::temp_directory_path();
    auto path = (dir / "tarvik-tape-long.txt").string();
    {
        std::ofstream out(path);
        // substr(2) drops the x and the line break, which would otherwise split the event into two
        // lines.
        out << "3 key down " << huge.substr(2) << " \x01\n";
    }
    tarvik::Tape t;
    std::string e;
    EXPECT_FALSE(tarvik::readTape(path, t, e));
    EXPECT_LT(e.size(), 300u);
    // The control character must not reach the terminal as it is, whether it was cut off or
    // escaped.
    EXPECT_EQ(e.find('\x01'), std::string::npos);
}

TEST(LaunchOptions, AScreenshotOrATapeThatCannotBeWrittenFailsTheRun) {
    std::string error;
    auto parse = [](std::vector<std::string> args) {
        // Common flags go in front of those of the test: no window, two frames, local addresses,
        // and the command true as a browser that does nothing.
        args.insert(args.begin(), {"--headless", "--frames", "2", "--probe-url", "http://127.0.0.1:9/", "--banner-server",
                                   "http://127.0.0.1:9", "--browser", "true"});
        return parseLaunchOptions(args, noEnv).options;
    };
    const auto docs = std::filesystem::temp_directory_path() / "tarvik-full-disk";
    std::filesystem::create_directories(docs);
    {
        // /dev/full is a Linux device that can be opened but refuses every write as if the disk
        // were full. The app therefore starts normally, and the failure shows when the picture is
        // written.
        auto app = tarvik::GameApp::create(parse({"--data-dir", docs.string(), "--screenshot", "/dev/full"}), error);
        ASSERT_TRUE(app) << error;
        app->start();
        // Capturing starts after start(), so the text found below comes from run().
        testing::internal::CaptureStderr();
        EXPECT_EQ(app->run(), 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("could not write the screenshot"), std::string::npos);
    }
    {
        // The tape is tried while the app is being created, so a run that could not be recorded
        // does not begin.
        auto app = tarvik::GameApp::create(parse({"--data-dir", docs.string(), "--record", "/dev/full"}), error);
        EXPECT_FALSE(app);
        EXPECT_NE(error.find("cannot write the tape"), std::string::npos) << error;
    }
    std::filesystem::remove_all(docs);
}

TEST(Tape, AReplayReachesTheSameStateAsTheRecordedRun) {
    auto tapePath = (std::filesystem::temp_directory_path() / "tarvik-tape-run.txt").string();
    // Declared outside the block, because the recording harness must be gone, and its tape closed,
    // before the replay reads the file.
    std::string recordedScene;
    int recordedRandom = 0;
    {
        tarvik::test::HarnessOptions o;
        o.scene = "test_a";
        o.extraArgs = {"--record", tapePath, "--seed", "1234"};
        tarvik::test::Harness h(o);
        h.runFrames(10);
        h.tap(100, 100);   // a -> b
        h.runFrames(5);
        h.tap(300, 200);   // b -> a
        h.tap(300, 200);   // a -> b
        recordedScene = h.director().currentName();
        // Drawn after the whole run, so it depends on the seed and on how many numbers were used
        // before. The replay has to match both to give the same value.
        recordedRandom = h.engine().random.range(1, 1000000);
    }
    tarvik::test::HarnessOptions o;
    o.scene = "test_a";
    // No seed is passed here: it has to come from the tape.
    o.extraArgs = {"--replay", tapePath};
    tarvik::test::Harness h(o);
    // More frames than the 15 run directly above, to leave room for those that the three taps
    // take.
    h.runFrames(40);
    // Three taps lead from a to b, to a and to b again. Checking this first shows that the
    // recorded run really switched scenes, since two runs that both stayed in test_a would also
    // agree.
    EXPECT_EQ(recordedScene, "test_b");
    EXPECT_EQ(h.director().currentName(), recordedScene);
    EXPECT_EQ(h.engine().random.range(1, 1000000), recordedRandom);
}
