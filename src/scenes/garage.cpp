#include "scenes/garage.h"

#include <algorithm>
#include <cmath>

#include "core/corner_button.h"
#include "core/director.h"
#include "core/focus_ring.h"
#include "core/functions.h"
#include "core/screen.h"
#include "core/settings.h"
#include "engine/engine.h"

namespace tarvik {

namespace {
// A tween ends on its target only up to rounding; the edge tests allow for that.
constexpr double kEdgeSlack = 1e-6;
constexpr double kGarageW = 280, kGarageH = 423, kRowTop = 150;
constexpr double kChevron = 0.22;  ///< the arrows' chevron, as a part of their strip's height
} // namespace

void Garage::build(const engine::GroupPtr& root) {
    auto& eng = app.engine;
    auto& d = eng.display();
    auto& s = app.settings;

    chosen_ = std::clamp(s.store.game.currentcar, 1, std::max(1, vehicleCount()));
    layer_ = root;

    placeRow();

    door1_ = d.newImageRect(layer_.get(), "media/menu/total/garagedoor1.png", 53 / s.profile.wQ, 233 / s.profile.hQ);
    door1_->x = 512 / s.profile.wQ;
    door1_->y = 266 / s.profile.hQ;
    door1_->name = "garageDoor1";
    door2_ = d.newImageRect(layer_.get(), "media/menu/total/garagedoor2.png", 139 / s.profile.wQ, 189 / s.profile.hQ);
    door2_->x = 611 / s.profile.wQ;
    door2_->y = 264 / s.profile.hQ;
    door2_->name = "garageDoor2";

    auto frame = app.functions.newScreenPicture(layer_.get(), "media/menu/total/bggarage.png");
    frame->name = "garageFrame";

    showVehicle();

    light_ = d.newImageRect(layer_.get(), "media/menu/total/garagelight.png", 1762 / s.profile.wQ, 799 / s.profile.hQ);
    light_->anchorX = 0.5;
    light_->anchorY = 0;
    light_->x = 817 / s.profile.wQ;
    light_->y = -75 / s.profile.hQ;
    light_->name = "garageLight";
    swing(light_);

    // Both sides divided by wQ: the badge stays square on every screen.
    lock_ = d.newImageRect(layer_.get(), "media/menu/total/carlock.png", 200 / s.profile.wQ, 200 / s.profile.wQ);
    lock_->x = 690 / s.profile.wQ;
    lock_->y = 280 / s.profile.hQ;
    lock_->name = "carLock";
    // The badge tells about the vehicle shown on entry as well as after a move.
    lock_->isVisible = !owned(chosen_);

    swipe_ = d.newRect(layer_.get(), 0, 125 / s.profile.hQ, s.profile.dWidth, 310 / s.profile.hQ);
    swipe_->anchorX = 0;
    swipe_->anchorY = 0;
    swipe_->alpha = 0;
    swipe_->name = "swipeArea";
    swipe_->onTouch = [this](const engine::TouchEvent& e) { return onSwipe(e); };

    auto arrow = [&](const char* image, const char* name, bool isNext) {
        return addMenuButton(app, *layer_, {.name = name, .image = image, .over = ""}, [this, isNext] {
            if (isNext) next();
            else previous();
        });
    };
    auto left = arrow("media/menu/total/barmoveleft.png", "arrowNext", true);
    left->x = left->defaultImage->width() / 2;
    left->y = s.profile.dHeight / 2;
    auto right = arrow("media/menu/total/barmoveright.png", "arrowPrevious", false);
    right->x = s.profile.dWidth - right->defaultImage->width() / 2;
    right->y = s.profile.dHeight / 2;

    auto caption = d.newImage(layer_.get(), "media/menu/" + s.store.game.lng + "/select.png");
    caption->anchorX = 0;
    caption->anchorY = 0;
    caption->name = "selectCaption";

    auto exitButton = addMenuButton(app, *layer_, {.x = 75 / s.profile.wQ, .y = 52, .name = "garageExit"}, [this] { exit(); });
    placeCornerButton(s, *exitButton, caption.get());  // at (75 / wQ, 52), kept inside the screen

    // Keys: Escape leaves, Left and Right press the arrow on that side (and show the focus
    // there), Up and Down walk exit, left arrow, right arrow.
    app.focus.addBack(exitButton);
    app.focus.add(left, focusOnMiddle(left, kChevron));
    app.focus.add(right, focusOnMiddle(right, kChevron));
    std::weak_ptr<Button> weakLeft = left, weakRight = right;
    app.focus.setKeys([this, weakLeft, weakRight](const engine::KeyEvent& k) {
        if (!k.down) return false;
        const bool isLeft = k.keyName == "left" || k.keyName == "pad_left";
        const bool isRight = k.keyName == "right" || k.keyName == "pad_right";
        if (!isLeft && !isRight) return false;
        auto pressed = (isLeft ? weakLeft : weakRight).lock();
        if (!pressed) return false;
        app.focus.focusOn(pressed.get());
        FocusRing::tapControl(app.engine, pressed);
        return true;
    });
}

void Garage::unloadMe() {
    if (swipe_) swipe_->onTouch = nullptr;
    bays_.clear();
    vehicle_ = {};
    vehicleGroup_.reset();
    endLiveness();
}

int Garage::vehicleCount() const { return static_cast<int>(app.settings.store.cars.size()); }

bool Garage::owned(int index) const {
    auto it = app.settings.store.cars.find(index);
    return it != app.settings.store.cars.end() && it->second.unlock == 1;
}

void Garage::tap() { app.functions.playSound(app.functions.tapSound); }

double Garage::widthAt(double scale) const { return kGarageW / app.settings.profile.wQ * scale; }

// Garage i (1 to 10) at scale 0.74^(i-2): the first just off the left edge, the second
// (scale 1, x = 0) the current one, each further one at the right edge of the one before.
void Garage::placeRow() {
    auto& d = app.engine.display();
    auto& s = app.settings;
    double x = 0;
    for (int i = 1; i <= kGarages; ++i) {
        const double scale = std::pow(kStep, i - 2);
        auto img = d.newImageRect(layer_.get(), "media/menu/total/garageclose.png", kGarageW / s.profile.wQ, kGarageH / s.profile.hQ);
        img->anchorX = 0;
        img->anchorY = 0;
        img->scale(scale);
        img->y = kRowTop / s.profile.hQ;
        if (i == 1) x = -widthAt(scale);
        img->x = x;
        img->name = "garage" + std::to_string(i);
        x += widthAt(scale);
        bays_.push_back({img, {img->x, scale}});
    }
}

std::vector<engine::ImagePtr> Garage::row() const {
    std::vector<engine::ImagePtr> out;
    for (const auto& b : bays_) out.push_back(b.image);
    return out;
}

Garage::Bay* Garage::bayOf(const engine::Image* image) {
    for (auto& b : bays_)
        if (b.image.get() == image) return &b;
    return nullptr;
}

void Garage::sortRow() {
    std::stable_sort(bays_.begin(), bays_.end(), [](const Bay& a, const Bay& b) { return a.target.x < b.target.x; });
}

void Garage::next() {
    tap();
    if (pending_ > 0 || chosen_ >= vehicleCount()) return;
    hideVehicle();
    ++chosen_;
    // The first garage takes a slot one step larger; every other one takes the slot of
    // the garage before it.
    std::vector<Slot> slots;
    const Bay& first = bays_.front();
    const double width = first.image->width() * first.image->xScale;
    const double s = first.image->xScale / kStep;
    double x;
    if (s > 1.2) x = first.image->x - width * s;
    else if (s > 0.98) x = 0;
    else x = first.image->x - width / s;
    slots.push_back({x, s});
    for (size_t i = 1; i < bays_.size(); ++i) slots.push_back({bays_[i - 1].image->x, bays_[i - 1].image->xScale});
    moveRow(std::move(slots), true);
}

void Garage::previous() {
    tap();
    if (pending_ > 0 || chosen_ <= 1) return;
    hideVehicle();
    --chosen_;
    // Every garage but the last takes the slot of the garage after it; the last one
    // steps one slot further away.
    std::vector<Slot> slots;
    for (size_t i = 0; i + 1 < bays_.size(); ++i) slots.push_back({bays_[i + 1].image->x, bays_[i + 1].image->xScale});
    const Bay& last = bays_.back();
    slots.push_back({last.image->x + last.image->width() * last.image->xScale, last.image->xScale * kStep});
    moveRow(std::move(slots), false);
}

void Garage::moveRow(std::vector<Slot> slots, bool forward) {
    for (size_t i = 0; i < bays_.size(); ++i) {
        Bay& bay = bays_[i];
        bay.target = slots[i];
        ++pending_;
        engine::TweenDef t;
        t.time = kMoveMs;
        t.x = slots[i].x;
        t.xScale = slots[i].scale;
        t.yScale = slots[i].scale;
        std::weak_ptr<engine::Image> image = bay.image;
        t.onComplete = [this, image, alive = aliveToken(), forward] {
            if (!alive) return;
            arrived(image, forward);
        };
        app.engine.tweens.to(bay.image, t);
    }
}

void Garage::arrived(const std::weak_ptr<engine::Image>& weak, bool forward) {
    auto image = weak.lock();
    if (engine::notExist(image)) return;  // the scene was left
    Bay* bay = bayOf(image.get());
    if (!bay) return;
    --pending_;
    // Land exactly on the slot, so that rounding never carries over from move to move.
    image->x = bay->target.x;
    image->scale(bay->target.scale);
    const double width = widthAt(bay->target.scale);
    // The neighbours are read at their slots: a tween that ends in this same frame may
    // not have been applied yet.
    if (forward) {
        if (image->x + width >= -kEdgeSlack) return;
        const Slot last = bays_.back().target;
        bay->target = {last.x + widthAt(last.scale), last.scale * kStep};
    } else {
        if (image->x < app.settings.profile.dWidth - kEdgeSlack) return;
        const Slot first = bays_.front().target;
        const double scale = first.scale / kStep;
        bay->target = {first.x - widthAt(scale), scale};
    }
    image->x = bay->target.x;
    image->scale(bay->target.scale);
    sortRow();
    rebuildVehicle();
}

void Garage::hideVehicle() {
    if (vehicleGroup_) vehicleGroup_->isVisible = false;
    door1_->isVisible = false;
    door2_->isVisible = false;
}

void Garage::showVehicle() {
    auto& eng = app.engine;
    auto& s = app.settings;
    door1_->isVisible = true;
    door2_->isVisible = true;

    // The outer group stands at the vehicle's bottom-left corner and carries the
    // preview scale; the vehicle is built inside it and shifted so that its bounds
    // begin at the outer group's origin.
    vehicleGroup_ = eng.display().newGroup(layer_.get());
    vehicleGroup_->name = "garageCar";
    auto body = eng.display().newGroup(vehicleGroup_.get());
    vehicle_ = buildGarageVehicle(app, *body, chosen_);
    if (body->numChildren() > 0) {
        const engine::Bounds b = body->contentBounds();
        const engine::Point origin = vehicleGroup_->contentToLocal({0, 0});
        body->x = origin.x - b.xMin;
        body->y = origin.y - b.yMax;
    }
    vehicleGroup_->scale(s.profile.scaleCarMenu);
    vehicleGroup_->x = 500 / s.profile.wQ;
    vehicleGroup_->y = 355 / s.profile.hQ;

    engine::TweenDef roll;
    roll.time = 500;
    roll.x = 590 / s.profile.wQ;
    eng.tweens.to(vehicleGroup_, roll);
    for (const auto& wheel : {vehicle_.frontWheel, vehicle_.rearWheel}) {
        if (!wheel) continue;
        engine::TweenDef spin;
        spin.time = 500;
        spin.rotation = 560;
        eng.tweens.to(wheel, spin);
    }

    if (lock_) {
        lock_->isVisible = !owned(chosen_);
        lock_->toFront();
    }
    if (swipe_) swipe_->toFront();
}

void Garage::rebuildVehicle() {
    cleanGroup(vehicleGroup_);
    vehicleGroup_.reset();
    vehicle_ = {};  // the former vehicle goes with it
    showVehicle();
}

void Garage::swing(const std::weak_ptr<engine::Image>& weak) {
    auto light = weak.lock();
    if (engine::notExist(light)) return;
    engine::TweenDef t;
    t.time = 1500;
    t.rotation = light->rotation > 0 ? -5 : 5;
    t.easing = engine::Easing::InOutQuad;  // a pendulum slows at each end
    t.onComplete = [this, weak, alive = aliveToken()] {
        if (alive) swing(weak);
    };
    app.engine.tweens.to(light, t);
}

// The swipe area never claims a touch, so the buttons beneath it still get theirs; it
// sees a touch end only when the finger is lifted over it.
bool Garage::onSwipe(const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) {
        swipeStartX_ = e.x;
        return false;
    }
    if (e.phase != engine::TouchPhase::Ended && e.phase != engine::TouchPhase::Cancelled) return false;
    // A touch that began elsewhere and is lifted here has no start of its own on the
    // area; the x remembered is then an older touch's.
    if (!swipe_->contentBounds().contains(e.xStart, e.yStart)) return false;
    const double dx = e.x - swipeStartX_;
    if (dx <= -kSwipeThreshold) next();
    else if (dx >= kSwipeThreshold) previous();
    return false;
}

void Garage::exit() {
    tap();
    if (pending_ > 0) return;
    auto& s = app.settings;
    if (chosen_ != s.store.game.currentcar && owned(chosen_)) s.store.setCar(chosen_);
    app.director.changeScene(scene::kBar);
}

std::unique_ptr<Scene> newGarageScene(AppContext& app) { return std::make_unique<Garage>(app, scene::kGarage); }

} // namespace tarvik
