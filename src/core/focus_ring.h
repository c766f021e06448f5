#pragma once
// Keyboard and gamepad on the screens. A screen adds its controls in screen order; one of
// them holds the focus, the arrows (the pad, the stick, Tab) walk the others, wrapping at
// the ends, and Enter, Space or the pad's A press it through the control's own touch
// handler, so a key runs exactly what a tap runs. Escape and the pad's B run the screen's
// back action. The focus shows as a lit frame once a key is used and hides at the next touch.
//
// Controls that are hidden, removed, disabled or wholly off the screen are passed over, so a
// screen may add everything once (the bar adds the regulars of all five panels; only those
// of the panel in view are reached).
//
// A modal part of a screen (the bar's bag, a dialog board) opens a layer: while it is open,
// only that layer's controls, back action and keys act. The director clears every layer
// when it switches scenes, so a screen registers anew on every visit.
//
// Joining from a scene takes one call per control:
//     app.focus.add(button);            // a control, pressed by Enter
//     app.focus.addBack(backButton);    // the back button, also pressed by Escape
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/input/touch_event.h"
#include "engine/non_copyable.h"

namespace engine {
class Engine;
}

namespace tarvik {

/// What a control does with keys besides being pressed.
struct FocusOptions {
    /// What Enter does; empty: the control's touch handler gets a tap at its centre.
    std::function<void()> press;
    /// Keys the control handles itself while it holds the focus (a slider's Left and Right).
    /// Gets the key's name on key down; true claims it.
    std::function<bool(const std::string& key)> keys;
    /// Where the frame goes; empty: the control's bounds on screen.
    std::function<engine::Bounds()> bounds;
};

/// Frames only the middle `fraction` of a control's height: the arrows along the screen's
/// sides are tall strips whose chevron is what the player sees.
FocusOptions focusOnMiddle(const engine::ObjectPtr& control, double fraction);

/// The kind of key, whatever device it came from.
enum class FocusKey { None, Previous, Next, Press, Back };
/// "up", "left", "pad_up", "pad_left" -> Previous; "down", "right", "tab", "pad_down",
/// "pad_right" -> Next; "return", "keypad enter", "space", "pad_a" -> Press; "back", "pad_b" -> Back.
FocusKey focusKeyOf(const std::string& keyName);
/// The number keys 1 to 9 (main row or keypad) as 1 to 9; 0 for every other key.
int digitKeyOf(const std::string& keyName);

class FocusRing : engine::NonCopyable {
public:
    using LayerId = std::uint64_t;
    /// The finger id that keyed taps use; no real touch has it.
    static constexpr long kKeyFinger = -2;

    explicit FocusRing(engine::Engine& engine);
    ~FocusRing();

    // ---- what a screen registers (into the top layer) --------------------------------------

    void add(const engine::ObjectPtr& control, FocusOptions options = {});
    /// What Escape and the pad's B do.
    void setBack(std::function<void()> back);
    /// Adds `button` and makes Escape press it: a screen's back button in one call.
    void addBack(const engine::ObjectPtr& button);
    /// Keys the layer handles before the ring walks or presses (the bar turns the room with
    /// Left and Right). Gets key downs and ups; true claims the key.
    void setKeys(std::function<bool(const engine::KeyEvent&)> keys);
    /// Enter presses the focused control even while the frame is hidden (in the bar Enter
    /// talks to the person in front at once). Elsewhere the first key only shows the frame,
    /// so that a blind Enter never starts a new game.
    void setPressWhileHidden(bool on);

    /// Opens a layer above the others and returns its id; what is registered next goes there.
    LayerId openLayer();
    /// Closes the layer and every layer above it; an id that is gone does nothing.
    void closeLayer(LayerId id);
    /// Every layer goes (the director, on each scene switch).
    void clear();
    bool empty() const { return layers_.empty(); }

    // ---- the focus ----------------------------------------------------------------------

    /// Moves the focus to `control` when the top layer has it.
    void focusOn(const engine::DisplayObject* control);
    /// Moves the focus to the first control that can be reached.
    void focusFirst();
    /// The control with the focus, or null (none registered, or none reachable).
    engine::ObjectPtr focused();
    /// True while the frame shows (a key was the last input and something has the focus).
    bool frameShown() const;
    const engine::GroupPtr& frame() const { return frame_; }

    /// Handles one key (installed as an app-wide key listener); true when claimed.
    bool onKey(const engine::KeyEvent& key);

    /// Taps `control` at its centre through its own touch handler: began, then ended.
    static void tapControl(engine::Engine& engine, const engine::ObjectPtr& control);

private:
    struct Entry {
        std::weak_ptr<engine::DisplayObject> control;
        FocusOptions options;
    };
    struct Layer {
        LayerId id = 0;
        std::vector<Entry> entries;
        int current = -1;
        std::function<void()> back;
        std::function<bool(const engine::KeyEvent&)> keys;
        bool pressWhileHidden = false;
    };

    Layer& top();
    bool reachable(const Entry& e);
    /// The focused entry of the top layer, moved onto a reachable one if it is not; null if none.
    Entry* current();
    void step(int direction);
    void press(Entry& e);
    void buildFrame();
    void updateFrame();
    bool keyWasLastInput() const;

    engine::Engine& engine_;
    std::vector<Layer> layers_;
    LayerId nextLayer_ = 1;
    engine::GroupPtr frame_;
    std::vector<engine::ImagePtr> corners_, edges_;
    std::uint64_t keyListener_ = 0, frameListener_ = 0;
};

/// Closes its layer when it goes (a modal part of a screen keeps one while it is open).
class FocusLayer {
public:
    FocusLayer() = default;
    explicit FocusLayer(FocusRing& ring) : ring_(&ring), id_(ring.openLayer()) {}
    FocusLayer(FocusLayer&& o) noexcept : ring_(o.ring_), id_(o.id_) { o.ring_ = nullptr; }
    FocusLayer& operator=(FocusLayer&& o) noexcept {
        if (this != &o) {
            close();
            ring_ = o.ring_;
            id_ = o.id_;
            o.ring_ = nullptr;
        }
        return *this;
    }
    ~FocusLayer() { close(); }
    void close() {
        if (ring_) ring_->closeLayer(id_);
        ring_ = nullptr;
    }
    bool isOpen() const { return ring_ != nullptr; }

private:
    FocusRing* ring_ = nullptr;
    FocusRing::LayerId id_ = 0;
};

} // namespace tarvik
