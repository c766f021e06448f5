#pragma once
// What the game knows of the device it runs on. Filled by the application at start-up
// from the system and the command line (--model, --screen-height, --device-name, --data-dir).
#include <string>

namespace engine {

struct SystemInfo {
    std::string model = "Desktop";        ///< device model text
    std::string deviceName = "Desktop";   ///< user-visible device name
    std::string platformName = "Linux";
    std::string documentsDir;             ///< where data.db lives
    std::string resourceDir;              ///< folder that holds media/
    std::string dataDir;                  ///< folder that holds the committed data files
    int screenWidth = 720;                ///< physical pixels, portrait width
    int screenHeight = 1200;              ///< physical pixels, portrait height
    bool simulator = false;
};

} // namespace engine
