#pragma once
// Small helpers shared by the menu tests: what the recording audio played, the buttons
// of a scene, and a recording stand-in for the system browser.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/button.h"
#include "engine/audio/recording_audio.h"
#include "engine/engine.h"
#include "support/harness.h"

namespace tarvik::test {

inline engine::RecordingAudio& recording(Harness& h) {
    auto* audio = dynamic_cast<engine::RecordingAudio*>(&h.engine().audio());
    if (!audio) throw std::runtime_error("the headless game plays on the recording audio");
    return *audio;
}

/// How often a sound file was played so far.
inline int timesPlayed(Harness& h, const std::string& path) {
    int n = 0;
    for (const auto& p : recording(h).log())
        if (p.path == path) ++n;
    return n;
}

inline int taps(Harness& h) { return timesPlayed(h, "media/sounds/button.wav"); }

inline ButtonPtr button(Harness& h, const std::string& name) { return std::dynamic_pointer_cast<Button>(h.find(name)); }

/// A stand-in browser: a script that writes the addresses it is given to a file.
class BrowserRecorder {
public:
    BrowserRecorder() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("tarvik-menus-browser-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        script_ = dir_ / "browser.sh";
        std::ofstream s(script_);
        s << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << (dir_ / "opened.txt").string() << "\"\n";
        s.close();
        std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
    }
    ~BrowserRecorder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string command() const { return script_.string(); }
    /// The addresses opened so far; waits up to `waitMs` for at least `atLeast` of them.
    std::vector<std::string> opened(size_t atLeast = 0, int waitMs = 3000) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            std::vector<std::string> lines;
            std::ifstream in(dir_ / "opened.txt");
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= atLeast || std::chrono::steady_clock::now() >= until) return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    std::filesystem::path dir_, script_;
};

/// The display profiles the menus are drawn for, by the model and screen that select them.
struct ProfileCase {
    const char* label;
    const char* model;
    int screenHeight;
};
inline const std::vector<ProfileCase>& menuProfiles() {
    static const std::vector<ProfileCase> profiles = {
        {"iphone", "iPhone", 960},
        {"tall_iphone", "iPhone", 1136},
        {"ipad", "iPad", 1024},
        {"android", "", 0},
    };
    return profiles;
}

} // namespace tarvik::test
