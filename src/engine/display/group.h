#pragma once
// A container with ordered children: the first child is drawn first (bottom), the last
// on top. A group may carry an image mask that limits where its content shows.
#include <vector>

#include "engine/display/display_object.h"
#include "engine/render/renderer.h"

namespace engine {

class Group : public DisplayObject {
public:
    Group() {
        anchorX = 0;
        anchorY = 0;
    }

    /// Appends `child` on top (moving it from any former parent).
    void insert(const ObjectPtr& child);
    /// Inserts at a 0-based position (clamped).
    void insert(size_t index, const ObjectPtr& child);
    /// Detaches `child` without killing it (it may be inserted elsewhere).
    void detach(DisplayObject* child);

    size_t numChildren() const { return children_.size(); }
    const ObjectPtr& child(size_t i) const { return children_[i]; }
    const std::vector<ObjectPtr>& children() const { return children_; }
    int indexOf(const DisplayObject* child) const;
    /// Depth-first search by name through the subtree (tests and tools).
    ObjectPtr findByName(const std::string& name) const;

    void removeSelf() override;
    Bounds contentBounds() const override;
    void draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) override;

    /// The mask: an image whose light parts let the group's content show, centred at
    /// (maskX, maskY) in the group's local coordinates and scaled by maskScaleX/Y.
    void setMask(TexturePtr mask) { mask_ = std::move(mask); }
    const TexturePtr& mask() const { return mask_; }
    double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1;

private:
    friend class DisplayObject;
    std::vector<ObjectPtr> children_;
    TexturePtr mask_;
};

using GroupPtr = std::shared_ptr<Group>;

} // namespace engine
