/*
 * Builds a button from images stacked in one group and handles its touches in a single closure.
 * Began shows the pressed look, calls _onPress and takes the focus for that touch. Later phases
 * count only while isFocus is set; Ended and Cancelled restore the normal look and give the focus
 * back. Callbacks may remove the button, so isRemoved is asked after them before the focus is
 * changed.
 */
#include "core/button.h"

#include "engine/engine.h"

namespace tarvik {

void Button::setDisabled(bool value) {
    // isDisabled has a value only on buttons made with a disabled image, so on others this does
    // nothing.
    if (!disabledImage || !isDisabled || *isDisabled == value) return;
    isDisabled = value;
    // Re-enabling is never done by the game; it then shows the normal look again.
    defaultImage->isVisible = !value;
    if (overImage) overImage->isVisible = false;
    disabledImage->isVisible = value;
}

namespace {
engine::ImagePtr addImage(engine::Display& d, Button& b, const std::string& path, const ButtonOptions& o) {
    // The width alone decides: a height given with width 0 is ignored.
    auto img = o.width > 0 ? d.newImageRect(&b, path, o.width, o.height) : d.newImage(&b, path);
    return img;
}
} // namespace

ButtonPtr newButton(engine::Engine& engine, const ButtonOptions& options) {
    auto& d = engine.display();
    auto b = std::make_shared<Button>();
    b->defaultImage = addImage(d, *b, options.defaultImage, options);
    if (!options.over.empty()) {
        b->overImage = addImage(d, *b, options.over, options);
        b->overImage->isVisible = false;
    }
    if (!options.disabled.empty()) {
        b->disabledImage = addImage(d, *b, options.disabled, options);
        b->disabledImage->isVisible = false;
        b->isDisabled = false;
    }
    b->_onPress = options.onPress;
    b->_onRelease = options.onRelease;

    // The button owns the closure below, so a shared pointer in it would keep the button alive for
    // ever.
    std::weak_ptr<Button> weak = b;
    b->onTouch = [weak, &engine](const engine::TouchEvent& e) {
        auto self = weak.lock();
        if (!self) return true;
        if (self->isDisabled.value_or(false)) return true;
        Button& btn = *self;
        auto normalLook = [&] {
            btn.defaultImage->isVisible = true;
            btn.defaultImage->scale(1);
            if (btn.overImage) btn.overImage->isVisible = false;
        };
        if (e.phase == engine::TouchPhase::Began) {
            if (btn.overImage) {
                btn.defaultImage->isVisible = false;
                btn.overImage->isVisible = true;
            } else {
                btn.defaultImage->scale(0.5);
            }
            if (btn._onPress) btn._onPress(e);
            if (btn.isRemoved()) return true;
            engine.touch.setFocus(&btn, e.id);
            btn.isFocus = true;
            return true;
        }
        if (!btn.isFocus) return true;
        const bool inside = btn.contentBounds().contains(e.x, e.y);
        if (e.phase == engine::TouchPhase::Moved) {
            if (btn.overImage) {
                btn.overImage->isVisible = inside;
                btn.defaultImage->isVisible = !inside;
                // Runs for each move outside the button, so one touch can bring several releases.
                // They carry the phase Moved, by which a handler can tell them from a click.
                if (!inside && btn._onRelease) btn._onRelease(e);
            }
            return true;
        }
        normalLook();
        // A cancelled touch (the window lost focus) lets go of what it held: a held pedal
        // must not stay pressed. Clicks still need a touch that ended inside.
        const bool click = e.phase == engine::TouchPhase::Ended && inside;
        if ((click || e.phase == engine::TouchPhase::Cancelled) && btn._onRelease) btn._onRelease(e);
        if (!btn.isRemoved()) {
            engine.touch.setFocus(nullptr, e.id);
            btn.isFocus = false;
        }
        return true;
    };
    return b;
}

} // namespace tarvik
