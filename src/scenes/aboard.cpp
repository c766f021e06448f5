#include "scenes/aboard.h"

#include <utility>

#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "engine/web/url.h"
#include "scenes/banners.h"

namespace tarvik {

std::shared_ptr<Aboard> Aboard::create(AppContext& app) {
    std::shared_ptr<Aboard> board(new Aboard(app));
    auto& display = app.engine.display();
    board->deviceWidth = display.contentWidth();
    board->deviceHeight = display.contentHeight();
    board->actualDeviceWidth = app.engine.system.screenWidth;
    board->actualDeviceHeight = app.engine.system.screenHeight;
    return board;
}

std::string Aboard::boardUrl() const {
    int w = actualDeviceWidth, h = actualDeviceHeight;
    // A device that reports its pixels in portrait while the game lays out in landscape.
    if (w < h && deviceWidth > deviceHeight) std::swap(w, h);
    return app_.banners->baseUrl() + "index.php?type=board&aw=" + std::to_string(w) + "&ah=" + std::to_string(h) +
           "&owner=tarvik2&platform=" + engine::percentEncode(app_.settings.profile.platform);
}

void Aboard::show() {
    auto& eng = app_.engine;
    auto self = shared_from_this();  // the handler keeps the board alive until it is removed
    auto id = std::make_shared<engine::EventBus::Id>(0);
    *id = eng.events.addKeyListener([self](const engine::KeyEvent& key) {
        if (key.keyName == "back" && !key.down) {
            auto& e = self->app_.engine;
            e.clock.performWithDelay(5, [self] { self->app_.banners->webViews.close(); });
        }
        return true;  // while the board's handler is installed no key goes further
    });
    engine::WebViewOptions options;
    options.hasBackground = true;
    // However the board closes (the back key, the banner's timer, another view opening),
    // its key handler goes with it: no key may stay swallowed afterwards.
    options.onClosed = [&eng, id] { eng.events.removeKeyListener(*id); };
    app_.banners->webViews.show(0, 0, deviceWidth, deviceHeight, boardUrl(), options);
}

} // namespace tarvik
