#pragma once
// Runs a race of the headless game until it ends, the way a player who never touches
// the controls (or the autopilot) would, and says how it ended.
#include <functional>
#include <string>

#include "race/race_fixture.h"
#include "tracks/countdown.h"

namespace tarvik::test {

struct RaceEnd {
    bool ended = false;
    bool won = false;
    std::string cause;   ///< "gas", "emission", "fell", ... as the result line says it
    double seconds = 0;  ///< race time when it ended
};

/// Frames until the race has ended (or `maxSeconds` of race time), calling `each`
/// after every frame while the race scene is shown.
inline RaceEnd runRace(Harness& h, double maxSeconds, const std::function<void(RaceScene&)>& each = {}) {
    RaceEnd end;
    for (int f = 0; f < static_cast<int>(maxSeconds * 60) + 120; ++f) {
        h.runFrames(1);
        RaceScene* scene = raceScene(h);
        if (!scene) break;
        if (each) each(*scene);
        if (scene->ended()) {
            end.ended = true;
            end.won = scene->ending() == RaceScene::Ending::Won;
            end.cause = scene->lossCause();
            end.seconds = scene->raceSeconds();
            break;
        }
    }
    return end;
}

/// "5:1,6:3" for --items.
inline std::string itemsArg(int mask, int filters, int special) {
    return "5:" + std::to_string(mask) + ",6:" + std::to_string(filters) + ",10:" + std::to_string(special);
}

inline int itemCount(Harness& h, int id) { return h.settings().store.inventory.at(id).cnt; }

} // namespace tarvik::test
