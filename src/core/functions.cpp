/*
 * Wraps the engine's audio and display calls for the scenes. The play methods consult the stored
 * music and sound settings at each call, so a changed setting takes effect at the next play but
 * does not silence what is already playing.
 */
#include "core/functions.h"
#include "core/app_context.h"

#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {

std::string lpad(const std::string& text, size_t width, const std::string& fill) {
    std::string out;
    // Padding "7" to width 3 with "0" gives "007"; text already wide enough comes back unchanged.
    for (size_t i = text.size(); i < width; ++i) out += fill;
    return out + text;
}

void cleanGroup(const engine::ObjectPtr& group) {
    if (engine::notExist(group)) return;
    group->removeSelf();  // depth first, last child first
}

void Functions::loadSharedSounds() {
    auto& audio = app_.engine.audio();
    gameMusic = audio.loadStream("media/sounds/menu.mp3");
    tapSound = audio.loadSound("media/sounds/button.wav");
}

void Functions::playMusic(const engine::SoundPtr& sound) {
    auto& audio = app_.engine.audio();
    // Music already on channel 1 plays on, so repeated calls don't restart it; another track needs
    // stopMusic first.
    if (!sound || !app_.settings.store.getMusic() || audio.isChannelPlaying(1)) return;
    audio.play(sound, {1, -1});
}

void Functions::stopMusic(const engine::SoundPtr&) {
    auto& audio = app_.engine.audio();
    if (audio.isChannelPlaying(1)) audio.stop(1);
}

void Functions::playSound(const engine::SoundPtr& sound) {
    if (!sound || !app_.settings.store.getSound()) return;
    app_.engine.audio().play(sound, {0, 0});
}

engine::SpritePtr Functions::prepareSprite(const std::string& sheet, const std::string& name, int frameWidth, int frameHeight,
                                           int frameCount, double cycleMs, int loopCount) {
    auto s = app_.engine.display().newSprite(nullptr, sheet, frameWidth, frameHeight, frameCount);
    s->addSequence({name, 1, frameCount, cycleMs, loopCount});
    s->play();
    return s;
}

engine::ImagePtr Functions::newScreenPicture(engine::Group* parent, const std::string& path) {
    const auto& s = app_.settings;
    auto picture = app_.engine.display().newImageRect(parent, path, s.profile.dWidth, s.profile.dHeight);
    // Half the screen size centres the picture, given the default centre anchor.
    picture->x = s.profile.dWidth / 2;
    picture->y = s.profile.dHeight / 2;
    return picture;
}

} // namespace tarvik
