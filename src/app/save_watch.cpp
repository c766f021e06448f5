/*
 * Polls the save store from a frame listener that lives as long as the object. A frame first
 * retries a write that is due, then collects a notice, then takes down a strip whose time is up.
 */
#include "app/save_watch.h"

namespace tarvik {

SaveWatch::SaveWatch(engine::Engine& engine, SaveStore& store) : engine_(engine), store_(store) {
    listener_ = engine_.clock.addFrameListener([this] { onFrame(); });
    lastTry_ = engine_.clock.now();
}

SaveWatch::~SaveWatch() {
    // The listener's closure holds `this`, so it must go before the object does.
    engine_.clock.removeFrameListener(listener_);
    if (strip_) strip_->removeSelf();
}

void SaveWatch::onFrame() {
    const double now = engine_.clock.now();
    if (store_.hasUnsavedChanges() && now - lastTry_ >= kRetryEveryMs) {
        // Stamped whatever comes of the retry, so a write that fails again also waits the full
        // 3000 ms.
        lastTry_ = now;
        store_.retryPendingWrite();
    }
    if (std::string notice = store_.takeNotice(); !notice.empty()) show(notice);
    if (strip_ && now >= stripUntil_) {
        strip_->removeSelf();
        strip_.reset();
    }
}

void SaveWatch::show(const std::string& text) {
    auto& display = engine_.display();
    const double w = display.contentWidth();
    strip_ = display.newGroup(&display.overlay());
    strip_->name = "saveNotice";
    auto back = display.newRect(strip_.get(), w / 2, 18, w, 36);
    back->setFillColor(0.1, 0.08, 0.05, 0.85);
    engine::TextStyle style;
    style.fontSize = 16;
    style.color = engine::Color::rgb255(240, 220, 170);
    display.newText(strip_.get(), text, w / 2, 18, style);
    stripUntil_ = engine_.clock.now() + kNoticeShownMs;
}

} // namespace tarvik
