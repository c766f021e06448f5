/*
 * Makes the hazards' green labels, places them clear of the bar button and shrinks their text to
 * the room left. A hazard takes a y from the placing functions, creates the label with it, then
 * passes each new text through setTopLeftLabel, which works out the room and leaves the sizing to
 * setHazardLabel. Screen limits are compared in content coordinates and converted back into the
 * group's units.
 */
#include "tracks/hazards/hazard_label.h"

#include <algorithm>

#include "core/app_context.h"
#include "core/corner_button.h"
#include "core/race_clock_box.h"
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
    // value() throws on anything but an object, so other JSON leaves both languages empty.
    if (!texts.is_object()) return t;
    t.eng = texts.value("eng", std::string());
    t.rus = texts.value("rus", std::string());
    return t;
}

void setHazardLabel(engine::Text& label, const std::string& text, double maxWidth) {
    // Callers may set the text every frame; an unchanged one keeps its size without being measured
    // again.
    if (text == label.text()) return;
    label.setText(text);
    // Back to full size before measuring, or a label once shrunk would never grow again.
    label.setFontSize(kLabelSize);
    // A width of 700 in a room of 500 gives 35 * 500 / 700 = 25.
    if (label.width() > maxWidth && label.width() > 0)
        label.setFontSize(std::max(8, static_cast<int>(kLabelSize * maxWidth / label.width())));
}

double topLeftLabelY(AppContext& app, const engine::Group& group) {
    return leftLabelYClearOfBarButton(app, group, 100 / app.settings.profile.hQ);
}

double leftLabelYClearOfBarButton(AppContext& app, const engine::Group& group, double usual) {
    const double buttonBottom = cornerButtonBottom(app.engine, app.settings, kToBarCaption);
    if (group.localToContent({0, usual}).y >= buttonBottom) return usual;
    return group.contentToLocal({0, buttonBottom}).y;
}

void setTopLeftLabel(AppContext& app, engine::Text& label, const std::string& text) {
    constexpr double kGap = 8;  // content units kept between the label and the clock
    const engine::Group* in = label.parent();
    const double top = in ? in->localToContent({label.x, label.y}).y : label.y;
    const double width = app.settings.profile.dWidth;
    const double right = top < kRaceClockBottom ? raceClockLeft(width) - kGap : width;
    const double room = (in ? in->contentToLocal({right, 0}).x : right) - label.x;
    setHazardLabel(label, text, room);
}

engine::TextPtr newHazardLabel(engine::Display& display, engine::Group& group, const std::string& text, double x, double y, int size) {
    engine::TextStyle style;
    style.fontSize = size;
    style.color = {0, 1, 0, 1};  // pure green, like the countdown
    auto label = display.newText(&group, text, x, y, style);
    // With the left edge as anchor, label.x is where setTopLeftLabel's room begins.
    label->anchorX = 0;
    label->anchorY = 0;
    return label;
}

engine::TextPtr newHazardLabel(AppContext& app, engine::Group& group, const std::string& text, double x, double y) {
    return newHazardLabel(app.engine.display(), group, text, x, y, kLabelSize);
}

} // namespace tarvik
