#include "app/app_services.h"

namespace tarvik {

void installAppServices(AppContext& /*context*/, AppServices& /*services*/) {
    // Each app-wide object is made here, e.g.:
    //   auto countdown = std::make_shared<Countdown>(context);
    //   context.countdown = countdown.get();
    //   services.owned.push_back(countdown);
}

void startAppServices(AppContext& /*context*/, AppServices& /*services*/) {}

} // namespace tarvik
