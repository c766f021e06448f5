/*
 * Turns touch and key input into lines of text and back, so formatTapeEvent and parseTape have to
 * agree on one format. TapeRecorder hooks the engine's touchTap and keyTap and writes a line per
 * event, stamped with the clock's frame. readTape checks and opens a file and leaves the rest to
 * parseTape; TapePlayer injects such events again once the clock reaches their frames. Frames must
 * not decrease along a tape, because the player walks its list once, front to back.
 */
#include "app/session_tape.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/quoted_text.h"

#include "engine/engine.h"

namespace tarvik {

namespace {
// Compares with the names that formatTapeEvent writes, so both directions share one spelling. `p`
// is left alone when none fits.
bool phaseFrom(const std::string& s, engine::TouchPhase& p) {
    for (auto candidate : {engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended, engine::TouchPhase::Cancelled})
        if (s == engine::phaseName(candidate)) {
            p = candidate;
            return true;
        }
    return false;
}

// A key's name as the system gives it: printable, without spaces at its ends (a tape line
// may end in "\r"). Control bytes, a NUL among them, would not survive being written again.
bool keyNameFrom(std::string& name) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    if (name.empty()) return false;
    // The bytes are taken as unsigned so that those from 0x80 up, as in UTF-8 names, are not
    // negative and refused as control bytes.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// A frame number is digits only: "-5" must not wrap around to a huge frame.
bool frameFrom(const std::string& word, std::uint64_t& frame) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
    // from_chars reports a number beyond 64 bits as an error, so 18446744073709551616 is refused
    // instead of wrapping to 0.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), frame);
    return ec == std::errc() && end == word.data() + word.size();
}

// A touch is in screen pixels; one a million pixels away comes from a damaged line (and
// would not even write back within a line's room).
bool onSomeScreen(double coordinate) { return std::isfinite(coordinate) && std::abs(coordinate) < 1e6; }
} // namespace

std::string formatTapeEvent(const TapeEvent& e) {
    // A touch at (10.5, 20) by finger 1 in frame 120 becomes "120 touch began 10.500 20.000 1";
    // finer fractions are rounded away.
    char buf[256];
    if (e.isTouch)
        std::snprintf(buf, sizeof buf, "%llu touch %s %.3f %.3f %ld", static_cast<unsigned long long>(e.frame), engine::phaseName(e.phase),
                      e.x, e.y, e.id);
    else
        std::snprintf(buf, sizeof buf, "%llu key %s %s", static_cast<unsigned long long>(e.frame), e.key.down ? "down" : "up",
                      e.key.keyName.c_str());
    return buf;
}

bool readTape(const std::string& path, Tape& tape, std::string& error) {
    std::error_code ec;
    // Checked before opening because on Linux a folder can be opened as a stream and fails only
    // when read, which would look like an empty tape.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read the tape " + quotedForLog(path) +
                (std::filesystem::is_directory(path, ec) ? " (a folder, not a file)" : " (no such file)");
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the tape " + quotedForLog(path);
        return false;
    }
    return parseTape(in, path, tape, error);
}

// Events are appended to `tape` as they are read, so after a false return it still holds those
// before the bad line.
bool parseTape(std::istream& in, const std::string& path, Tape& tape, std::string& error) {
    auto& events = tape.events;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        TapeEvent e;
        std::string kind, word;
        if (line.rfind("seed ", 0) == 0) {
            std::uint64_t seed = 0;
            std::string number, extra;
            // The upper limit keeps the cast below exact: 4294967296 would otherwise become seed
            // 0.
            if (!(ls >> word >> number) || !frameFrom(number, seed) || seed > 0xFFFFFFFFull || (ls >> extra)) {
                error = path + ":" + std::to_string(lineNo) + ": not a seed: " + quotedForLog(line);
                return false;
            }
            tape.seed = static_cast<std::uint32_t>(seed);
            continue;
        }
        std::string frame;
        bool ok = static_cast<bool>(ls >> frame >> kind) && frameFrom(frame, e.frame);
        if (ok && kind == "touch")
            ok = (ls >> word >> e.x >> e.y >> e.id) && phaseFrom(word, e.phase) && onSomeScreen(e.x) && onSomeScreen(e.y);
        else if (ok && kind == "key") {
            e.isTouch = false;
            // The key's name is the rest of the line: names such as "left shift" have spaces.
            ok = static_cast<bool>(ls >> word) && (word == "down" || word == "up");
            e.key.down = word == "down";
            std::getline(ls >> std::ws, e.key.keyName);
            ok = ok && keyNameFrom(e.key.keyName);
        } else ok = false;
        std::string extra;
        // A key's name has already taken the rest of its line, so this catches extra words after a
        // touch. A final "\r" is whitespace and passes.
        if (ok && (ls >> extra)) ok = false;  // nothing may follow the event
        // Equal frames are fine, as one frame can have several events: 5, 5, 7 is read, but a 5
        // after the 7 is refused.
        if (!ok || (!events.empty() && e.frame < events.back().frame)) {
            error = path + ":" + std::to_string(lineNo) + ": not a tape line: " + quotedForLog(line);
            return false;
        }
        events.push_back(e);
    }
    return true;
}

bool TapeRecorder::open(const std::string& path, engine::Engine& engine, std::uint32_t seed, std::string& error) {
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = "cannot write the tape " + quotedForLog(path);
        return false;
    }
    out_ << "# tarvik input tape\nseed " << seed << "\n";
    // Pushes the buffered header out now, so that a full disk is noticed before the taps are
    // installed and a failed open leaves the engine's taps as they were.
    out_.flush();
    if (!out_) {
        error = "cannot write the tape " + quotedForLog(path) + " (disk full?)";
        return false;
    }
    // Both taps hold `this` and the engine by reference, so the recorder must stay alive and in
    // place while the engine can call them.
    engine.touchTap = [this, &engine](engine::TouchPhase phase, double x, double y, long id) {
        TapeEvent e;
        e.frame = engine.clock.frame();
        e.phase = phase;
        e.x = x;
        e.y = y;
        e.id = id;
        write(formatTapeEvent(e));
    };
    engine.keyTap = [this, &engine](const engine::KeyEvent& key) {
        TapeEvent e;
        e.frame = engine.clock.frame();
        e.isTouch = false;
        e.key = key;
        write(formatTapeEvent(e));
    };
    return true;
}

void TapeRecorder::write(const std::string& line) {
    // After the first failure nothing more is written, so the message below appears once and the
    // tape has no gap in its middle.
    if (failed_) return;
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        failed_ = true;
        std::fprintf(stderr, "tarvik: could not write the tape any more (disk full?); the recording is cut short\n");
    }
}

void TapePlayer::feed(engine::Engine& engine) {
    // "<=" rather than "==" still delivers events whose frame passed without a call, in their
    // recorded order.
    while (next_ < events_.size() && events_[next_].frame <= engine.clock.frame()) {
        const TapeEvent& e = events_[next_++];
        if (e.isTouch) engine.injectTouch(e.phase, e.x, e.y, e.id);
        else engine.injectKey(e.key);
    }
}

} // namespace tarvik
