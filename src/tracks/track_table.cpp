#include "tracks/track_table.h"

#include <fstream>
#include <sstream>

namespace tarvik {

using nlohmann::json;

std::string trackTablePath(const std::string& dataDir, int race) {
    return dataDir + "/tracks/track" + std::to_string(race) + ".json";
}

bool parseTrackTable(const std::string& text, const std::string& where, TrackTable& table, std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = where + ": not a JSON object";
        return false;
    }
    std::string fault;
    table.race = j.value("race", 0);
    if (auto it = j.find("background"); it != j.end()) table.background = parseLayerSpec(*it, "background", fault);
    else fault = "no \"background\"";
    if (auto it = j.find("front"); it != j.end()) table.front = parseLayerSpec(*it, "front", fault);
    else if (fault.empty()) fault = "no \"front\"";
    if (auto it = j.find("bgHeight"); it != j.end() && it->is_string()) table.bgHeightLayer = it->get<std::string>();
    else if (fault.empty()) fault = "no \"bgHeight\" (the layer whose height getBgHeight returns)";
    if (auto it = j.find("guard"); it != j.end()) table.guard = parseDriftGuard(*it, fault);
    if (auto it = j.find("ground"); it != j.end()) {
        if (fault.empty()) table.ground = surface::parseProfile(*it, fault);
        else {
            std::string ignored;
            table.ground = surface::parseProfile(*it, ignored);
        }
    } else {
        table.hasGround = false;
    }
    if (!fault.empty()) {
        error = where + ": " + fault;
        return false;
    }
    return true;
}

bool loadTrackTable(const std::string& path, TrackTable& table, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parseTrackTable(ss.str(), path, table, error);
}

} // namespace tarvik
