#include "tracks/hazards/hazard_label.h"

#include <algorithm>

#include "core/app_context.h"
#include "engine/engine.h"
#include "store/save_store.h"

namespace tarvik {

namespace {
constexpr int kLabelSize = 35;
} // namespace

std::string LabelText::with(const SaveStore& store, int number) const {
    return std::string(store.game.lng == "rus" ? rus : eng) + std::to_string(number);
}

void setHazardLabel(engine::Text& label, const std::string& text, double maxWidth) {
    if (text == label.text()) return;
    label.setText(text);
    label.setFontSize(kLabelSize);
    if (label.width() > maxWidth && label.width() > 0)
        label.setFontSize(std::max(8, static_cast<int>(kLabelSize * maxWidth / label.width())));
}

engine::TextPtr newHazardLabel(AppContext& app, engine::Group& group, const std::string& text, double x, double y) {
    engine::TextStyle style;
    style.fontSize = kLabelSize;
    style.color = {0, 1, 0, 1};
    auto label = app.engine.display().newText(&group, text, x, y, style);
    label->anchorX = 0;
    label->anchorY = 0;
    return label;
}

} // namespace tarvik
