#pragma once
// The engine: every platform service behind one object, and the frame loop. One frame:
// input, clock advance, timers, tweens, frame listeners, step hooks (physics), sprites,
// audio bookkeeping, then drawing when asked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/display.h"
#include "engine/input/event_bus.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/platform/platform.h"
#include "engine/system/random.h"
#include "engine/system/system_info.h"
#include "engine/time/clock.h"
#include "engine/time/tweens.h"
#include "engine/ui/alerts.h"

namespace engine {

struct EngineOptions {
    PlatformOptions platform;
    bool recordingAudio = false;  ///< use the recording backend instead of a device
};

class Engine : private InputSink {
public:
    /// nullptr (with a reason in `error`) when no window or surface could be made.
    /// When no audio device opens, the engine falls back to the recording backend and
    /// the game goes on silently.
    static std::unique_ptr<Engine> create(const EngineOptions& options, SystemInfo system, std::string& error);
    ~Engine() override;

    DispatchQueue dispatch;
    Clock clock{dispatch};
    Tweens tweens{clock, dispatch};
    EventBus events{dispatch};
    TouchDispatcher touch{dispatch};
    Random random;
    SystemInfo system;

    Display& display() { return *display_; }
    Audio& audio() { return *audio_; }
    Platform& platform() { return *platform_; }
    Alerts& alerts() { return *alerts_; }
    bool audioIsRecording() const { return audioRecording_; }

    using HookId = std::uint64_t;
    /// Runs every frame after the frame listeners (the physics step lives here).
    HookId addStepHook(std::function<void()> fn);
    void removeStepHook(HookId id);

    /// Runs one frame; draws and presents it when `draw` is true, first waiting for its
    /// slot (so a frame is shown as soon as it is drawn). Returns false once quitting was
    /// asked (window closed, application exit).
    bool runFrame(bool draw);
    /// Draws and presents the display as it stands, without running a frame: no input,
    /// no time passes (the loading screen shown while the first scene is built).
    void showNow();
    /// Draws the current state and writes it to a PNG file.
    bool saveScreenshot(const std::string& path);
    void requestQuit() { quit_ = true; }
    /// True when the last thing the player did was a key (or a gamepad button), false
    /// after a touch: screens show where the keys act only while keys are in use.
    bool lastInputWasKey() const { return lastInputKey_; }
    bool quitRequested() const { return quit_; }

    /// Inject input as the platform would (tests, replays).
    void injectTouch(TouchPhase phase, double x, double y, long id = 0) { onTouch(phase, x, y, id); }
    void injectKey(const KeyEvent& key) { onKey(key); }
    /// As when the window loses the focus: raises the app-wide event "focusLost".
    void injectFocusLost() { onFocusLost(); }
    /// Called with every input event the engine receives (recording a session).
    std::function<void(TouchPhase, double, double, long)> touchTap;
    std::function<void(const KeyEvent&)> keyTap;

private:
    Engine() = default;
    void onTouch(TouchPhase phase, double x, double y, long id) override;
    void onKey(const KeyEvent& key) override;
    void onQuit() override;
    void onFocusLost() override;
    void drawFrame();

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Alerts> alerts_;
    bool audioRecording_ = false;
    bool quit_ = false;
    bool lastInputKey_ = false;
    HookId nextHook_ = 1;
    std::vector<std::pair<HookId, std::function<void()>>> hooks_;
};

} // namespace engine
