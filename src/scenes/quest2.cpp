// Quest 2's scene "quest2": the dark old checkpoint, searched with the flashlight after every
// won race 1. While quest 2 runs the lost seeker's PDA with the map lies somewhere in it.
#include <array>
#include <memory>

#include "scenes/flashlight_search.h"

namespace tarvik {
namespace {

/// Where the PDA may lie.
constexpr std::array<SearchSpot, 16> kPdaSpots = {{
    {130, 140},
    {110, 445},
    {110, 600},
    {390, 45},
    {350, 285},
    {405, 510},
    {360, 600},
    {560, 555},
    {670, 230},
    {670, 430},
    {785, 615},
    {760, 420},
    {920, 285},
    {860, 350},
    {910, 535},
    {720, 100},
}};

/// Where loot may lie.
constexpr std::array<SearchSpot, 10> kLootSpots = {{
    {150, 55},
    {150, 440},
    {315, 15},
    {390, 350},
    {365, 430},
    {355, 590},
    {665, 220},
    {750, 410},
    {785, 520},
    {700, 560},
}};

const SearchDef kCheckpoint{
    .quest = 2,
    .backgrounds = {"media/play/quests/2/dps.jpg"},
    .foreground = "media/play/quests/2/fg.png",
    .object = {"media/play/quests/2/pda.png", 77, 27, Item::Pda},
    .objectSpots = kPdaSpots,
    .lootSpots = kLootSpots,
    .coverFolder = {},
    .entryDialogIdx = "idx62",
    .foundDialogIdx = "idx7",
    .batteryGiftWhileQuestRuns = false,
};

} // namespace

std::unique_ptr<Scene> newQuest2Scene(AppContext& app) { return std::make_unique<FlashlightSearch>(app, kCheckpoint); }

} // namespace tarvik
