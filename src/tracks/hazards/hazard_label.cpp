#include "tracks/hazards/hazard_label.h"

#include <algorithm>

#include "core/app_context.h"
#include "core/corner_button.h"
#include "core/settings.h"
#include "engine/display/display.h"
#include "engine/engine.h"
#include "store/save_store.h"

namespace tarvik {

namespace {
constexpr int kLabelSize = 35;
} // namespace

std::string LabelText::with(const SaveStore& store, int number) const { return in(store.game.lng) + std::to_string(number); }

LabelText labelText(const nlohmann::json& texts) {
    LabelText t;
    if (!texts.is_object()) return t;
    t.eng = texts.value("eng", std::string());
    t.rus = texts.value("rus", std::string());
    return t;
}

void setHazardLabel(engine::Text& label, const std::string& text, double maxWidth) {
    if (text == label.text()) return;
    label.setText(text);
    label.setFontSize(kLabelSize);
    if (label.width() > maxWidth && label.width() > 0)
        label.setFontSize(std::max(8, static_cast<int>(kLabelSize * maxWidth / label.width())));
}

double topLeftLabelY(AppContext& app, const engine::Group& group) {
    const double usual = 100 / app.settings.profile.hQ;
    const double buttonBottom = cornerButtonBottom(app.engine, app.settings, kToBarCaption);
    if (group.localToContent({0, usual}).y >= buttonBottom) return usual;
    return group.contentToLocal({0, buttonBottom}).y;
}

engine::TextPtr newHazardLabel(engine::Display& display, engine::Group& group, const std::string& text, double x, double y, int size) {
    engine::TextStyle style;
    style.fontSize = size;
    style.color = {0, 1, 0, 1};  // pure green, like the countdown
    auto label = display.newText(&group, text, x, y, style);
    label->anchorX = 0;
    label->anchorY = 0;
    return label;
}

engine::TextPtr newHazardLabel(AppContext& app, engine::Group& group, const std::string& text, double x, double y) {
    return newHazardLabel(app.engine.display(), group, text, x, y, kLabelSize);
}

} // namespace tarvik
