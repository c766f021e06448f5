/*
 * Turns the harness options into a command line, parses it as a launch would be parsed and boots
 * the game from the result. After that, frames advance only when a helper asks for them, so a test
 * decides what happens between two inputs. The lookups walk the live display tree afresh on each
 * call and keep no index. The documents folder is made before the game and outlives it.
 */
#include "support/harness.h"

#include <cstdlib>
#include <functional>
#include <random>
#include <stdexcept>

#include "engine/display/image.h"
#include "engine/display/sprite.h"

namespace tarvik::test {

namespace {
// create_directory returns false when the name is already taken, so the loop draws another number
// until the folder is new and belongs to this harness alone.
std::filesystem::path freshTempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("tarvik-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(p)) return p;
    }
}

// Visits a node before its children. When fn returns true the children of that node are skipped,
// but its siblings are still visited. A removed node hides its whole subtree.
void walk(const engine::ObjectPtr& node, const std::function<bool(const engine::ObjectPtr&)>& fn) {
    if (!node || node->isRemoved()) return;
    if (fn(node)) return;
    if (auto g = std::dynamic_pointer_cast<engine::Group>(node)) {
        // This is a copy of the list, so a callback may add or remove children during the loop.
        auto kids = g->children();
        for (auto& c : kids) walk(c, fn);
    }
}
} // namespace

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    // Headless SDL: tests never open a window or a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument 0 keeps a value that is already set, so the environment can still choose
    // another driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    docs_ = freshTempDir();
    std::vector<std::string> args = {"--headless", "--data-dir", docs_.string(), "--seed", std::to_string(options_.seed)};
    if (!options_.model.empty()) args.insert(args.end(), {"--model", options_.model});
    if (options_.screenHeight > 0) args.insert(args.end(), {"--screen-height", std::to_string(options_.screenHeight)});
    if (!options_.scene.empty()) args.insert(args.end(), {"--scene", options_.scene});
    args.insert(args.end(), options_.extraArgs.begin(), options_.extraArgs.end());
    // The lookup handed to the parser answers null for every name, so the options come from args
    // alone.
    ParseResult parsed = parseLaunchOptions(args, [](const char*) -> const char* { return nullptr; });
    if (!parsed.error.empty()) throw std::runtime_error("harness options: " + parsed.error);
    // Every address points at this machine; nothing reaches the outside.
    if (parsed.options.app.probeUrl == AppOptions{}.probeUrl) parsed.options.app.probeUrl = "http://127.0.0.1:9/";
    // Only the default is replaced: an address given through extraArgs stays.
    if (parsed.options.app.bannerServer == AppOptions{}.bannerServer) parsed.options.app.bannerServer = "http://127.0.0.1:9";
    parsed.options.app.browserCommand = "true";
    std::string error;
    app_ = GameApp::create(parsed.options, error);
    if (!app_) throw std::runtime_error("harness could not boot the game: " + error);
    app_->context().online.timeoutMs = 300;
    if (options_.start) start();
}

Harness::~Harness() {
    // The game goes first, while its folder still exists. The error_code form of remove_all then
    // reports a failure without throwing out of the destructor.
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(docs_, ec);
}

void Harness::start() {
    app_->start();
    runFrames(1);  // the first switch happens inside the first frame's dispatch or at once
}

void Harness::runFrames(int n) {
    for (int i = 0; i < n; ++i) app_->frame(false);
}

void Harness::runMs(double ms) {
    double until = engine().clock.now() + ms;
    while (engine().clock.now() + 1e-6 < until) app_->frame(false);
}

void Harness::touch(engine::TouchPhase phase, double x, double y, long finger) { engine().injectTouch(phase, x, y, finger); }

// The frame after each phase lets the game see the press before the release arrives.
void Harness::tap(double x, double y, long finger) {
    touch(engine::TouchPhase::Began, x, y, finger);
    runFrames(1);
    touch(engine::TouchPhase::Ended, x, y, finger);
    runFrames(1);
}

void Harness::key(const std::string& name, bool down) { engine().injectKey({name, down}); }

engine::ObjectPtr Harness::find(const std::string& name) {
    engine::ObjectPtr found;
    for (auto root : {engine().display().stagePtr()}) {
        walk(root, [&](const engine::ObjectPtr& o) {
            // Once something is found, this cuts off every remaining branch, so the first match in
            // walking order wins.
            if (found) return true;
            if (o->name == name) {
                found = o;
                return true;
            }
            return false;
        });
    }
    // The overlay is searched only when the stage has no match, so a stage object wins over an
    // overlay object of the same name.
    if (!found) {
        auto overlay = std::static_pointer_cast<engine::Group>(engine().display().overlay().shared_from_this());
        walk(overlay, [&](const engine::ObjectPtr& o) {
            if (found) return true;
            if (o->name == name) {
                found = o;
                return true;
            }
            return false;
        });
    }
    return found;
}

std::vector<engine::ObjectPtr> Harness::findImages(const std::string& suffix) {
    std::vector<engine::ObjectPtr> out;
    auto match = [&](const std::string& path) {
        // The length check comes first because the unsigned subtraction would wrap for a path
        // shorter than the suffix. An empty suffix matches every image.
        return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    walk(engine().display().stagePtr(), [&](const engine::ObjectPtr& o) {
        if (auto img = std::dynamic_pointer_cast<engine::Image>(o); img && match(img->path())) out.push_back(o);
        return false;
    });
    return out;
}

engine::Point Harness::centreOf(const engine::ObjectPtr& obj) {
    auto b = obj->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

bool Harness::tapObject(const std::string& name) {
    auto obj = find(name);
    if (!obj) return false;
    auto c = centreOf(obj);
    tap(c.x, c.y);
    return true;
}

std::filesystem::path Harness::screenshot(const std::string& file) {
    std::filesystem::path p = file;
    // Folders are created for relative names only; for an absolute path the folder must be there
    // already.
    if (p.is_relative()) {
        p = std::filesystem::path(TARVIK_TEST_BINARY_DIR) / "test-output" / p;
        std::filesystem::create_directories(p.parent_path());
    }
    if (!engine().saveScreenshot(p.string())) throw std::runtime_error("could not write " + p.string());
    return p;
}

} // namespace tarvik::test
