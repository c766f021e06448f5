#pragma once
// Quest 1, the wiring puzzle under the bonnet of the barman's car: five loose wires and
// five terminals. A wire is connected by touching its end and lifting the finger on its
// own terminal, in one drag or as a touch and a later tap; a wrong terminal is a miss
// and clears the selection. When all five are connected the engine starts and, 2000 ms
// later, the quest is done: the car becomes the player's and the garage opens. The back
// button returns to the bar and keeps nothing of the puzzle.
#include <array>
#include <memory>

#include "core/button.h"
#include "core/scene.h"
#include "engine/audio/audio.h"
#include "engine/display/image.h"
#include "engine/time/clock.h"

namespace tarvik {

class Quest1 : public Scene {
public:
    using Scene::Scene;

    static constexpr int kWires = 5;
    /// From the fifth connection (the engine starts) to the end of the quest.
    static constexpr double kCompletionMs = 2000;

    engine::GroupPtr create() override;
    void unloadMe() override;

    /// The wire whose end was touched last, 0 for none.
    int selectedWire() const { return selected_; }
    /// Wire i (1 to 5) shows connected.
    bool isConnected(int wire) const;
    /// All five are connected and the engine runs; the quest ends shortly.
    bool isSolved() const { return solved_; }

private:
    struct Wire {
        engine::ImagePtr loose, connected, terminal;
    };

    void addWiresToTheFocus();
    void onWireEnd(int wire);
    void onTerminal(int wire);
    void complete();
    void back();

    std::array<Wire, kWires> wires_;
    engine::SoundPtr push_, miss_, engineStart_;
    ButtonPtr backButton_;
    int selected_ = 0;
    bool solved_ = false;
    bool leaving_ = false;
    engine::Clock::Id completion_ = 0;
};

} // namespace tarvik
