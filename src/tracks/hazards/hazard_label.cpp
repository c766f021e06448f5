#include "tracks/hazards/hazard_label.h"

#include "core/app_context.h"
#include "engine/engine.h"
#include "store/save_store.h"

namespace tarvik {

std::string LabelText::with(const SaveStore& store, int number) const {
    return std::string(store.game.lng == "rus" ? rus : eng) + std::to_string(number);
}

engine::TextPtr newHazardLabel(AppContext& app, engine::Group& group, const std::string& text, double x, double y) {
    engine::TextStyle style;
    style.fontSize = 35;
    style.color = {0, 1, 0, 1};
    auto label = app.engine.display().newText(&group, text, x, y, style);
    label->anchorX = 0;
    label->anchorY = 0;
    return label;
}

} // namespace tarvik
