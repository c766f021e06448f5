#pragma once
// Makes display objects and holds the stage. Image paths are relative to the resource
// folder (e.g. "media/menu/total/loadbg.jpg"). Every new object is inserted into the
// given parent (or left loose when the parent is nullptr) and positioned at (x, y).
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"

namespace engine {

class Display {
public:
    explicit Display(Renderer& renderer);

    Group& stage() { return *stage_; }
    const GroupPtr& stagePtr() const { return stage_; }
    /// Above the stage: the game's own modal alerts live here.
    Group& overlay() { return *overlay_; }
    Renderer& renderer() { return renderer_; }
    double contentWidth() const { return renderer_.contentWidth(); }
    double contentHeight() const { return renderer_.contentHeight(); }

    GroupPtr newGroup(Group* parent);
    /// Natural size.
    ImagePtr newImage(Group* parent, const std::string& path);
    /// Given size.
    ImagePtr newImageRect(Group* parent, const std::string& path, double w, double h);
    RectPtr newRect(Group* parent, double x, double y, double w, double h);
    CirclePtr newCircle(Group* parent, double x, double y, double radius);
    TextPtr newText(Group* parent, const std::string& text, double x, double y, TextStyle style);
    /// A sprite that advances on the virtual clock (see updateSprites).
    SpritePtr newSprite(Group* parent, const std::string& sheetPath, int frameWidth, int frameHeight, int frameCount);
    TexturePtr loadTexture(const std::string& path) { return renderer_.loadTexture(path); }

    /// Advances every live sprite to `nowMs`.
    void updateSprites(double nowMs);
    /// Draws stage and overlay.
    void render();

private:
    Renderer& renderer_;
    GroupPtr stage_, overlay_;
    std::vector<std::weak_ptr<Sprite>> sprites_;
};

} // namespace engine
