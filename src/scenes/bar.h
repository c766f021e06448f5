#pragma once
// The bar, hub of the game: a panorama of five panels in a ring with the barman, the
// seekers' table, the looters' table, the garage door, the trader and the basement door.
// Touching a regular opens the dialog board; doors, the PDA and the back button lead to
// other scenes; the bag shows the inventory and the coupons. The seekers' send-off fades
// the bar and starts race 1.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/button.h"
#include "core/focus_ring.h"
#include "core/loader.h"
#include "core/scene.h"
#include "engine/audio/audio.h"
#include "engine/display/group.h"

namespace tarvik {

class Bar : public Scene {
public:
    explicit Bar(AppContext& app);
    ~Bar() override;

    engine::GroupPtr create() override;
    void unloadMe() override;

    /// Touch handlers of the two doors.
    void bt_garage(const engine::TouchEvent& event);
    void bt_podval(const engine::TouchEvent& event);

    /// One step of the panorama (the garage panel is passed over while it leads nowhere).
    void turnLeft();
    void turnRight();
    /// The panel now in view, 1 to 5.
    int panelInView() const;

    void openBag();
    void closeBag();
    bool bagIsOpen() const { return bagOpen_; }

    /// The completion callback of the board: race 1 after the fade.
    void startRace();

    const std::string& chosenPersona() const { return persona_; }
    /// Which radio track plays, 1 or 2.
    int radioTrack() const { return radioTrack_; }

private:
    /// True when a touch on `control` must be ignored: a board exists, the control is
    /// hidden, the bag is open, or the bar is being left for the race.
    bool ignoreTouch(const engine::DisplayObject& control) const;
    void turn(int direction);
    void openPersona(const std::string& persona);
    void buildPanels();
    void buildControls();
    void buildBag();
    /// Keys: Left and Right turn the room, B or I open the bag, Enter talks to the person in
    /// front (the focus goes to the regular or door of the panel in view after every turn).
    void registerKeys(const engine::ObjectPtr& left, const engine::ObjectPtr& right, const engine::ObjectPtr& bag);
    void focusPanelInView();

    engine::GroupPtr root_, panelLayer_, controlLayer_, bagLayer_;
    std::array<engine::GroupPtr, 5> panels_;
    std::array<int, 5> slot_{0, 1, 2, 3, 4};  ///< panel i stands at x = slot * dWidth; slot 0 is in view
    std::vector<engine::ObjectPtr> bagCells_;
    std::array<std::vector<engine::ObjectPtr>, 5> hotspots_;  ///< the regulars and doors of each panel
    engine::ObjectPtr bagButton_;
    FocusLayer bagKeys_;  ///< while the bag is open only its back button acts
    engine::ObjectPtr pdaButton_;
    ButtonPtr backButton_;
    LoadingOverlayPtr overlay_;
    engine::SoundPtr radio_;
    int radioTrack_ = 1;
    std::string persona_ = "barmen";
    bool bagOpen_ = false;
    bool leaving_ = false;
};

} // namespace tarvik
