/*
 * Places the corner button and its caption plate around one shared centre. cornerY holds the
 * vertical rule for both placeCornerButton, which measures live objects, and cornerButtonBottom,
 * which has only the textures, so a change to the rule reaches both.
 */
#include "core/corner_button.h"

#include <algorithm>

#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {

namespace {
constexpr const char* kButtonImage = "media/menu/total/button.png";

// With half heights of 40 and 30 the centre stays at 52, as 6 + 40 is less; a half height of 60
// moves it down to 66.
double cornerY(double buttonHalfH, double plateHalfH) { return std::max(52.0, kCornerMargin + std::max(buttonHalfH, plateHalfH)); }
} // namespace

void placeCornerButton(const Settings& s, engine::DisplayObject& button, engine::DisplayObject* plate) {
    const engine::Bounds b = button.contentBounds();
    // Dividing by the scale gives the unscaled size: 20 measured at scale 0.5 counts as 40. The
    // tiny minimum prevents a division by zero.
    double halfW = (b.xMax - b.xMin) / 2 / std::max(1e-9, button.xScale);
    const double halfH = (b.yMax - b.yMin) / 2 / std::max(1e-9, button.yScale);
    if (plate) halfW = std::max(halfW, plate->width() / 2);
    // For example, wQ 1.2 asks for x = 62.5, but a half width of 80 moves the centre to 86.
    button.x = std::max(75 / s.profile.wQ, kCornerMargin + halfW);
    button.y = cornerY(halfH, plate ? plate->height() / 2 : 0);
    if (plate) {
        plate->anchorX = 0;
        plate->anchorY = 0;
        plate->x = button.x - plate->width() / 2;
        plate->y = button.y - plate->height() / 2;
    }
}

double cornerButtonBottom(engine::Engine& engine, const Settings& s, const std::string& caption) {
    auto& d = engine.display();
    const auto button = d.loadTexture(kButtonImage);
    const auto plate = d.loadTexture("media/menu/" + s.store.game.lng + "/" + caption + ".png");
    // A picture that did not load counts as height 0, which leaves the minimum of 52 in force.
    const double buttonHalfH = button ? button->height() / 2.0 : 0;
    const double plateHalfH = plate ? plate->height() / 2.0 : 0;
    return cornerY(buttonHalfH, plateHalfH) + buttonHalfH;
}

ButtonPtr newPlainButton(engine::Engine& engine, const std::string& name, std::function<void(const engine::TouchEvent&)> onRelease) {
    ButtonOptions o;
    o.defaultImage = kButtonImage;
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
    // Measured while the button has no parent yet, so the parent's own position and scale do not
    // enter its bounds.
    placeCornerButton(s, *button, plate.get());
    parent.insert(button);
    return button;
}

} // namespace tarvik
