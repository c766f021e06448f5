/*
 * Turns key events into focus moves and taps on controls, and draws a lit frame around the focused
 * one. Registration fills the topmost layer of a stack; both onKey and the per-frame updateFrame
 * ask current() for that layer's focused entry, and current() moves the focus on when its control
 * is out of reach. Entries hold their controls weakly and look them up again at each use. Whether
 * a key was the last input decides if the frame shows, and if an arrow moves the focus or merely
 * reveals it.
 */
#include "core/focus_ring.h"

#include <algorithm>
#include <cmath>

#include "core/button.h"
#include "engine/engine.h"

namespace tarvik {

namespace {

constexpr const char* kCorner = "media/menu/total/focus_corner.png";
constexpr const char* kEdge = "media/menu/total/focus_edge.png";
constexpr double kPiece = 24;     ///< corner size and edge thickness of the frame's pictures
constexpr double kMargin = 6;     ///< how far the frame stands off its control
constexpr double kPulseMs = 1400; ///< one breath of the frame's light

} // namespace

FocusKey focusKeyOf(const std::string& k) {
    if (k == "up" || k == "left" || k == "pad_up" || k == "pad_left") return FocusKey::Previous;
    if (k == "down" || k == "right" || k == "tab" || k == "pad_down" || k == "pad_right") return FocusKey::Next;
    if (k == "return" || k == "keypad enter" || k == "space" || k == "pad_a") return FocusKey::Press;
    if (k == "back" || k == "pad_b") return FocusKey::Back;
    return FocusKey::None;
}

int digitKeyOf(const std::string& k) {
    std::string d = k;
    // "keypad 7" loses its seven-character prefix and yields 7, while "keypad enter" leaves
    // "enter", which is too long and yields 0.
    if (d.starts_with("keypad ")) d = d.substr(7);
    if (d.size() == 1 && d[0] >= '1' && d[0] <= '9') return d[0] - '0';
    return 0;
}

FocusOptions focusOnMiddle(const engine::ObjectPtr& control, double fraction) {
    FocusOptions o;
    // The ring stores this callback, so a strong pointer here would keep the control alive.
    std::weak_ptr<engine::DisplayObject> weak = control;
    o.bounds = [weak, fraction] {
        auto c = weak.lock();
        if (!c) return engine::Bounds{};
        engine::Bounds b = c->contentBounds();
        // For a control from 100 to 300 and a fraction of 0.5, mid is 200 and half is 50, so the
        // result spans 150 to 250.
        const double mid = (b.yMin + b.yMax) / 2, half = b.height() * fraction / 2;
        b.yMin = mid - half;
        b.yMax = mid + half;
        return b;
    };
    return o;
}

FocusRing::FocusRing(engine::Engine& engine) : engine_(engine) {
    keyListener_ = engine_.events.addKeyListener([this](const engine::KeyEvent& k) { return onKey(k); });
    frameListener_ = engine_.clock.addFrameListener([this] { updateFrame(); });
}

FocusRing::~FocusRing() {
    // Both listeners captured a raw `this`, so they must be gone before the ring is.
    engine_.events.removeKeyListener(keyListener_);
    engine_.clock.removeFrameListener(frameListener_);
    if (frame_) frame_->removeSelf();
}

// ---- registering ---------------------------------------------------------------------------

FocusRing::Layer& FocusRing::top() {
    // The base layer is made on demand, also after clear(). Ids keep counting up, so an id from
    // before a clear never matches a newer layer.
    if (layers_.empty()) layers_.push_back({nextLayer_++});
    return layers_.back();
}

void FocusRing::add(const engine::ObjectPtr& control, FocusOptions options) {
    if (!control) return;
    top().entries.push_back({control, std::move(options)});
}

void FocusRing::setBack(std::function<void()> back) { top().back = std::move(back); }

void FocusRing::addBack(const engine::ObjectPtr& button) {
    if (!button) return;
    add(button);
    std::weak_ptr<engine::DisplayObject> weak = button;
    setBack([this, weak] {
        if (auto b = weak.lock(); b && !b->isRemoved()) tapControl(engine_, b);
    });
}

void FocusRing::setKeys(std::function<bool(const engine::KeyEvent&)> keys) { top().keys = std::move(keys); }

void FocusRing::setPressWhileHidden(bool on) { top().pressWhileHidden = on; }

FocusRing::LayerId FocusRing::openLayer() {
    top();  // a layer opened on an empty ring still sits above the screen's own
    layers_.push_back({nextLayer_++});
    return layers_.back().id;
}

void FocusRing::closeLayer(LayerId id) {
    auto it = std::find_if(layers_.begin(), layers_.end(), [id](const Layer& l) { return l.id == id; });
    // With layers 1, 2 and 3 open, closing 2 drops 3 as well; a later close of 3 finds nothing.
    if (it != layers_.end()) layers_.erase(it, layers_.end());
}

void FocusRing::clear() { layers_.clear(); }

// ---- the focus ----------------------------------------------------------------------------

bool FocusRing::reachable(const Entry& e) {
    auto c = e.control.lock();
    if (!c || c->isRemoved() || !c->isShownInTree()) return false;
    // An unset isDisabled counts as enabled, and controls that are no Button skip this test.
    if (auto* b = dynamic_cast<Button*>(c.get()); b && b->isDisabled.value_or(false)) return false;
    auto& d = engine_.display();
    const engine::Bounds r = e.options.bounds ? e.options.bounds() : c->contentBounds();
    // Wholly off the screen (a panel of the bar not in view) counts as out of reach.
    return r.xMax > 0 && r.yMax > 0 && r.xMin < d.contentWidth() && r.yMin < d.contentHeight();
}

// The result points into the layer's vector, so it must not be kept across anything that adds
// entries or closes layers.
FocusRing::Entry* FocusRing::current() {
    if (layers_.empty()) return nullptr;
    Layer& l = layers_.back();
    const int n = static_cast<int>(l.entries.size());
    if (n == 0) return nullptr;
    if (l.current >= 0 && l.current < n && reachable(l.entries[static_cast<std::size_t>(l.current)]))
        return &l.entries[static_cast<std::size_t>(l.current)];
    // The focused control went out of reach: the next one that can be reached takes over.
    const int from = std::max(0, l.current);
    // With four entries and the focus on 2, the order tried is 2, 3, 0, 1; a current of -1 starts
    // at 0.
    for (int i = 0; i < n; ++i) {
        const int k = (from + i) % n;
        if (reachable(l.entries[static_cast<std::size_t>(k)])) {
            l.current = k;
            return &l.entries[static_cast<std::size_t>(k)];
        }
    }
    // The index stays as it was, so the search resumes from the same place once something can be
    // reached again.
    return nullptr;
}

void FocusRing::step(int direction) {
    // This call also leaves l.current as a valid index for the arithmetic below.
    if (!current()) return;
    Layer& l = layers_.back();
    const int n = static_cast<int>(l.entries.size());
    for (int i = 1; i <= n; ++i) {
        // Adding n keeps the remainder from going negative: from 0 of 4 going back, -1 becomes 3.
        // The last round returns to the starting entry, so a lone control keeps the focus.
        const int k = ((l.current + direction * i) % n + n) % n;
        if (reachable(l.entries[static_cast<std::size_t>(k)])) {
            l.current = k;
            return;
        }
    }
}

// Reachability is not checked here, since current() corrects it at the next use. An unknown
// control changes nothing, and of duplicate entries the last one wins.
void FocusRing::focusOn(const engine::DisplayObject* control) {
    if (layers_.empty()) return;
    Layer& l = layers_.back();
    for (std::size_t i = 0; i < l.entries.size(); ++i)
        if (l.entries[i].control.lock().get() == control) l.current = static_cast<int>(i);
}

void FocusRing::focusFirst() {
    if (layers_.empty()) return;
    // With -1 the scan in current() begins at the first entry instead of the one focused before.
    layers_.back().current = -1;
    current();
}

engine::ObjectPtr FocusRing::focused() {
    Entry* e = current();
    return e ? e->control.lock() : nullptr;
}

bool FocusRing::keyWasLastInput() const { return engine_.lastInputWasKey(); }

bool FocusRing::frameShown() const { return frame_ && frame_->isVisible && !frame_->isRemoved(); }

void FocusRing::tapControl(engine::Engine& engine, const engine::ObjectPtr& control) {
    if (!control || control->isRemoved() || !control->onTouch) return;
    const engine::Bounds b = control->contentBounds();
    const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    engine::TouchEvent e{engine::TouchPhase::Began, x, y, x, y, kKeyFinger, control.get()};
    // Holds the control until both phases are done, even if its handler drops every other
    // reference.
    auto keep = control;
    engine.dispatch.run([&] {
        // Calls a copy, because the handler may replace or clear onTouch while it is still
        // running.
        auto handler = keep->onTouch;
        handler(e);
        // The began phase may have removed the control or its handler; then no ended phase
        // follows.
        if (keep->isRemoved() || !keep->onTouch) return;
        e.phase = engine::TouchPhase::Ended;
        handler = keep->onTouch;
        handler(e);
    });
}

void FocusRing::press(Entry& e) {
    if (e.options.press) {
        // Copied because the action may close the layer that owns `e`.
        auto fn = e.options.press;
        engine_.dispatch.run(fn);
        return;
    }
    tapControl(engine_, e.control.lock());
}

bool FocusRing::onKey(const engine::KeyEvent& key) {
    if (layers_.empty()) return false;
    // Read before the hooks run. The first key after a touch only reveals the frame if the engine
    // still reports the touch as the last input at this point.
    const bool wasShown = keyWasLastInput();
    {
        auto keys = layers_.back().keys;  // the hook may close its own layer
        if (keys && keys(key)) return true;
    }
    // Key ups go no further than the layer's hook. The second test is needed because that hook may
    // have emptied the ring.
    if (!key.down || layers_.empty()) return false;
    const FocusKey kind = focusKeyOf(key.keyName);
    // Fetched after the hook, so it belongs to whichever layer is on top now.
    Entry* e = current();
    if (e && e->options.keys) {
        auto keys = e->options.keys;
        if (keys(key.keyName)) return true;
    }
    switch (kind) {
    case FocusKey::Previous:
    case FocusKey::Next:
        // The first key only shows where the focus is.
        if (wasShown) step(kind == FocusKey::Next ? 1 : -1);
        // The key is claimed whenever something has the focus, even if the focus did not move.
        return e != nullptr;
    case FocusKey::Press:
        if (!e) return false;
        if (wasShown || layers_.back().pressWhileHidden) press(*e);
        return true;
    case FocusKey::Back: {
        // Needs no focused control, so it works in a layer without entries. The copy survives an
        // action that closes the layer.
        auto back = layers_.back().back;
        if (!back) return false;
        engine_.dispatch.run(back);
        return true;
    }
    case FocusKey::None: return false;
    }
    return false;
}

// ---- the frame -----------------------------------------------------------------------------

void FocusRing::buildFrame() {
    auto& d = engine_.display();
    frame_ = d.newGroup(&d.overlay());
    frame_->name = "focus_frame";
    for (int i = 0; i < 4; ++i) {
        corners_.push_back(d.newImage(frame_.get(), kCorner));
        // Turns of 0, 90, 180 and 270 degrees let one picture serve four places; updateFrame
        // relies on this clockwise order.
        corners_.back()->rotation = 90.0 * i;
        edges_.push_back(d.newImageRect(frame_.get(), kEdge, kPiece, kPiece));
        edges_.back()->rotation = 90.0 * i;
    }
}

void FocusRing::updateFrame() {
    // An alert is modal: while it shows, its chosen button is where the keys act.
    engine::ObjectPtr target;
    engine::Bounds r;
    if (engine_.alerts().isShowing()) {
        target = engine_.alerts().focusedButton();
        if (target) r = target->contentBounds();
    } else if (Entry* e = current()) {
        target = e->control.lock();
        if (target) r = e->options.bounds ? e->options.bounds() : target->contentBounds();
    }
    const bool show = target && keyWasLastInput();
    if (!show) {
        if (frame_) frame_->isVisible = false;
        return;
    }
    if (!frame_ || frame_->isRemoved()) {
        // buildFrame appends, so without clearing, indices 0 to 3 would still name the old
        // pictures.
        corners_.clear();
        edges_.clear();
        buildFrame();
    }
    frame_->isVisible = true;
    frame_->toFront();  // above an alert opened after it

    // The frame stands a little off the control and never leaves the screen.
    auto& d = engine_.display();
    const double W = d.contentWidth(), H = d.contentHeight();
    // The upper limit leaves room for two corners, 48 units. A control starting at 3 gives -3,
    // which is raised to 0.
    const double x0 = std::clamp(r.xMin - kMargin, 0.0, std::max(0.0, W - 2 * kPiece));
    const double y0 = std::clamp(r.yMin - kMargin, 0.0, std::max(0.0, H - 2 * kPiece));
    // At least 48 units wide, so that the corners never overlap: a control from 100 to 120 has x0
    // at 94, and its right side moves from 126 out to 142.
    const double x1 = std::clamp(r.xMax + kMargin, x0 + 2 * kPiece, W);
    const double y1 = std::clamp(r.yMax + kMargin, y0 + 2 * kPiece, H);
    const double h = kPiece / 2;
    // Corners clockwise from the top left, each turned a quarter further.
    const engine::Point cornerAt[4] = {{x0 + h, y0 + h}, {x1 - h, y0 + h}, {x1 - h, y1 - h}, {x0 + h, y1 - h}};
    for (int i = 0; i < 4; ++i) {
        corners_[static_cast<std::size_t>(i)]->x = cornerAt[i].x;
        corners_[static_cast<std::size_t>(i)]->y = cornerAt[i].y;
    }
    // Edges: top, right, bottom, left; each picture's outer side faces away from the control.
    const double w = x1 - x0 - 2 * kPiece, hh = y1 - y0 - 2 * kPiece;
    const engine::Point edgeAt[4] = {{(x0 + x1) / 2, y0 + h}, {x1 - h, (y0 + y1) / 2}, {(x0 + x1) / 2, y1 - h}, {x0 + h, (y0 + y1) / 2}};
    // The side edges are turned a quarter, so their on-screen height is set as the picture's
    // width.
    const double length[4] = {w, hh, w, hh};
    for (int i = 0; i < 4; ++i) {
        auto& e = edges_[static_cast<std::size_t>(i)];
        e->x = edgeAt[i].x;
        e->y = edgeAt[i].y;
        // In the narrow case above w is 0, so the corners meet and the top and bottom edges are
        // hidden.
        e->isVisible = length[i] > 0.5;
        if (e->isVisible) e->setSize(length[i], kPiece);
    }
    // The light breathes slowly so that the eye finds it.
    const double t = engine_.clock.now() / kPulseMs * 2 * M_PI;
    // The alpha swings between 0.76 and 1: it peaks 350 ms into each 1400 ms cycle and is lowest
    // at 1050 ms.
    frame_->alpha = 0.88 + 0.12 * std::sin(t);
}

} // namespace tarvik
