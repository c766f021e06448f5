#include "app/app_services.h"

#include "story/dialog_runner.h"

#include "tracks/countdown.h"

#include "scenes/banners.h"

namespace tarvik {

AppServices::AppServices() = default;
AppServices::~AppServices() = default;

void installAppServices(AppContext& context, AppServices& services) {
    // The race and quest clock: one for the whole run.
    services.countdown = std::make_unique<Countdown>(context);
    context.countdown = services.countdown.get();
    // The dialog engine: its state outlives every board and scene.
    services.dialog = std::make_unique<DialogRunner>(context);
    context.dialog = services.dialog.get();
    // The promotion views: the bottom banner outlives the menu that opened it.
    services.banners = std::make_unique<Banners>(context);
    context.banners = services.banners.get();
}

void startAppServices(AppContext& context, AppServices& /*services*/) {
    // Once the save store is open: build the dialog script.
    context.dialog->init();
}

} // namespace tarvik
