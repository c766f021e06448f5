#pragma once
// Keeps an eye on the save for the whole run: a save that could not be written is tried
// again every few seconds, and the store's one notice about it is shown to the player as a
// strip across the top of the screen for a few seconds, above every scene.
#include "engine/engine.h"
#include "store/save_store.h"
#include "engine/non_copyable.h"

namespace tarvik {

class SaveWatch : engine::NonCopyable {
public:
    static constexpr double kRetryEveryMs = 3000;
    static constexpr double kNoticeShownMs = 6000;

    SaveWatch(engine::Engine& engine, SaveStore& store);
    ~SaveWatch();

private:
    void onFrame();
    void show(const std::string& text);

    engine::Engine& engine_;
    SaveStore& store_;
    engine::Clock::Id listener_ = 0;
    double lastTry_ = 0;
    engine::GroupPtr strip_;
    double stripUntil_ = 0;
};

} // namespace tarvik
