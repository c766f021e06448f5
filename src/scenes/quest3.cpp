// Quest 3's scene "quest3": the bar's dark basement, behind the door on the trader's panel.
// Everything in it lies under one of 18 pieces of junk that slide aside when touched; while
// quest 3 runs a gas mask is among them.
#include <array>
#include <memory>

#include "scenes/flashlight_search.h"

namespace tarvik {
namespace {

/// The covers' spots and the way each first slides; the gas mask and the loot lie at them too.
constexpr std::array<SearchSpot, 18> kCoverSpots = {{
    {445, 515, +1},
    {80, 625, +1},
    {900, 195, -1},
    {300, 100, -1},
    {60, 325, +1},
    {275, 90, -1},
    {735, 415, +1},
    {415, 635, +1},
    {895, 70, -1},
    {395, 195, +1},
    {400, 80, +1},
    {245, 540, -1},
    {560, 395, -1},
    {915, 615, -1},
    {170, 190, -1},
    {40, 85, +1},
    {740, 625, +1},
    {750, 290, +1},
}};

const SearchDef kBasement{
    .quest = 3,
    .backgrounds = {"media/play/quests/3/bg.jpg", "media/play/quests/3/fg1.png"},
    .foreground = "media/play/quests/3/fg2.png",
    .object = {"media/play/quests/3/gas-mask.png", 82, 50, Item::GasMask},
    .objectSpots = kCoverSpots,
    .lootSpots = kCoverSpots,
    .coverFolder = "media/play/quests/3/",
    .entryDialogIdx = std::nullopt,
    .foundDialogIdx = std::nullopt,
    .batteryGiftWhileQuestRuns = true,
};

} // namespace

std::unique_ptr<Scene> newQuest3Scene(AppContext& app) { return std::make_unique<FlashlightSearch>(app, kBasement); }

} // namespace tarvik
