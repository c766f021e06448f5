#pragma once
// The base of the display tree. Objects are shared; a parent holds its children, and
// anything else (timers, tweens, scenes) should hold a weak_ptr or check notExist().
// removeSelf() takes the object out of its parent and marks it dead for good: its
// handlers are dropped so that a late callback finds nothing to run.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/geometry.h"
#include "engine/input/touch_event.h"

namespace engine {

class Group;
class Renderer;
class Texture;
struct TexRect;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject() = default;

    double x = 0, y = 0;            ///< position of the anchor point in the parent
    double xScale = 1, yScale = 1;
    double rotation = 0;            ///< degrees, clockwise on screen
    double alpha = 1;               ///< 0..1; fully transparent objects still take touches
    bool isVisible = true;          ///< hidden objects neither draw nor take touches
    double anchorX = 0.5, anchorY = 0.5;  ///< 0 left/top, 0.5 centre, 1 right/bottom
    std::string name;

    /// Touch handler; return true to claim the touch (it then goes no further down).
    std::function<bool(const TouchEvent&)> onTouch;

    Group* parent() const { return parent_; }
    bool isRemoved() const { return removed_; }
    /// Takes the object (and its subtree) out of the tree, last child first. Safe on an
    /// object that is already removed.
    virtual void removeSelf();

    void toFront();
    void toBack();
    void scale(double s) {
        xScale = s;
        yScale = s;
    }

    /// Natural (unscaled) size of the object's own content.
    virtual double width() const { return 0; }
    virtual double height() const { return 0; }

    /// Transform from this object's local space to content coordinates.
    Affine localTransform() const;
    Affine contentTransform() const;
    /// Axis-aligned bounds on screen in content coordinates, edges included.
    virtual Bounds contentBounds() const;
    /// Local point (relative to the anchor-adjusted origin) to content coordinates and back.
    Point localToContent(Point p) const { return contentTransform().apply(p); }
    Point contentToLocal(Point p) const { return contentTransform().inverse().apply(p); }

    /// True when this object and every ancestor are visible and it is in a live tree.
    bool isShownInTree() const;

    virtual void draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) = 0;

protected:
    /// Local rectangle of the object's own content, anchor applied.
    void localRect(double& left, double& top, double& w, double& h) const;
    /// Draws the part `src` of `texture` over the object's own rectangle.
    void drawOverLocalRect(Renderer& renderer, const Texture& texture, const TexRect& src, const Affine& parentTransform,
                           double parentAlpha) const;
    virtual void onRemoved() {}

private:
    friend class Group;
    /// Moves this object to the front (last drawn) or the back of its siblings.
    void restack(bool front);
    Group* parent_ = nullptr;
    bool removed_ = false;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

/// True if `obj` is nothing or no longer a live display object.
bool notExist(const DisplayObject* obj);
inline bool notExist(const std::shared_ptr<DisplayObject>& obj) { return notExist(obj.get()); }
template <class T>
bool notExist(const std::weak_ptr<T>& obj) {
    auto p = obj.lock();
    return notExist(p.get());
}
template <class T>
bool notExist(const std::shared_ptr<T>& obj) {
    return notExist(static_cast<const DisplayObject*>(obj.get()));
}

} // namespace engine
