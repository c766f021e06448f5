#pragma once
// A card over the race, drawn by the game in the colours of its alerts: a title, a few
// lines and up to three buttons. It slides down from above the screen on the engine's
// clock (so it moves while the race stands still), takes every touch while it shows,
// and answers Enter with its first button and Escape with the one it is given; other keys
// pass to the race beneath (P goes on, R retries). The pause overlay and the result card
// are both race cards.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/liveness.h"
#include "engine/display/group.h"
#include "engine/input/event_bus.h"
#include "engine/non_copyable.h"

namespace engine {
class Engine;
}

namespace tarvik {

struct RaceCardDef {
    std::string name;                  ///< the card group's name ("pause", "result")
    std::string title;
    std::vector<std::string> lines;    ///< under the title, one text each
    std::vector<std::string> buttons;  ///< left to right
    int escapeChoice = 0;              ///< 1-based button chosen by Escape; 0: the last
    std::function<void(int)> onChoice; ///< 1-based; the card has closed when it is called
};

class RaceCard : engine::NonCopyable {
public:
    /// Shows the card over `parent`, which covers the content (dWidth x dHeight).
    RaceCard(engine::Engine& engine, engine::Group& parent, double width, double height, RaceCardDef def);
    ~RaceCard();

    /// Closes the card as if button `index` (1-based) was pressed.
    void choose(int index);
    bool isShowing() const { return group_ != nullptr; }
    /// The texts shown (tests): title, lines, then the buttons.
    std::vector<std::string> texts() const;
    const engine::GroupPtr& view() const { return group_; }

private:
    void close();

    engine::Engine& engine_;
    RaceCardDef def_;
    engine::GroupPtr group_;
    engine::EventBus::Id keys_ = 0;
    /// Handlers test its tokens: it dies with the card.
    Liveness liveness_;
};

} // namespace tarvik
