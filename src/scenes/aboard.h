#pragma once
// The board: the maker's board page in a web view over the whole screen, opened by the
// main menu's board button and closed with the back key. Every link of the page loads
// inside the board.
#include <memory>
#include <string>

#include "engine/input/event_bus.h"

namespace tarvik {

struct AppContext;

class Aboard : public std::enable_shared_from_this<Aboard> {
public:
    /// Records the content size and the screen's size in device pixels as the device
    /// reports them (the board object's `new`).
    static std::shared_ptr<Aboard> create(AppContext& app);

    /// Opens the board and installs its back-key handler.
    void show();
    /// The page the board opens on: sizes in landscape, the platform percent-encoded.
    std::string boardUrl() const;

    double deviceWidth = 0, deviceHeight = 0;            ///< content units
    int actualDeviceWidth = 0, actualDeviceHeight = 0;   ///< device pixels, as reported

private:
    explicit Aboard(AppContext& app) : app_(app) {}
    AppContext& app_;
};

} // namespace tarvik
