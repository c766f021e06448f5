#pragma once
// Small helpers shared by every scene: music on channel 1, sounds on free channels,
// sprites from sheets, left-padding of texts and removal of display subtrees.
#include <string>

#include "engine/audio/audio.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/sprite.h"

namespace tarvik {

struct AppContext;

/// `text` preceded by `fill` repeated (width - length) times; lengths count bytes.
std::string lpad(const std::string& text, size_t width, const std::string& fill = " ");

/// Removes `group` with its whole subtree; nothing, or an object already gone, is skipped.
void cleanGroup(const engine::ObjectPtr& group);

class Functions {
public:
    explicit Functions(AppContext& app) : app_(app) {}

    /// Loads the two sounds shared by every scene.
    void loadSharedSounds();
    engine::SoundPtr gameMusic;  ///< the menu music, streamed
    engine::SoundPtr tapSound;   ///< the button tap

    /// Plays `sound` looping on channel 1 if music is on and channel 1 is silent.
    void playMusic(const engine::SoundPtr& sound);
    /// Stops channel 1 (the argument names the stream the caller means; it is not needed).
    void stopMusic(const engine::SoundPtr& sound = nullptr);
    /// Plays `sound` once on a free channel if sound is on.
    void playSound(const engine::SoundPtr& sound);

    /// A playing sprite cut from `sheet` into frameCount frames, with one sequence.
    /// loopCount 0 is endless. Not inserted anywhere yet.
    engine::SpritePtr prepareSprite(const std::string& sheet, const std::string& name, int frameWidth, int frameHeight, int frameCount,
                                    double cycleMs, int loopCount = 0);

    /// A picture stretched to the whole screen (dWidth x dHeight) and centred on it.
    engine::ImagePtr newScreenPicture(engine::Group* parent, const std::string& path);

private:
    AppContext& app_;
};

} // namespace tarvik
