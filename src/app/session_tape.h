#pragma once
// A recording of the player's input by frame, so that a session can be played back
// exactly (the clock is virtual and the random numbers seeded). One line per event:
//   <frame> touch <began|moved|ended|cancelled> <x> <y> <finger>
//   <frame> key <down|up> <name>
// and, first, the seed of the random numbers: "seed <n>". Lines starting with # are notes.
#include <cstdint>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/touch_event.h"

namespace engine {
class Engine;
}

namespace tarvik {

struct TapeEvent {
    std::uint64_t frame = 0;
    bool isTouch = true;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    double x = 0, y = 0;
    long id = 0;
    engine::KeyEvent key;
};

struct Tape {
    std::optional<std::uint32_t> seed;
    std::vector<TapeEvent> events;
};

/// Reads a tape; on a malformed line, returns false and names the line in `error`.
bool readTape(const std::string& path, Tape& tape, std::string& error);
/// The same from a stream; `path` names it in the message.
bool parseTape(std::istream& in, const std::string& path, Tape& tape, std::string& error);
std::string formatTapeEvent(const TapeEvent& e);

class TapeRecorder {
public:
    /// Starts recording everything `engine` receives into `path`.
    bool open(const std::string& path, engine::Engine& engine, std::uint32_t seed, std::string& error);
    /// True once a write failed: the tape is incomplete.
    bool failed() const { return failed_; }

private:
    void write(const std::string& line);
    std::ofstream out_;
    bool failed_ = false;
};

class TapePlayer {
public:
    explicit TapePlayer(std::vector<TapeEvent> events) : events_(std::move(events)) {}
    /// Injects the events of the frame that is about to run.
    void feed(engine::Engine& engine);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<TapeEvent> events_;
    size_t next_ = 0;
};

} // namespace tarvik
