#pragma once
// The bottom banner: a 320 x 50 device-pixel web view centred on the bottom edge of the
// screen, showing the maker's banner page for 60 seconds whatever screen is showing by
// then. Links that leave the maker's banner pages open in the system browser.
#include <string>

#include "core/display_profile.h"
#include "engine/display/geometry.h"
#include "engine/time/clock.h"
#include "engine/web/web_views.h"
#include "engine/non_copyable.h"

namespace engine {
struct SystemInfo;
}

namespace tarvik {

struct AppContext;
class Banners;

/// How the device's pixels meet the content area.
struct ScreenScale {
    double unitsPerPixelX = 1, unitsPerPixelY = 1;  ///< content units per device pixel
    double scaleX = 1, scaleY = 1;                  ///< device pixels per content unit, to four decimals
    int screenWidth = 0, screenHeight = 0;          ///< the screen in device pixels, as the banner asks for it
};

/// The screen in landscape against a content area of contentWidth x contentHeight,
/// scaled as the display settings say (uniform fill with crop, or stretch per axis).
ScreenScale screenScaleFor(const engine::SystemInfo& system, double contentWidth, double contentHeight, ContentScaling scaling);

class BottomBanner : engine::NonCopyable {
public:
    static constexpr double kShowMs = 60000;

    /// Set up once at start-up: the screen's scale is read here.
    BottomBanner(AppContext& app, Banners& banners);
    ~BottomBanner();

    /// Opens the bottom banner and starts its 60 s close timer.
    void show();
    /// True while the bottom banner is open.
    bool isShowBanner = false;

    const ScreenScale& scale() const { return scale_; }
    /// The strip in content units: left, top, right, bottom.
    engine::Bounds bannerRect() const;
    /// The page the banner opens on.
    std::string bannerUrl() const;
    /// Consulted for every address the banner is about to load, and for failed loads.
    bool urlFilter(const engine::UrlRequest& request);
    /// The pending close timer, 0 when none.
    engine::Clock::Id closeTimer() const { return closeTimer_; }

private:
    AppContext& app_;
    Banners& banners_;
    ScreenScale scale_;
    engine::Clock::Id closeTimer_ = 0;
};

} // namespace tarvik
