/*
 * Gives display objects their place in the tree: removal, stacking order among siblings and the
 * mapping from local to content coordinates. Matrices are worked out from the current fields on
 * each call, with no cache, so a moved object or ancestor shows at once. The parent link is a
 * plain pointer that Group sets and clears.
 */
#include "engine/display/display_object.h"

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/render/renderer.h"

namespace engine {

const char* phaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

bool notExist(const DisplayObject* obj) { return obj == nullptr || obj->isRemoved(); }

void DisplayObject::removeSelf() {
    if (removed_) return;
    // Set before onRemoved and detach, so that a nested removeSelf call returns at the check
    // above.
    removed_ = true;
    onTouch = nullptr;
    onRemoved();
    if (parent_) {
        // Keep ourselves alive until the parent has let go of its reference.
        auto keep = shared_from_this();
        parent_->detach(this);
    }
}

void DisplayObject::drawOverLocalRect(Renderer& renderer, const Texture& texture, const TexRect& src, const Affine& parentTransform,
                                      double parentAlpha) const {
    double l, t, w, h;
    localRect(l, t, w, h);
    Point q[4];
    quadOf(parentTransform * localTransform(), l, t, w, h, q);
    renderer.drawTexture(texture, src, q, parentAlpha * alpha);
}

void DisplayObject::toFront() { restack(true); }

void DisplayObject::toBack() { restack(false); }

void DisplayObject::restack(bool front) {
    if (!parent_) return;
    auto& kids = parent_->children_;
    int i = parent_->indexOf(this);
    if (i < 0) return;
    // This copy keeps the object alive while its slot is erased.
    auto self = kids[i];
    kids.erase(kids.begin() + i);
    kids.insert(front ? kids.end() : kids.begin(), self);
}

Affine DisplayObject::localTransform() const { return Affine::objectTransform(x, y, rotation, xScale, yScale); }

Affine DisplayObject::contentTransform() const {
    Affine t = localTransform();
    // Ancestors multiply on the left, so the object's own transform applies first and the root's
    // last.
    for (const Group* p = parent_; p; p = p->parent()) t = p->localTransform() * t;
    return t;
}

void DisplayObject::localRect(double& left, double& top, double& w, double& h) const {
    w = width();
    h = height();
    // With width 100 and anchorX 0.5, left is -50, which puts the anchor at local (0, 0).
    left = -anchorX * w;
    top = -anchorY * h;
}

Bounds DisplayObject::contentBounds() const {
    double l, t, w, h;
    localRect(l, t, w, h);
    Affine m = contentTransform();
    Point p0 = m.apply({l, t});
    // Starts from a real corner, since a default box would pull in (0, 0). All four corners are
    // needed because of rotation: a 100 by 20 object turned 90 degrees spans 20 by 100.
    Bounds b{p0.x, p0.y, p0.x, p0.y};
    b.include(m.apply({l + w, t}));
    b.include(m.apply({l + w, t + h}));
    b.include(m.apply({l, t + h}));
    return b;
}

bool DisplayObject::isShownInTree() const {
    if (removed_ || !isVisible) return false;
    for (const Group* p = parent_; p; p = p->parent())
        if (p->isRemoved() || !p->isVisible) return false;
    return true;
}

} // namespace engine
