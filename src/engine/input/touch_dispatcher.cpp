/*
 * Turns raw finger events into handler calls. The object with a finger's focus gets the event
 * directly; otherwise the roots are searched until a handler claims it. Focus is held weakly, so a
 * destroyed object loses it by itself.
 */
#include "engine/input/touch_dispatcher.h"

namespace engine {

void TouchDispatcher::setFocus(DisplayObject* obj, long id) {
    if (!obj) focus_.erase(id);
    else focus_[id] = obj->weak_from_this();
}

DisplayObject* TouchDispatcher::focus(long id) const {
    auto it = focus_.find(id);
    if (it == focus_.end()) return nullptr;
    auto p = it->second.lock();
    return notExist(p) ? nullptr : p.get();
}

bool TouchDispatcher::deliver(DisplayObject& obj, const TouchEvent& ev) {
    if (!obj.onTouch) return false;
    auto keep = obj.shared_from_this();
    auto handler = obj.onTouch;  // the handler may remove its own object
    TouchEvent e = ev;
    e.target = &obj;
    bool claimed = false;
    dispatch_.run([&] { claimed = handler(e); });
    return claimed;
}

bool TouchDispatcher::hitTest(DisplayObject& node, TouchEvent& ev) {
    if (!node.isVisible || node.isRemoved()) return false;
    auto keep = node.shared_from_this();
    if (auto* g = dynamic_cast<Group*>(&node)) {
        // A copy of the list, because a child's handler may add or remove children during the
        // walk.
        auto kids = g->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (hitTest(**it, ev)) return true;
    }
    // Asked again because a child's handler may have removed this node meanwhile.
    if (node.onTouch && !node.isRemoved() && node.contentBounds().contains(ev.x, ev.y)) return deliver(node, ev);
    return false;
}

void TouchDispatcher::inject(TouchPhase phase, double x, double y, long id) {
    if (!multitouch_) {
        if (phase == TouchPhase::Began) {
            // With finger 0 down, finger 1's Began stops here and its later phases fail the id
            // test below.
            if (activeSingle_ != -1 && activeSingle_ != id) return;
            activeSingle_ = id;
        } else if (id != activeSingle_) {
            return;
        }
    }
    if (phase == TouchPhase::Began) starts_[id] = {x, y};
    Point start = starts_.count(id) ? starts_[id] : Point{x, y};
    TouchEvent ev{phase, x, y, start.x, start.y, id, nullptr};

    // The focused object's answer is ignored: an unclaimed event does not go on to the tree.
    if (DisplayObject* f = focus(id)) {
        deliver(*f, ev);
    } else {
        focus_.erase(id);
        auto roots = roots_;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (hitTest(**it, ev)) break;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        focus_.erase(id);
        starts_.erase(id);
        if (id == activeSingle_) activeSingle_ = -1;
    }
}

} // namespace engine
