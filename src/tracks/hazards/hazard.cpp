/*
 * Records the first non-empty loss cause, so later calls raise no second "game_over".
 */
#include "tracks/hazards/hazard.h"

#include "core/app_context.h"
#include "engine/engine.h"

namespace tarvik {

void Hazard::lose(const std::string& cause) {
    if (!cause_.empty()) return;
    cause_ = cause;
    context_.app.engine.events.dispatchEvent("game_over");
}

} // namespace tarvik
