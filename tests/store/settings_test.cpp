#include "core/settings.h"

#include "engine/system/system_info.h"
#include "local_http_server.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

engine::SystemInfo systemWith(const std::string& model, int screenHeight,
                              const std::filesystem::path& documents) {
    engine::SystemInfo system;
    system.model = model;
    system.screenHeight = screenHeight;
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
    settings.init();
    EXPECT_EQ(settings.device, "iPad");
    EXPECT_EQ(settings.platform, "iPhone OS");
    EXPECT_EQ(settings.offsetCar, 4);
    EXPECT_EQ(settings.currentRace, 1);
    EXPECT_EQ(settings.game.player_name, "Anna");
    EXPECT_EQ(settings.databasePath(), dir.path() / "data.db");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data.db"));
}

TEST_F(SettingsTest, ImagePathsFollowPlatformAndTheSavedLanguage) {
    Settings android(systemWith("Pixel 7", 2400, dir.path()));
    android.init();
    EXPECT_EQ(android.getImgPath(), "media/Android/eng/");
    android.setLang("rus");
    EXPECT_EQ(android.getImgPath(), "media/Android/rus/");
    EXPECT_EQ(android.getImgPathTotal(), "media/Android/total/");
    EXPECT_EQ(android.getImgPathPlay(), "media/play/");
}

TEST_F(SettingsTest, AppleDevicesUseTheirPlatformFolder) {
    Settings phone(systemWith("iPhone", 960, dir.path()));
    phone.init();
    EXPECT_EQ(phone.getImgPath(), "media/iPhone OS/eng/");
    EXPECT_EQ(phone.getImgPathTotal(), "media/iPhone OS/total/");
    EXPECT_EQ(phone.getImgPathPlay(), "media/play/");
}

TEST_F(SettingsTest, TheDigestKeyIsASetting) {
    {
        Settings settings(systemWith("Desktop", 1200, dir.path()), "Key0123456");
        settings.init();
        settings.setQuest(3);
    }
    Settings same(systemWith("Desktop", 1200, dir.path()), "Key0123456");
    same.init();
    EXPECT_EQ(same.game.quest, 3);
}

TEST_F(SettingsTest, EmptyKeyAndAddressStandForTheBuiltInOnes) {
    {
        Settings builtIn(systemWith("Desktop", 1200, dir.path()));
        builtIn.init();
        builtIn.setQuest(2);
    }
    Settings empty(systemWith("Desktop", 1200, dir.path()), "", "");
    empty.init();
    EXPECT_EQ(empty.game.quest, 2) << "the save written with the built-in key is accepted";
    EXPECT_EQ(empty.probeUrl, kDefaultProbeUrl);
}

class OnlineProbeTest : public SettingsTest {
protected:
    test::LocalHttpServer server;
};

TEST_F(OnlineProbeTest, IsOnlineOnlyWhenTheProbeAnswers200) {
    Settings settings(systemWith("Desktop", 1200, dir.path()), kDefaultDigestKey,
                      server.url("/ok"));
    EXPECT_TRUE(settings.isOnline());

    settings.probeUrl = server.url("/missing");
    EXPECT_FALSE(settings.isOnline());

    settings.probeUrl = "http://127.0.0.1:" + std::to_string(test::closedLoopbackPort()) + "/";
    EXPECT_FALSE(settings.isOnline());

    settings.probeUrl = server.url("/slow");
    settings.probeTimeoutMs = 150;
    EXPECT_FALSE(settings.isOnline());
}

}  // namespace
}  // namespace tarvik
