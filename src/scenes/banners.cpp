/*
 * Joins the banner server's address with the pages' path and builds the shared promotion views;
 * trailing slashes go first, so "host//" gives "host/baners/".
 */
#include "scenes/banners.h"

#include "core/app_context.h"
#include "engine/engine.h"

namespace tarvik {

std::string bannerBaseUrl(const std::string& server) {
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/baners/";
}

Banners::Banners(AppContext& app)
    : baseUrl_(bannerBaseUrl(app.options.bannerServer)),
      webViews(app.engine),
      browser(app.options.browserCommand),
      bottomBanner(app, *this) {}

} // namespace tarvik
