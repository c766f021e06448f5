#include "engine/engine.h"

#include <cstdio>

namespace engine {

std::unique_ptr<Engine> Engine::create(const EngineOptions& options, SystemInfo system, std::string& error) {
    std::unique_ptr<Engine> e(new Engine());
    e->system = std::move(system);
    e->platform_ = makeSdlPlatform(options.platform, error);
    if (!e->platform_) return nullptr;
    e->display_ = std::make_unique<Display>(e->platform_->renderer());
    e->alerts_ = std::make_unique<Alerts>(*e->display_);
    e->touch.addRoot(&e->display_->stage());
    e->touch.addRoot(&e->display_->overlay());
    if (!options.recordingAudio) {
        e->audio_ = makeSdlAudio(options.platform.resourceDir);
        if (!e->audio_) std::fprintf(stderr, "tarvik: no audio device opened; playing silently\n");
    }
    if (!e->audio_) {
        e->audio_ = makeRecordingAudio(options.platform.resourceDir);
        e->audioRecording_ = true;
    }
    return e;
}

Engine::~Engine() {
    // Scenes and timers may still hold objects; drop callbacks before the services go.
    if (display_) {
        display_->overlay().removeSelf();
        display_->stage().removeSelf();
    }
}

Engine::HookId Engine::addStepHook(std::function<void()> fn) {
    HookId id = nextHook_++;
    hooks_.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removeStepHook(HookId id) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it)
        if (it->first == id) {
            hooks_.erase(it);
            return;
        }
}

bool Engine::runFrame(bool draw) {
    if (draw) platform_->pace();
    platform_->pollEvents(*this);
    clock.advance();
    clock.fireTimers();
    tweens.update();
    clock.fireFrameListeners();
    auto hooks = hooks_;
    for (auto& h : hooks) dispatch.run(h.second);
    display_->updateSprites(clock.now());
    audio_->update();
    if (draw) {
        drawFrame();
        platform_->present();
    }
    return !quit_;
}

void Engine::showNow() {
    drawFrame();
    platform_->present();
}

void Engine::drawFrame() {
    platform_->beginFrame();
    display_->render();
}

bool Engine::saveScreenshot(const std::string& path) {
    drawFrame();
    return platform_->saveScreenshot(path);
}

void Engine::onTouch(TouchPhase phase, double x, double y, long id) {
    if (touchTap) touchTap(phase, x, y, id);
    if (phase == TouchPhase::Began) lastInputKey_ = false;
    touch.inject(phase, x, y, id);
}

void Engine::onKey(const KeyEvent& key) {
    if (keyTap) keyTap(key);
    if (alerts_->isShowing()) {
        // A modal alert takes every key: the arrows move between its buttons, Enter chooses
        // the one in focus (the first at the start), back chooses the last.
        if (key.down) alerts_->onKey(key.keyName);
    } else {
        events.dispatchKey(key);
    }
    // Set after the key is handled, so a handler can tell whether keys were already in use.
    if (key.down) lastInputKey_ = true;
}

void Engine::onFocusLost() {
    dispatch.run([this] { events.dispatchEvent("focusLost"); });
}

void Engine::onQuit() {
    quit_ = true;
    dispatch.run([this] { events.dispatchEvent("applicationExit"); });
}

} // namespace engine
