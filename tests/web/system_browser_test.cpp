// Opening addresses in the system browser: the command is started directly with the
// address as one argument, never through a shell, and only for http and https.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/web/system_browser.h"

namespace {

namespace fs = std::filesystem;

TEST(SplitCommand, SplitsOnBlanksAndKeepsQuotedWords) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"xdg-open", {"xdg-open"}},
        {"  firefox   --new-window ", {"firefox", "--new-window"}},
        {"\"/opt/My Browser/run\" -x", {"/opt/My Browser/run", "-x"}},
        {"'single quoted' \"\"", {"single quoted", ""}},
        {"echo $HOME; rm -rf x", {"echo", "$HOME;", "rm", "-rf", "x"}},
        {"", {}},
    };
    for (const auto& [command, words] : cases) {
        SCOPED_TRACE(command);
        EXPECT_EQ(engine::splitCommand(command), words);
    }
}

class SystemBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tarvik-browser-" + std::to_string(rd()));
        fs::create_directories(dir);
        script = dir / "browser.sh";
        out = dir / "args.txt";
        std::ofstream s(script);
        // Writes each argument on a line of its own, as it was received.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out.string() << ".part\"\n"
          << "mv \"" << out.string() << ".part\" \"" << out.string() << "\"\n";
        s.close();
        fs::permissions(script, fs::perms::owner_all);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::vector<std::string> receivedArguments() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!fs::exists(out) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<std::string> lines;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir, script, out;
};

TEST_F(SystemBrowserTest, StartsTheCommandWithTheAddressAsItsLastArgument) {
    engine::SystemBrowser browser("\"" + script.string() + "\" --new-window");
    std::string error;
    ASSERT_TRUE(browser.open("http://127.0.0.1:8080/shop?id=3&x=y", &error)) << error;
    EXPECT_EQ(receivedArguments(), (std::vector<std::string>{"--new-window", "http://127.0.0.1:8080/shop?id=3&x=y"}));
}

TEST_F(SystemBrowserTest, NothingInAnAddressRunsAsACommand) {
    engine::SystemBrowser browser(script.string());
    const fs::path planted = dir / "planted";
    const std::string url =
        "http://127.0.0.1/x?a=1;touch%20" + planted.string() + "&b=$(touch " + planted.string() + ")`touch " + planted.string() + "`";
    ASSERT_TRUE(browser.open(url));
    EXPECT_EQ(receivedArguments(), (std::vector<std::string>{url}));
    EXPECT_FALSE(fs::exists(planted));
}

TEST_F(SystemBrowserTest, OnlyWebAddressesAreHandedOver) {
    engine::SystemBrowser browser(script.string());
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://127.0.0.1/x", "-x http://h/", ""}) {
        SCOPED_TRACE(url);
        std::string error;
        EXPECT_FALSE(browser.open(url, &error));
        EXPECT_FALSE(error.empty());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(SystemBrowserTest, AMissingProgramOrNoCommandIsReported) {
    std::string error;
    engine::SystemBrowser missing((dir / "no-such-browser").string());
    EXPECT_FALSE(missing.open("http://127.0.0.1/", &error));
    EXPECT_NE(error.find("no-such-browser"), std::string::npos);
    engine::SystemBrowser empty("   ");
    EXPECT_FALSE(empty.open("http://127.0.0.1/", &error));
}

} // namespace
