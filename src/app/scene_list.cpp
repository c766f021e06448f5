// Every scene of the game. A new scene is one line in kScenes with its name from
// core/scene_names.h, and its builder, defined in the scene's own file, declared here.
#include "app/scene_list.h"

namespace tarvik {

std::unique_ptr<Scene> newMainMenuScene(AppContext& app);
std::unique_ptr<Scene> newIntroScene(AppContext& app);
std::unique_ptr<Scene> newBarScene(AppContext& app);
std::unique_ptr<Scene> newGarageScene(AppContext& app);
std::unique_ptr<Scene> newMapScene(AppContext& app);
std::unique_ptr<Scene> newOptionsScene(AppContext& app);
std::unique_ptr<Scene> newAboutScene(AppContext& app);
std::unique_ptr<Scene> newRaceScene(AppContext& app);
std::unique_ptr<Scene> newQuest1Scene(AppContext& app);
std::unique_ptr<Scene> newQuest2Scene(AppContext& app);
std::unique_ptr<Scene> newQuest3Scene(AppContext& app);
std::unique_ptr<Scene> newQuest4Scene(AppContext& app);

namespace {
constexpr SceneEntry kScenes[] = {
    {scene::kMainMenu, newMainMenuScene},
    {scene::kIntro, newIntroScene},
    {scene::kBar, newBarScene},
    {scene::kGarage, newGarageScene},
    {scene::kMap, newMapScene},
    {scene::kOptions, newOptionsScene},
    {scene::kAbout, newAboutScene},
    {scene::kPlay, newRaceScene},
    {scene::kQuest1, newQuest1Scene},
    {scene::kQuest2, newQuest2Scene},
    {scene::kQuest3, newQuest3Scene},
    {scene::kQuest4, newQuest4Scene},
};
} // namespace

std::span<const SceneEntry> sceneList() { return kScenes; }

} // namespace tarvik
