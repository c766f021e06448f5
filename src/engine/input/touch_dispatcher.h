#pragma once
// Delivers touches to the display tree: from the topmost visible object down, children
// before their group, until a handler claims the touch. An object that has the focus of
// a touch (per-touch capture) gets every later phase of it wherever the finger goes.
// Without multi-touch only the first finger down is followed.
#include <map>
#include <memory>
#include <vector>

#include "engine/display/group.h"
#include "engine/time/dispatch_queue.h"

namespace engine {

class TouchDispatcher {
public:
    explicit TouchDispatcher(DispatchQueue& dispatch) : dispatch_(dispatch) {}

    /// Roots are searched last-added first (an alert's overlay above the stage).
    void addRoot(Group* root) { roots_.push_back(root); }
    void setMultitouch(bool on) { multitouch_ = on; }
    bool multitouch() const { return multitouch_; }

    /// Captures touch `id` for `obj`; nullptr releases it.
    void setFocus(DisplayObject* obj, long id);
    DisplayObject* focus(long id) const;

    /// A raw finger event in content coordinates.
    void inject(TouchPhase phase, double x, double y, long id);

private:
    bool deliver(DisplayObject& obj, const TouchEvent& ev);
    bool hitTest(DisplayObject& node, TouchEvent& ev);
    DispatchQueue& dispatch_;
    std::vector<Group*> roots_;
    std::map<long, std::weak_ptr<DisplayObject>> focus_;
    std::map<long, Point> starts_;
    bool multitouch_ = false;
    long activeSingle_ = -1;  // the finger followed while multi-touch is off
};

} // namespace engine
