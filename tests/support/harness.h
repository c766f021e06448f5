#pragma once
// Boots the whole game headless in a temporary documents folder, for tests: run frames
// on the virtual clock, touch the screen at content coordinates, press keys, find
// display objects by name, read what the audio played and save frames as PNG.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"

namespace tarvik::test {

struct HarnessOptions {
    std::string model;            ///< device model; empty: the desktop (the Android profile)
    int screenHeight = 0;
    std::string scene;            ///< first scene; empty: the main menu
    std::vector<std::string> extraArgs;  ///< more command-line options
    bool start = true;            ///< run start-up at once (else call start() yourself)
    std::uint32_t seed = 7;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    void start();
    GameApp& app() { return *app_; }
    AppContext& ctx() { return app_->context(); }
    engine::Engine& engine() { return app_->engine(); }
    Settings& settings() { return app_->settings(); }
    Director& director() { return app_->director(); }
    const std::filesystem::path& documentsDir() const { return docs_; }

    void runFrames(int n);
    /// Runs frames until `ms` of virtual time have passed.
    void runMs(double ms);
    /// A whole tap (began and ended) at a content point, one frame apart.
    void tap(double x, double y, long finger = 0);
    void touch(engine::TouchPhase phase, double x, double y, long finger = 0);
    void key(const std::string& name, bool down = true);
    /// The first object named `name` anywhere on the stage (overlay included), or null.
    engine::ObjectPtr find(const std::string& name);
    /// Every live object on the stage whose image path ends with `suffix`.
    std::vector<engine::ObjectPtr> findImages(const std::string& suffix);
    /// Where an object's centre is on screen.
    engine::Point centreOf(const engine::ObjectPtr& obj);
    /// Taps the centre of the object named `name`; false when there is none.
    bool tapObject(const std::string& name);
    /// Writes the current frame to a PNG file (under the build's test-output folder
    /// when the path is relative) and returns its path.
    std::filesystem::path screenshot(const std::string& file);

private:
    HarnessOptions options_;
    std::filesystem::path docs_;
    std::unique_ptr<GameApp> app_;
};

} // namespace tarvik::test
