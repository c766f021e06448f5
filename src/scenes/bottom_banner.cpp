#include "scenes/bottom_banner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/app_context.h"
#include "engine/engine.h"
#include "engine/web/url.h"
#include "scenes/banners.h"

namespace tarvik {

namespace {

// Device pixels per content unit, kept to four decimals as the banner server is told.
double fourDecimals(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.04f", v);
    return std::strtod(text, nullptr);
}

// A size in pixels that has a fraction is raised to the next whole number (a hair of
// rounding noise in 800 x 1.5 is no fraction).
int wholePixelsUp(double v) { return static_cast<int>(std::ceil(v - 1e-7)); }

} // namespace

ScreenScale screenScaleFor(const engine::SystemInfo& system, double contentWidth, double contentHeight, ContentScaling scaling) {
    ScreenScale s;
    // The device reports its screen in portrait; the game lays out in landscape.
    const double w = std::max(system.screenWidth, system.screenHeight);
    const double h = std::min(system.screenWidth, system.screenHeight);
    if (w <= 0 || h <= 0 || contentWidth <= 0 || contentHeight <= 0) return s;
    if (scaling == ContentScaling::Crop) {
        const double pixelsPerUnit = std::max(w / contentWidth, h / contentHeight);
        s.unitsPerPixelX = s.unitsPerPixelY = 1 / pixelsPerUnit;
    } else {
        s.unitsPerPixelX = contentWidth / w;
        s.unitsPerPixelY = contentHeight / h;
    }
    s.scaleX = fourDecimals(1 / s.unitsPerPixelX);
    s.scaleY = fourDecimals(1 / s.unitsPerPixelY);
    s.screenWidth = wholePixelsUp(contentWidth * s.scaleX);
    s.screenHeight = wholePixelsUp(contentHeight * s.scaleY);
    return s;
}

BottomBanner::BottomBanner(AppContext& app, Banners& banners) : app_(app), banners_(banners) {
    auto& display = app.engine.display();
    const ContentScaling scaling = contentSizeFor(app.engine.system.model, app.engine.system.screenHeight).scaling;
    scale_ = screenScaleFor(app.engine.system, display.contentWidth(), display.contentHeight(), scaling);
}

BottomBanner::~BottomBanner() {
    if (closeTimer_) app_.engine.clock.cancel(closeTimer_);
}

engine::Bounds BottomBanner::bannerRect() const {
    auto& display = app_.engine.display();
    const double cw = display.contentWidth(), ch = display.contentHeight();
    const double width = std::floor(320 * scale_.unitsPerPixelX);
    const double height = std::floor(50 * scale_.unitsPerPixelY);
    const double left = std::floor(cw / 2 - width / 2);
    const double top = std::floor(ch - height);
    return {left, top, left + width, top + height};
}

std::string BottomBanner::bannerUrl() const {
    return banners_.baseUrl() + "index.php?aw=" + std::to_string(scale_.screenWidth) + "&ah=" + std::to_string(scale_.screenHeight);
}

bool BottomBanner::urlFilter(const engine::UrlRequest& request) {
    if (request.isError()) {
        std::fprintf(stderr, "Error: %s\n", request.errorMessage.c_str());
        return false;
    }
    // Only the maker's banner pages load in the strip: same scheme, host and port as
    // the base address and a path under it. A mere mention of the base address
    // elsewhere in a URL (http://elsewhere/?u=<base>) does not make it ours.
    if (!engine::isUrlUnder(request.url, banners_.baseUrl())) {
        // Only a player's tap on a link leaves for the system browser; a server that
        // redirects the strip elsewhere is simply declined.
        if (!request.isRedirect) banners_.browser.open(request.url);
        return false;
    }
    return true;
}

void BottomBanner::show() {
    const engine::Bounds r = bannerRect();
    engine::WebViewOptions options;
    options.hasBackground = false;
    options.urlFilter = [this](const engine::UrlRequest& request) { return urlFilter(request); };
    banners_.webViews.show(r.xMin, r.yMin, r.width(), r.height(), bannerUrl(), options);
    auto& clock = app_.engine.clock;
    if (closeTimer_) clock.cancel(closeTimer_);
    // The banner is tied to no scene: this closes whichever web view is open by then.
    closeTimer_ = clock.performWithDelay(kShowMs, [this] {
        banners_.webViews.close();
        closeTimer_ = 0;
        isShowBanner = false;
    });
    isShowBanner = true;
}

} // namespace tarvik
