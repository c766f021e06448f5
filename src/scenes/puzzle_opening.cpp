/*
 * Gathers the start that the wiring and gear puzzles share; each then fills the root group and
 * returns it from its create().
 */
#include "scenes/puzzle_opening.h"

#include "core/app_context.h"
#include "core/functions.h"
#include "engine/engine.h"

namespace tarvik {

PuzzleOpening openPuzzle(AppContext& app, const std::string& name) {
    auto& eng = app.engine;
    PuzzleOpening o;
    o.push = eng.audio().loadSound("media/sounds/quests/1/push.mp3");
    o.miss = eng.audio().loadSound("media/sounds/quests/1/miss.mp3");
    app.functions.playMusic(app.functions.gameMusic);
    // The caller has to stop this cover; both puzzles do so 500 ms after building.
    o.loader = app.loader.cover();
    o.root = eng.display().newGroup(nullptr);
    o.root->name = name;
    return o;
}

} // namespace tarvik
