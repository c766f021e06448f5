// Pictures by path: cached while held, and a missing or damaged file never stops a scene.
#include <fstream>

#include "engine_render/render_fixture.h"

namespace engine::test {
namespace {

TEST(Images, LoadedOnceWhileHeldAndSizedFromTheFile) {
    HeadlessScene scene;
    const std::string path = scene.picture("pic.png", 12, 7, [](int, int) { return kGreen; });
    auto first = scene.platform->renderer().loadTexture(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 12);
    EXPECT_EQ(first->height(), 7);
    // The same pointer, not just an equal picture: while first is held, the path leads to the
    // texture already loaded. The display object below shares it too.
    EXPECT_EQ(scene.platform->renderer().loadTexture(path), first);
    auto img = scene.display->newImage(&scene.display->stage(), path);
    EXPECT_EQ(img->width(), 12);
    EXPECT_EQ(img->texture(), first);
}

TEST(Images, MissingOrDamagedFilesGiveNothingAndOneLineEach) {
    HeadlessScene scene;
    // The file exists but cannot be decoded, which is a different failure from a path with no
    // file.
    std::ofstream(scene.dir.path() / "broken.png") << "not a picture at all";
    auto& r = scene.platform->renderer();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(r.loadTexture("media/none.png"), nullptr);
    // The second request fails again but must not print a second line; below, equal find and rfind
    // positions prove a single mention.
    EXPECT_EQ(r.loadTexture("media/none.png"), nullptr);
    EXPECT_EQ(r.loadTexture("broken.png"), nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("tarvik: missing image media/none.png\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("missing image"), log.rfind("missing image")) << log;
    EXPECT_NE(log.find("broken.png"), std::string::npos) << log;

    // The scene goes on: the image draws nothing and the rest still shows.
    auto lost = scene.display->newImage(&scene.display->stage(), "media/none.png");
    // With no texture and no given size there is nothing to take a width from, so it is 0.
    EXPECT_EQ(lost->width(), 0);
    auto sized = scene.display->newImageRect(&scene.display->stage(), "media/none.png", 50, 50);
    sized->x = 100;
    sized->y = 50;
    auto rect = scene.display->newRect(&scene.display->stage(), 10, 10, 10, 10);
    rect->fill = {0, 1, 0, 1};
    scene.draw();
    // The lost image would cover 75 to 125 by 25 to 75, so its centre pixel must still be the
    // black background. The green rect shows that drawing went on after it.
    EXPECT_TRUE(near(scene.at(100, 50), {0, 0, 0}));
    EXPECT_TRUE(near(scene.at(10, 10), {0, 255, 0}));
}

TEST(Images, TexturesOutliveTheirPlatformHarmlessly) {
    TexturePtr kept;
    {
        // The block destroys the scene, and the renderer with it, while kept still holds the
        // texture.
        HeadlessScene scene;
        kept = scene.platform->renderer().loadTexture(scene.picture("pic.png", 4, 4, [](int, int) { return kRed; }));
        ASSERT_NE(kept, nullptr);
    }
    EXPECT_EQ(kept->width(), 4);
    kept.reset();  // must not touch the destroyed renderer
}

TEST(Platform, AnUnusableContentSizeIsRefusedWithAReason) {
    PlatformOptions o;
    o.headless = true;
    o.contentWidth = 0;
    std::string error;
    // A refusal comes back as a null platform with the reason in error.
    EXPECT_EQ(makeSdlPlatform(o, error), nullptr);
    EXPECT_NE(error.find("content size"), std::string::npos) << error;
}

} // namespace
} // namespace engine::test
