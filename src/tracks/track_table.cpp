/*
 * Turns a track's JSON text into a TrackTable. loadTrackTable reads the file whole and passes it
 * to parseTrackTable, which calls readTrackTable and turns the JSON library's exceptions into an
 * error text. The reader fills the caller's table section by section and goes on after a fault,
 * reporting a single one at the end. When the result is false the table may therefore be half
 * filled and must not be used.
 */
#include "tracks/track_table.h"

#include <fstream>
#include <sstream>

#include "core/json_number.h"

namespace tarvik {

using nlohmann::json;

// `dataDir` comes without a trailing slash: "data" and race 3 give "data/tracks/track3.json".
std::string trackTablePath(const std::string& dataDir, int race) { return dataDir + "/tracks/track" + std::to_string(race) + ".json"; }

namespace {
bool readTrackTable(const std::string& text, const std::string& where, TrackTable& table, std::string& error);
} // namespace

// A value of the wrong kind ("race": "one") makes the JSON library throw; it is a damaged
// table like any other, told in `error`.
bool parseTrackTable(const std::string& text, const std::string& where, TrackTable& table, std::string& error) {
    try {
        return readTrackTable(text, where, table, error);
    } catch (const json::exception& e) {
        error = where + ": " + e.what();
        return false;
    }
}

namespace {
bool readTrackTable(const std::string& text, const std::string& where, TrackTable& table, std::string& error) {
    // The `false` turns off exceptions for syntax errors: broken text, or none, comes back as a
    // discarded value and is caught by the next check.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = where + ": not a JSON object";
        return false;
    }
    std::string fault;
    if (auto it = j.find("race"); it != j.end()) {
        if (auto n = wholeNumber(*it)) table.race = *n;
        else fault = "\"race\" is not a whole number";
    }
    if (auto it = j.find("background"); it != j.end()) table.background = parseLayerDef(*it, "background", fault);
    else fault = "no \"background\"";
    if (auto it = j.find("front"); it != j.end()) table.front = parseLayerDef(*it, "front", fault);
    else if (fault.empty()) fault = "no \"front\"";
    if (auto it = j.find("bgHeight"); it != j.end() && it->is_string()) table.bgHeightLayer = it->get<std::string>();
    else if (fault.empty()) fault = "no \"bgHeight\" (the layer whose height getBgHeight returns)";
    if (auto it = j.find("guard"); it != j.end()) table.guard = parseDriftGuard(*it, fault);
    if (auto it = j.find("ground"); it != j.end()) {
        if (fault.empty()) table.ground = surface::parseProfile(*it, fault);
        else {
            // A fault is already noted, so this parse reports into a throwaway string and the
            // earlier message survives.
            std::string ignored;
            table.ground = surface::parseProfile(*it, ignored);
        }
        // On a "ground" that is not an object, find returns end(), so the bodies setting keeps its
        // default of true.
        if (auto b = it->find("bodies"); b != it->end()) {
            if (b->is_boolean()) table.groundBodies = b->get<bool>();
            else if (fault.empty()) fault = "\"ground\".\"bodies\" is not true or false";
        }
    } else {
        // A missing "ground" is no fault: the profile stays at its defaults and this flag tells
        // the two cases apart.
        table.hasGround = false;
    }
    if (auto it = j.find("win"); it != j.end()) {
        if (!it->is_object()) {
            if (fault.empty()) fault = "\"win\" is not an object";
        } else {
            if (auto d = it->find("dialog"); d != it->end()) {
                if (d->is_string()) table.win.dialogIdx = d->get<std::string>();
                else if (fault.empty()) fault = "\"win\".\"dialog\" is not a text";
            }
            if (auto u = it->find("unlock"); u != it->end()) {
                // 0 is refused here although it is the field's default for "nothing": a table that
                // unlocks no race leaves the key out.
                if (auto n = wholeNumber(*u); n && *n >= 1 && *n <= 10) table.win.unlockRace = *n;
                else if (fault.empty()) fault = "\"win\".\"unlock\" is not a race from 1 to 10";
            }
        }
    }
    if (auto it = j.find("hazard"); it != j.end()) {
        if (!it->is_object() || !it->contains("kind") || !(*it)["kind"].is_string()) {
            if (fault.empty()) fault = "\"hazard\" is not an object with a \"kind\" text";
        } else {
            // The object is kept whole, with the keys besides "kind". Whether such a kind exists
            // is not checked here.
            table.hazard = *it;
        }
    }
    if (!fault.empty()) {
        error = where + ": " + fault;
        return false;
    }
    return true;
}
} // namespace

std::string TrackTable::hazardKind() const {
    // The hazard is null on a track without one, and the field is public, so its shape is tested
    // again before the lookup.
    if (!hazard.is_object()) return {};
    auto kind = hazard.find("kind");
    return kind != hazard.end() && kind->is_string() ? kind->get<std::string>() : std::string();
}

bool loadTrackTable(const std::string& path, TrackTable& table, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // The path doubles as `where`, so messages name the file. An empty file opens well and fails
    // in the parser as "not a JSON object".
    return parseTrackTable(ss.str(), path, table, error);
}

} // namespace tarvik
