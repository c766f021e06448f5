#pragma once
// The app-wide objects that live above the core (the countdown clock, the dialog engine,
// the promotion views). They are made once at start-up and named in the context.
#include <memory>

#include "core/app_context.h"
#include "engine/non_copyable.h"

namespace tarvik {

/// Owns the objects whose pointers the context carries; destroyed with the app, in the
/// reverse order of their making.
struct AppServices : private engine::NonCopyable {
    AppServices();
    ~AppServices();

    std::unique_ptr<Countdown> countdown;
    std::unique_ptr<DialogRunner> dialog;
    std::unique_ptr<Banners> banners;
};

/// Makes the objects and fills their pointers in `context` (when the application is made,
/// before the save store opens).
void installAppServices(AppContext& context, AppServices& services);
/// Runs their start-up work after the save store is open (e.g. building the dialog script).
void startAppServices(AppContext& context, AppServices& services);

} // namespace tarvik
