/*
 * Turns an ended race into the card's wording in English or Russian. The title comes from a table
 * searched by the ending's key, the lines from the race's numbers, with secondsText formatting
 * both times alike.
 */
#include "race/race_result.h"

#include <cstdio>
#include <string_view>

namespace tarvik {

namespace {
struct Words {
    std::string_view ending, eng, rus;
};
// One line per way a race ends.
constexpr Words kWords[] = {
    {"won", "You made it!", "Заезд пройден!"},
    {"fell", "Fell off", "Сорвался вниз"},
    {"flipped", "On its roof", "Перевернулся"},
    {"gas", "The gas got you", "Газ добрался до тебя"},
    {"emission", "Destroyed by the emission", "Уничтожен выбросом"},
    {"hits", "Too many hits", "Слишком много попаданий"},
    {"fire", "Burned", "Сгорел"},
    {"short", "Short circuit", "Короткое замыкание"},
};
} // namespace

std::string resultTitle(const std::string& ending, bool russian) {
    for (const auto& w : kWords)
        if (w.ending == ending) return std::string(russian ? w.rus : w.eng);
    // Keys without a row, such as "hazard", end up here.
    return russian ? "Заезд проигран" : "Race lost";
}

std::string secondsText(double seconds, bool russian) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", seconds);
    return std::string(buf) + (russian ? " с" : " s");
}

std::vector<std::string> resultLines(const RaceResult& r, bool russian) {
    std::vector<std::string> lines{(russian ? "Время: " : "Time: ") + secondsText(r.seconds, russian)};
    // A new best is this race's own time, already in the first line, so it is announced without
    // repeating the number. With no best time known, the card keeps just the time.
    if (r.won && r.newBest) lines.push_back(russian ? "Новый рекорд!" : "New best time!");
    else if (r.bestSeconds) lines.push_back((russian ? "Рекорд: " : "Best: ") + secondsText(*r.bestSeconds, russian));
    return lines;
}

} // namespace tarvik
