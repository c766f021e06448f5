// A soak: the whole game from the main menu under random touches (up to three fingers,
// taps, drags, cancels) and random keys, frame after frame, for several seeds. It must
// neither crash nor stop with a scene missing; under the sanitizers (CI) it must also show
// no memory error, no undefined behaviour and no leak. TARVIK_SOAK_FRAMES sets the frames
// per seed (CI runs 20,000); the default keeps the ordinary test run short.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/director.h"
#include "support/harness.h"

namespace tarvik::test {
namespace {

long framesPerSeed() {
    if (const char* v = std::getenv("TARVIK_SOAK_FRAMES"); v && *v) return std::strtol(v, nullptr, 10);
    return 1500;
}

struct Soak {
    std::uint32_t seed;
    std::vector<std::string> args;  ///< where it starts: the main menu unless given
};

class RandomInput : public ::testing::TestWithParam<Soak> {};

TEST_P(RandomInput, NeitherCrashesNorLosesItsScene) {
    HarnessOptions options;
    options.extraArgs = GetParam().args;
    Harness h(options);
    std::mt19937 random(GetParam().seed);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    auto coordinate = [&](double size) { return std::uniform_real_distribution<double>(-20, size + 20)(random); };
    const double w = h.settings().profile.dWidth, hgt = h.settings().profile.dHeight;
    const char* keys[] = {"back", "escape", "return", "space", "left", "right", "up", "down", "p", "a", "d", "w", "s"};
    struct Finger {
        bool down = false;
        double x = 0, y = 0;
    } fingers[3];

    const long frames = framesPerSeed();
    ::testing::internal::CaptureStderr();  // missing pages and the like are said on stderr
    long ran = 0;
    std::set<std::string> visited;
    for (; ran < frames; ++ran) {
        for (long id = 0; id < 3; ++id) {
            Finger& f = fingers[id];
            if (!f.down && chance(id == 0 ? 10 : 2)) {
                f = {true, coordinate(w), coordinate(hgt)};
                h.touch(engine::TouchPhase::Began, f.x, f.y, id);
            } else if (f.down && chance(30)) {
                f.x += std::uniform_real_distribution<double>(-60, 60)(random);
                f.y += std::uniform_real_distribution<double>(-60, 60)(random);
                h.touch(engine::TouchPhase::Moved, f.x, f.y, id);
            } else if (f.down && chance(25)) {
                h.touch(chance(90) ? engine::TouchPhase::Ended : engine::TouchPhase::Cancelled, f.x, f.y, id);
                f.down = false;
            }
        }
        if (chance(2)) {
            const std::string key = keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(random)];
            h.key(key, true);
            h.key(key, false);
        }
        if (!h.app().frame(false)) break;  // the game was asked to quit: a way out, not a fault
        visited.insert(h.director().currentName());
        if (ran % 500 == 0) {
            ASSERT_NE(h.director().currentScene(), nullptr) << "frame " << ran;
        }
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(h.director().currentScene(), nullptr);
    std::string scenes;
    for (const auto& name : visited) scenes += " " + name;
    std::printf("[ soak ] seed %u: %ld frames, scenes:%s\n", GetParam().seed, ran, scenes.c_str());
}

// Four seeds from the main menu, as a new player starts; random taps rarely get through the
// bar's dialogs, so three more start on the map, in the garage and in a race.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput,
                         ::testing::Values(Soak{1, {}}, Soak{2, {}}, Soak{3, {}}, Soak{4, {}}, Soak{5, {"--scene", "map"}},
                                           Soak{6, {"--scene", "garage"}}, Soak{7, {"--race", "3", "--car", "4"}}));

}  // namespace
}  // namespace tarvik::test
