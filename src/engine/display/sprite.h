#pragma once
// An animated sprite cut from an image sheet of equal frames, laid out left to right and
// top to bottom. Sequences name a run of frames with a cycle time and a loop count
// (0 = endless). The sprite advances on the virtual clock; when a counted sequence has
// played its loops it stops on its last frame and calls onEnded.
#include <functional>
#include <map>

#include "engine/display/display_object.h"
#include "engine/render/renderer.h"

namespace engine {

struct SpriteSequence {
    std::string name;
    int start = 1;        ///< first frame, 1-based
    int count = 1;
    double timeMs = 1000; ///< one cycle through all frames
    int loopCount = 0;    ///< 0: endless
};

class Sprite : public DisplayObject {
public:
    Sprite(TexturePtr sheet, std::string path, int frameWidth, int frameHeight, int frameCount);

    void addSequence(SpriteSequence seq);
    void setSequence(const std::string& name);  ///< selects and rewinds (does not play)
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    int frame() const { return frame_; }        ///< 1-based within the sheet
    void setFrame(int frame);
    const std::string& sequence() const { return current_.name; }

    /// Called when a sequence with a loop count has played to its end.
    std::function<void(Sprite&)> onEnded;

    /// Advances the animation to the clock time `nowMs`.
    void update(double nowMs);

    double width() const override { return frameW_; }
    double height() const override { return frameH_; }
    void draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) override;

private:
    TexturePtr sheet_;
    std::string path_;
    int frameW_, frameH_, frameCount_;
    std::map<std::string, SpriteSequence> sequences_;
    SpriteSequence current_;
    bool playing_ = false;
    bool started_ = false;
    double startMs_ = 0;
    int frame_ = 1;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
