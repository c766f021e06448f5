#pragma once
// The promotion views, one object for the whole run: the web view service they share
// (at most one view is open), the system browser for links that leave the maker's
// pages, the maker's base address, and the bottom banner whose state outlives every
// scene (it closes by its own timer after the menu has been left).
#include <string>

#include "engine/web/system_browser.h"
#include "engine/web/web_views.h"
#include "scenes/bottom_banner.h"

namespace tarvik {

struct AppContext;

class Banners {
    std::string baseUrl_;  // first: the members below may read it

public:
    explicit Banners(AppContext& app);

    /// The banner server's address followed by "/baners/": every page lies under it.
    const std::string& baseUrl() const { return baseUrl_; }

    engine::WebViews webViews;
    engine::SystemBrowser browser;
    BottomBanner bottomBanner;
};

/// "http://host:port" (with or without a trailing '/') followed by "/baners/".
std::string bannerBaseUrl(const std::string& server);

} // namespace tarvik
