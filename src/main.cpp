// tarvik: the game's entry point. Parses the command line, builds the application and
// runs it; every failure ends with a clear message instead of a crash.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tarvik::ParseResult parsed = tarvik::parseLaunchOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tarvik: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(tarvik::usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        const tarvik::RunPaths paths = tarvik::runPaths();
        std::printf("tarvik %s\nmedia from %s\ndata from %s\n", TARVIK_VERSION, paths.resourceDir.c_str(), paths.dataDir.c_str());
        return 0;
    }
    std::string error;
    if (!parsed.options.replay.empty()) {
        tarvik::Tape tape;
        if (!tarvik::readTape(parsed.options.replay, tape, error)) {
            std::fprintf(stderr, "tarvik: %s\n", error.c_str());
            return 2;
        }
    }
    auto app = tarvik::GameApp::create(parsed.options, error);
    if (!app) {
        std::fprintf(stderr, "tarvik: %s\n", error.c_str());
        return 1;
    }
    app->start();
    return app->run();
}
