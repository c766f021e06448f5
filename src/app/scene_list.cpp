// Every scene of the game. A new scene is one line in kScenes with its name from
// core/scene_names.h, and the name of its builder, defined in the scene's own file,
// among the builders declared here.
#include "app/scene_list.h"

namespace tarvik {

// Each scene's own file defines its builder.
using SceneBuilder = std::unique_ptr<Scene>(AppContext& app);
SceneBuilder newMainMenuScene, newIntroScene, newBarScene, newGarageScene, newMapScene, newOptionsScene, newAboutScene, newRaceScene,
    newQuest1Scene, newQuest2Scene, newQuest3Scene, newQuest4Scene;

namespace {
constexpr SceneEntry kScenes[] = {
    {scene::kMainMenu, newMainMenuScene}, {scene::kIntro, newIntroScene},   {scene::kBar, newBarScene},
    {scene::kGarage, newGarageScene},     {scene::kMap, newMapScene},       {scene::kOptions, newOptionsScene},
    {scene::kAbout, newAboutScene},       {scene::kPlay, newRaceScene},     {scene::kQuest1, newQuest1Scene},
    {scene::kQuest2, newQuest2Scene},     {scene::kQuest3, newQuest3Scene}, {scene::kQuest4, newQuest4Scene},
};
} // namespace

std::span<const SceneEntry> sceneList() { return kScenes; }

} // namespace tarvik
