#include "app/app_services.h"

#include "story/dialog_data.h"

#include "tracks/countdown.h"

#include "scenes/banners.h"

namespace tarvik {

void installAppServices(AppContext& context, AppServices& services) {
    // The race and quest clock: one for the whole run.
    auto countdown = std::make_shared<Countdown>(context);
    context.countdown = countdown.get();
    services.owned.push_back(countdown);
    // The dialog engine: its state outlives every board and scene.
    auto dialogdata = std::make_shared<DialogData>(context);
    context.dialogdata = dialogdata.get();
    services.owned.push_back(dialogdata);
    // The promotion views: the bottom banner outlives the menu that opened it.
    auto banners = std::make_shared<Banners>(context);
    context.banners = banners.get();
    services.owned.push_back(banners);
}

void startAppServices(AppContext& context, AppServices& /*services*/) {
    // Once the save store is open: build the dialog script.
    context.dialogdata->init();
}

} // namespace tarvik
