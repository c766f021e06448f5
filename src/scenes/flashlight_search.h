#pragma once
// A search in the dark with a flashlight, the machinery of the quest 2 and quest 3 scenes.
// Only a circle of the search layer is lit (a mask the player drags around); objects in the
// dark still take touches. Each visit scatters a few loot items and, while the scene's quest
// runs, the quest object. The light runs on batteries: the countdown clock measures one
// battery's light, and when it runs out the player may put in the next battery or leave.
// Every period of light that has begun costs one battery; the special flashlight gives ten
// minutes and a larger light and is never used up.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/button.h"
#include "core/loader.h"
#include "core/scene.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "store/records.h"

namespace tarvik {

/// A point of the 960 x 640 layout (x is divided by wQ, y by hQ) and, for a cover, the
/// direction it first slides: +1 right, -1 left.
struct SearchSpot {
    double x, y;
    int direction = 0;
};

/// The quest object hidden in a search: its picture and the item the player gets for it.
struct SearchObject {
    std::string picture;
    double width, height;  ///< its size on the 960-wide layout (both divided by wQ)
    Item item;
};

/// What makes one search scene differ from the other.
struct SearchDef {
    int quest;                              ///< the quest whose object lies here while it runs
    std::vector<std::string> backgrounds;   ///< bottom to top, stretched to the screen
    std::string foreground;                 ///< over everything in the search layer
    SearchObject object;
    std::span<const SearchSpot> objectSpots;
    std::span<const SearchSpot> lootSpots;
    /// Quest 3: every spot of `lootSpots` carries a cover ("<coverFolder><n>.png") and what
    /// lies at a spot can be taken only while its cover is slid aside.
    std::string coverFolder;
    /// Stored as soon as the quest object is placed (quest 2: the seekers learn the light died).
    std::optional<std::string> entryDialogIdx;
    /// Stored first when the quest object is found (quest 2: the barman calls the player).
    std::optional<std::string> foundDialogIdx;
    /// Entering while the quest runs with no light at all gives the player one battery, so the
    /// quest cannot be shut for a player who can afford neither batteries nor the mask.
    bool batteryGiftWhileQuestRuns = false;
};

class FlashlightSearch : public Scene {
public:
    FlashlightSearch(AppContext& app, const SearchDef& def);
    ~FlashlightSearch() override;

    engine::GroupPtr create() override;
    void unloadMe() override;

    /// The clock has run out: a battery is used, then the next one may go in.
    void lightTimeOut();

    // What tests and frames look at.
    struct Loot {
        engine::ImagePtr image;
        int kind;  ///< 1 to 4: tinned food, gold nut, gold chain, sausage (also their item ids)
        int spot;  ///< index into the loot spots
    };
    struct Cover {
        engine::ImagePtr image;
        int spot;       ///< index into the loot spots
        int direction;  ///< where the next touch slides it
        double homeX;   ///< where it stands while it covers its spot
        bool isAside() const;
    };
    const engine::GroupPtr& searchLayer() const { return searchLayer_; }
    const std::vector<Loot>& loot() const { return loot_; }
    const std::vector<Cover>& covers() const { return covers_; }
    /// The quest object, or null when it is not here (or already found).
    const engine::ImagePtr& questObject() const { return object_; }
    int questObjectSpot() const { return objectSpot_; }
    int allowanceMinutes() const { return allowance_; }
    double lightScale() const { return lightScale_; }
    /// Puts the light's centre at a screen point (what a drag does).
    void moveLight(double x, double y);

private:
    bool spotUncovered(int spot) const;
    void placeQuestObject();
    void placeLoot();
    void placeCovers();
    void buildFront();
    void addLightToTheFocus();
    void takeLoot(std::size_t index);
    void findQuestObject();
    void slideCover(std::size_t index);
    bool onDrag(const engine::TouchEvent& e);
    void showNoBattery();
    void askForNextBattery(int left);
    /// Uses one battery if any is left.
    void useBattery();
    int batteries() const;
    void leaveSoon();
    /// A callback that runs `fn` only while this scene still stands.
    template <class F>
    auto whileAlive(F fn) {
        return [alive = aliveToken(), fn = std::move(fn)](auto&&... args) {
            if (alive) fn(std::forward<decltype(args)>(args)...);
        };
    }

    const SearchDef& def_;
    engine::GroupPtr root_, searchLayer_, frontLayer_;
    LoadingOverlayPtr overlay_;
    ButtonPtr backButton_;
    std::vector<Loot> loot_;
    std::vector<Cover> covers_;
    engine::ImagePtr object_;
    int objectSpot_ = -1;
    int allowance_ = 1;
    double lightScale_ = 0.8;
    double dragDx_ = 0, dragDy_ = 0;
    bool leaving_ = false;
    bool alertOpen_ = false;
};

} // namespace tarvik
