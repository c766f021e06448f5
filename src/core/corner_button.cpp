#include "core/corner_button.h"

#include <algorithm>

#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {

void placeCornerButton(const Settings& s, engine::DisplayObject& button, engine::DisplayObject* plate) {
    const engine::Bounds b = button.contentBounds();
    double halfW = (b.xMax - b.xMin) / 2 / std::max(1e-9, button.xScale);
    double halfH = (b.yMax - b.yMin) / 2 / std::max(1e-9, button.yScale);
    if (plate) {
        halfW = std::max(halfW, plate->width() / 2);
        halfH = std::max(halfH, plate->height() / 2);
    }
    button.x = std::max(75 / s.profile.wQ, kCornerMargin + halfW);
    button.y = std::max(52.0, kCornerMargin + halfH);
    if (plate) {
        plate->anchorX = 0;
        plate->anchorY = 0;
        plate->x = button.x - plate->width() / 2;
        plate->y = button.y - plate->height() / 2;
    }
}

ButtonPtr newPlainButton(engine::Engine& engine, const std::string& name, std::function<void(const engine::TouchEvent&)> onRelease) {
    ButtonOptions o;
    o.defaultImage = "media/menu/total/button.png";
    o.over = "media/menu/total/button_over.png";
    o.onRelease = std::move(onRelease);
    auto button = newButton(engine, o);
    button->name = name;
    return button;
}

ButtonPtr addCornerButton(engine::Engine& engine, const Settings& s, engine::Group& parent, const std::string& caption,
                          const std::string& plateName, const std::string& buttonName,
                          std::function<void(const engine::TouchEvent&)> onRelease) {
    auto plate = engine.display().newImage(&parent, "media/menu/" + s.store.game.lng + "/" + caption + ".png");
    plate->name = plateName;
    auto button = newPlainButton(engine, buttonName, std::move(onRelease));
    placeCornerButton(s, *button, plate.get());
    parent.insert(button);
    return button;
}

} // namespace tarvik
