/*
 * Builds the game's settings from a described device and checks what follows from them: profile,
 * image paths, the key of the save, the volumes and the online check. The device's documents
 * directory is a temporary one, so the store inside the settings writes its file there.
 * `store.init()` comes before any saved value is read. Where a test needs a second start of the
 * game, the first settings object lives in an inner block and closes the file before the next one
 * opens it.
 */
#include "core/online_probe.h"
#include "core/settings.h"

#include "engine/system/system_info.h"
#include "local_http_server.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

engine::SystemInfo systemWith(const std::string& model, int screenHeight, const std::filesystem::path& documents) {
    engine::SystemInfo system;
    system.model = model;
    system.screenHeight = screenHeight;
    // The three bytes are the typographic apostrophe in UTF-8. The tests expect the player's name
    // to be the part before it, so a search for the plain ASCII sign would not do.
    system.deviceName = "Anna\xE2\x80\x99s iPhone";
    system.documentsDir = documents.string();
    return system;
}

class SettingsTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(SettingsTest, HoldsProfileStoreAndRaceTogether) {
    Settings settings(systemWith("iPad", 2048, dir.path()));
    settings.store.init();
    EXPECT_EQ(settings.profile.device, "iPad");
    EXPECT_EQ(settings.profile.platform, "iPhone OS");
    EXPECT_EQ(settings.profile.offsetCar, 4);
    EXPECT_EQ(settings.currentRace, 1);
    EXPECT_EQ(settings.store.game.player_name, "Anna");
    EXPECT_EQ(settings.store.databasePath(), dir.path() / "data.db");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data.db"));
}

TEST_F(SettingsTest, ImagePathsFollowPlatformAndTheSavedLanguage) {
    Settings android(systemWith("Pixel 7", 2400, dir.path()));
    android.store.init();
    EXPECT_EQ(android.getImgPath(), "media/Android/eng/");
    android.store.setLang("rus");
    // The same object gives a new path after the language changes: the path is put together at
    // each call from the saved language and not kept.
    EXPECT_EQ(android.getImgPath(), "media/Android/rus/");
    EXPECT_EQ(android.getImgPathTotal(), "media/Android/total/");
    EXPECT_EQ(android.getImgPathPlay(), "media/play/");
}

TEST_F(SettingsTest, AppleDevicesUseTheirPlatformFolder) {
    Settings phone(systemWith("iPhone", 960, dir.path()));
    phone.store.init();
    EXPECT_EQ(phone.getImgPath(), "media/iPhone OS/eng/");
    EXPECT_EQ(phone.getImgPathTotal(), "media/iPhone OS/total/");
    EXPECT_EQ(phone.getImgPathPlay(), "media/play/");
}

TEST_F(SettingsTest, TheDigestKeyIsASetting) {
    {
        Settings settings(systemWith("Desktop", 1200, dir.path()), "Key0123456");
        settings.store.init();
        settings.store.setQuest(3);
    }
    Settings same(systemWith("Desktop", 1200, dir.path()), "Key0123456");
    same.store.init();
    // Quest 3 is found again by a second object with the same key, so the save it wrote passes its
    // own check.
    EXPECT_EQ(same.store.game.quest, 3);
}

TEST_F(SettingsTest, EmptyKeyAndAddressStandForTheBuiltInOnes) {
    {
        Settings builtIn(systemWith("Desktop", 1200, dir.path()));
        builtIn.store.init();
        builtIn.store.setQuest(2);
    }
    Settings empty(systemWith("Desktop", 1200, dir.path()), "");
    empty.store.init();
    EXPECT_EQ(empty.store.game.quest, 2) << "the save written with the built-in key is accepted";
    EXPECT_EQ(OnlineProbe("").url, kDefaultProbeUrl);
}

TEST_F(SettingsTest, OnFirstLaunchTheDefaultVolumesAreApplied) {
    Settings settings(systemWith("Desktop", 1200, dir.path()));
    settings.store.init();
    test::MockAudio audio;
    // Expectations on the mock must stand before the call that meets them. The values are the
    // defaults, since nothing has been saved in this directory.
    EXPECT_CALL(audio, setMasterVolume(1.0));
    EXPECT_CALL(audio, setVolume(0.5, 1));
    settings.applySavedVolumes(audio);
}

TEST_F(SettingsTest, TheSavedVolumesAreApplied) {
    {
        Settings settings(systemWith("Desktop", 1200, dir.path()));
        settings.store.init();
        settings.store.setSound(0.3);
        settings.store.setMusic(0.7);
    }
    Settings settings(systemWith("Desktop", 1200, dir.path()));
    settings.store.init();
    test::MockAudio audio;
    ::testing::InSequence order;
    // The sequence object above makes the order count: the master volume has to be set before the
    // other one.
    EXPECT_CALL(audio, setMasterVolume(0.3));
    EXPECT_CALL(audio, setVolume(0.7, 1));
    settings.applySavedVolumes(audio);
}

class OnlineProbeTest : public SettingsTest {
protected:
    // Lives as long as the test, so the addresses it hands out stay valid for every probe made
    // from them.
    test::LocalHttpServer server;
};

TEST_F(OnlineProbeTest, IsOnlineOnlyWhenTheProbeAnswers200) {
    OnlineProbe probe(server.url("/ok"));
    EXPECT_TRUE(probe.isOnline());

    probe.url = server.url("/missing");
    EXPECT_FALSE(probe.isOnline());

    // Nobody listens on this port, so the connection itself fails, unlike the case above, where a
    // server answers with a status other than 200.
    probe.url = "http://127.0.0.1:" + std::to_string(test::closedLoopbackPort()) + "/";
    EXPECT_FALSE(probe.isOnline());

    probe.url = server.url("/slow");
    // The time limit is set short so that the slow page exceeds it; an answer that comes too late
    // counts as offline.
    probe.timeoutMs = 150;
    EXPECT_FALSE(probe.isOnline());
}

}  // namespace
}  // namespace tarvik
