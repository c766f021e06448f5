/*
 * Keeps an ordered list of children and carries removal, bounds and drawing down to them.
 * Inserting and detaching change the list and the child's parent pointer together, so an object
 * sits in one group at a time. Transforms and alpha multiply on the way down, and a mask wraps the
 * drawing of the whole list.
 */
#include "engine/display/group.h"

#include <algorithm>

namespace engine {

void Group::insert(const ObjectPtr& child) { insert(children_.size(), child); }

void Group::insert(size_t index, const ObjectPtr& child) {
    if (!child || child.get() == this || child->isRemoved()) return;
    // `child` may refer to a slot in the former parent's list, which detach erases, so a copy
    // holds the object.
    ObjectPtr keep = child;
    if (child->parent_) child->parent_->detach(child.get());
    // Clamped after detach, which may have shortened this same list: with A, B, C, insert(3, A)
    // leaves two children, so A goes in at 2.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), keep);
    keep->parent_ = this;
}

void Group::detach(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    ObjectPtr keep = children_[i];
    children_.erase(children_.begin() + i);
    keep->parent_ = nullptr;
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

ObjectPtr Group::findByName(const std::string& wanted) const {
    for (const auto& c : children_) {
        if (c->name == wanted) return c;
        if (auto g = std::dynamic_pointer_cast<Group>(c))
            if (auto found = g->findByName(wanted)) return found;
    }
    return nullptr;
}

// The loop ends because each child's removeSelf detaches it from this list.
void Group::removeSelf() {
    if (isRemoved()) return;
    // Depth first, children from last to first, then the group itself.
    while (!children_.empty()) children_.back()->removeSelf();
    DisplayObject::removeSelf();
}

Bounds Group::contentBounds() const {
    Point origin = contentTransform().apply({0, 0});
    Bounds b{origin.x, origin.y, origin.x, origin.y};
    bool first = true;
    for (const auto& c : children_) {
        Bounds cb = c->contentBounds();
        // The first child's box replaces the origin, so children spanning 100 to 150 don't give a
        // box reaching back to 0. An empty group keeps a zero-size box at its origin.
        if (first) {
            b = cb;
            first = false;
        } else {
            b.include({cb.xMin, cb.yMin});
            b.include({cb.xMax, cb.yMax});
        }
    }
    return b;
}

void Group::draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    Affine m = parentTransform * localTransform();
    double a = parentAlpha * alpha;
    if (mask_) renderer.beginMaskLayer();
    // Copy: a child's draw never changes the tree, but be safe against it anyway.
    auto kids = children_;
    for (auto& c : kids)
        if (c->isVisible) c->draw(renderer, m, a);
    if (mask_) {
        // A mask 200 wide at maskScaleX 0.5 and maskX 40 covers -10 to 90 locally; `m` then makes
        // it move with the group.
        double w = mask_->width() * maskScaleX, h = mask_->height() * maskScaleY;
        double l = maskX - w / 2, t = maskY - h / 2;
        Point quad[4] = {m.apply({l, t}), m.apply({l + w, t}), m.apply({l + w, t + h}), m.apply({l, t + h})};
        renderer.endMaskLayer(*mask_, quad);
    }
}

} // namespace engine
