#pragma once
// The name of every scene the game switches to. The texts are what the command line
// (--scene) and the director's currentName() carry; the code switches by these constants,
// and a test holds them against the scene list (src/app/scene_list.cpp).
#include <string_view>

namespace tarvik {

/// A scene's name: a typed text, so that a switch names a scene of this header and not
/// any string.
struct SceneName {
    std::string_view text;
    friend constexpr bool operator==(SceneName a, std::string_view b) { return a.text == b; }
};

namespace scene {
inline constexpr SceneName kMainMenu{"mainmenu"};
inline constexpr SceneName kIntro{"intro"};
inline constexpr SceneName kBar{"bar"};
inline constexpr SceneName kGarage{"garage"};
inline constexpr SceneName kMap{"map"};
inline constexpr SceneName kOptions{"options"};
inline constexpr SceneName kAbout{"about"};
inline constexpr SceneName kPlay{"play"};  ///< the race
inline constexpr SceneName kQuest1{"quest1"};
inline constexpr SceneName kQuest2{"quest2"};
inline constexpr SceneName kQuest3{"quest3"};
inline constexpr SceneName kQuest4{"quest4"};
} // namespace scene

} // namespace tarvik
