#include "app/session_tape.h"

#include <cstdio>
#include <sstream>

#include "engine/engine.h"

namespace tarvik {

namespace {
bool phaseFrom(const std::string& s, engine::TouchPhase& p) {
    for (auto candidate : {engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended,
                           engine::TouchPhase::Cancelled})
        if (s == engine::phaseName(candidate)) { p = candidate; return true; }
    return false;
}
} // namespace

std::string formatTapeEvent(const TapeEvent& e) {
    char buf[256];
    if (e.isTouch)
        std::snprintf(buf, sizeof buf, "%llu touch %s %.3f %.3f %ld", static_cast<unsigned long long>(e.frame),
                      engine::phaseName(e.phase), e.x, e.y, e.id);
    else
        std::snprintf(buf, sizeof buf, "%llu key %s %s", static_cast<unsigned long long>(e.frame),
                      e.key.down ? "down" : "up", e.key.keyName.c_str());
    return buf;
}

bool readTape(const std::string& path, Tape& tape, std::string& error) {
    auto& events = tape.events;
    std::ifstream in(path);
    if (!in) { error = "cannot read the tape " + path; return false; }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        TapeEvent e;
        std::string kind, word;
        if (line.rfind("seed ", 0) == 0) {
            unsigned long long seed = 0;
            if (!(ls >> word >> seed) || seed > 0xFFFFFFFFull) {
                error = path + ":" + std::to_string(lineNo) + ": not a seed: " + line;
                return false;
            }
            tape.seed = static_cast<std::uint32_t>(seed);
            continue;
        }
        bool ok = static_cast<bool>(ls >> e.frame >> kind);
        if (ok && kind == "touch") ok = (ls >> word >> e.x >> e.y >> e.id) && phaseFrom(word, e.phase);
        else if (ok && kind == "key") {
            e.isTouch = false;
            ok = static_cast<bool>(ls >> word >> e.key.keyName) && (word == "down" || word == "up");
            e.key.down = word == "down";
        } else ok = false;
        if (!ok || (!events.empty() && e.frame < events.back().frame)) {
            error = path + ":" + std::to_string(lineNo) + ": not a tape line: " + line;
            return false;
        }
        events.push_back(e);
    }
    return true;
}

bool TapeRecorder::open(const std::string& path, engine::Engine& engine, std::uint32_t seed, std::string& error) {
    out_.open(path, std::ios::trunc);
    if (!out_) { error = "cannot write the tape " + path; return false; }
    out_ << "# tarvik input tape\nseed " << seed << "\n";
    engine.touchTap = [this, &engine](engine::TouchPhase phase, double x, double y, long id) {
        TapeEvent e;
        e.frame = engine.clock.frame();
        e.phase = phase; e.x = x; e.y = y; e.id = id;
        out_ << formatTapeEvent(e) << '\n';
        out_.flush();
    };
    engine.keyTap = [this, &engine](const engine::KeyEvent& key) {
        TapeEvent e;
        e.frame = engine.clock.frame();
        e.isTouch = false;
        e.key = key;
        out_ << formatTapeEvent(e) << '\n';
        out_.flush();
    };
    return true;
}

void TapePlayer::feed(engine::Engine& engine) {
    while (next_ < events_.size() && events_[next_].frame <= engine.clock.frame()) {
        const TapeEvent& e = events_[next_++];
        if (e.isTouch) engine.injectTouch(e.phase, e.x, e.y, e.id);
        else engine.injectKey(e.key);
    }
}

} // namespace tarvik
