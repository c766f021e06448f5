#include "tracks/hazards/hazard_label.h"

#include "engine/display/display.h"

namespace tarvik {

LabelText labelText(const nlohmann::json& texts) {
    LabelText t;
    if (!texts.is_object()) return t;
    t.eng = texts.value("eng", std::string());
    t.rus = texts.value("rus", std::string());
    return t;
}

engine::TextPtr newHazardLabel(engine::Display& display, engine::Group& group, const std::string& text, double x,
                               double y, int size) {
    engine::TextStyle style;
    style.fontSize = size;
    style.color = {0, 1, 0, 1};  // pure green, like the countdown
    auto label = display.newText(&group, text, x, y, style);
    label->anchorX = 0;
    label->anchorY = 0;
    return label;
}

} // namespace tarvik
