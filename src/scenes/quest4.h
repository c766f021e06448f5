#pragma once
// Quest 4, the gear puzzle in the gassed workshop: ten gears lie on the bench on the
// right and each belongs on its own axle on the left. A gear is set by touching its
// middle and lifting the finger on its axle, or by a later tap on the axle; a wrong axle
// is a miss and keeps the selection. The gas clock runs meanwhile (its allowance comes
// from the protective gear, see quest4_gas.h). When all ten are set they spin, and the
// repair is done: ten boards, and back to the bar.
#include <array>
#include <memory>

#include "core/button.h"
#include "core/scene.h"
#include "engine/audio/audio.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "scenes/quest4_gas.h"

namespace tarvik {

class Quest4 : public Scene {
public:
    using Scene::Scene;

    static constexpr int kGears = 10;

    engine::GroupPtr create() override;
    void unloadMe() override;

    /// The clock ran out (called by the countdown clock).
    void gasTimeOut();

    /// The gear touched last, 0 for none.
    int selectedGear() const { return selected_; }
    int placedCount() const { return placed_; }
    bool isPlaced(int gear) const;
    /// The allowance worked out on entry.
    GasAllowance allowance() const { return allowance_; }

private:
    struct Gear {
        engine::ImagePtr image;
        engine::CirclePtr target;
        bool placed = false;
    };

    void onGear(int gear);
    void onTarget(int gear);
    void spin();
    void complete();
    void back();
    /// Moves the clock's label off the bench of gears, onto the free top of the axle board.
    void keepClockOffTheBench();
    /// Leaves for the bar on the next frame.
    void leaveSoon();

    std::array<Gear, kGears> gears_;
    engine::SoundPtr push_, miss_;
    ButtonPtr backButton_;
    GasAllowance allowance_;
    int selected_ = 0;
    int placed_ = 0;
    bool leaving_ = false;
};

} // namespace tarvik
