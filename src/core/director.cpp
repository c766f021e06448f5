#include "core/director.h"

#include <cstdio>

#include "core/focus_ring.h"
#include "core/functions.h"
#include "engine/engine.h"

namespace tarvik {

Director::Director(AppContext& app) : directorView(std::make_shared<engine::Group>()), app_(app) { directorView->name = "directorView"; }

bool Director::changeScene(const std::string& name) {
    if (!findScene(name)) {
        std::fprintf(stderr, "tarvik: there is no scene \"%s\"\n", name.c_str());
        return false;
    }
    app_.engine.dispatch.afterDispatch([this, name] { switchNow(name); });
    return true;
}

void Director::switchNow(const std::string& name) {
    if (current_) {
        current_->unloadMe();
        cleanGroup(currentView);
        currentView.reset();
        current_.reset();  // the scene's members go with it; its next visit starts afresh
    }
    // Keys start afresh on every screen: the new scene registers its own controls.
    app_.focus.clear();
    currentName_ = name;
    current_ = (*findScene(name))(app_);
    currentView = current_->create();
    if (currentView) directorView->insert(currentView);
}

} // namespace tarvik
