#pragma once
// The one button control of the game: a group of a normal, an optional pressed and an
// optional disabled image sharing one centre. A press acts when a touch begins on it, a
// release when the touch ends inside it; on buttons with a pressed image, sliding off
// counts as a release at once (how the race pedals let go).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.h"
#include "engine/display/image.h"

namespace engine {
class Engine;
}

namespace tarvik {

struct ButtonOptions {
    std::string defaultImage;   ///< required
    std::string over;           ///< pressed look, optional
    std::string disabled;       ///< disabled look, optional
    std::function<void(const engine::TouchEvent&)> onPress;
    std::function<void(const engine::TouchEvent&)> onRelease;
    /// Optional size for the images (0: natural size).
    double width = 0, height = 0;
};

class Button : public engine::Group {
public:
    /// Present only on a button made with a disabled image.
    std::optional<bool> isDisabled;
    bool isFocus = false;
    std::function<void(const engine::TouchEvent&)> _onPress, _onRelease;

    void setDisabled(bool value);

    engine::ImagePtr defaultImage, overImage, disabledImage;
};

using ButtonPtr = std::shared_ptr<Button>;

ButtonPtr newButton(engine::Engine& engine, const ButtonOptions& options);

} // namespace tarvik
