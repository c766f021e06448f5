/*
 * Builds display objects, loads their textures through one shared renderer and attaches them to a
 * parent if one is given. Two root groups are drawn in turn, the overlay after the stage so that
 * it lies on top. Sprites are also tracked by weak pointers, so updateSprites can advance them
 * without keeping them alive.
 */
#include "engine/display/display.h"

#include <algorithm>

namespace engine {

Display::Display(Renderer& renderer) : renderer_(renderer), stage_(std::make_shared<Group>()), overlay_(std::make_shared<Group>()) {}

namespace {
template <class T>
std::shared_ptr<T> place(Group* parent, std::shared_ptr<T> obj) {
    if (parent) parent->insert(obj);
    return obj;
}
} // namespace

GroupPtr Display::newGroup(Group* parent) { return place(parent, std::make_shared<Group>()); }

ImagePtr Display::newImage(Group* parent, const std::string& path) {
    auto tex = renderer_.loadTexture(path);
    // Without a texture the image is 0 by 0, whereas newImageRect keeps the size it was given.
    double w = tex ? tex->width() : 0, h = tex ? tex->height() : 0;
    return place(parent, std::make_shared<Image>(tex, path, w, h));
}

ImagePtr Display::newImageRect(Group* parent, const std::string& path, double w, double h) {
    return place(parent, std::make_shared<Image>(renderer_.loadTexture(path), path, w, h));
}

RectPtr Display::newRect(Group* parent, double x, double y, double w, double h) {
    auto r = std::make_shared<Rect>(w, h);
    r->x = x;
    r->y = y;
    return place(parent, r);
}

CirclePtr Display::newCircle(Group* parent, double x, double y, double radius) {
    auto c = std::make_shared<Circle>(radius);
    c->x = x;
    c->y = y;
    return place(parent, c);
}

TextPtr Display::newText(Group* parent, const std::string& text, double x, double y, TextStyle style) {
    // The text keeps this pointer and renders later, so the renderer must outlive it.
    auto t = std::make_shared<Text>(&renderer_, text, style);
    t->x = x;
    t->y = y;
    return place(parent, t);
}

SpritePtr Display::newSprite(Group* parent, const std::string& sheetPath, int frameWidth, int frameHeight, int frameCount) {
    auto s = std::make_shared<Sprite>(renderer_.loadTexture(sheetPath), sheetPath, frameWidth, frameHeight, frameCount);
    sprites_.push_back(s);
    return place(parent, s);
}

void Display::updateSprites(double nowMs) {
    // An onEnded handler may call newSprite and grow sprites_, so the loop runs over a copy; a
    // sprite added that way gets its first update on the next call.
    auto live = sprites_;
    for (auto& w : live)
        if (auto s = w.lock()) s->update(nowMs);
    // Drops freed sprites and also removed ones that someone still holds.
    sprites_.erase(std::remove_if(sprites_.begin(), sprites_.end(), [](const std::weak_ptr<Sprite>& w) { return notExist(w); }),
                   sprites_.end());
}

void Display::render() {
    Affine id;
    stage_->draw(renderer_, id, 1.0);
    overlay_->draw(renderer_, id, 1.0);
}

} // namespace engine
