#pragma once
// The garage: a receding row of ten closed garages (the carousel) with the shown
// vehicle standing before the open doors. The arrows and a horizontal swipe step
// through the vehicles; the exit button makes an owned vehicle the current one.
//
// The row is a list of garage images kept sorted by x. A move gives every garage the
// slot (x and scale) of its neighbour and tweens it there; a garage that ends up wholly
// off one side of the screen is moved to the other end of the row, and each such
// recycle rebuilds the vehicle. While any garage is still moving, input is ignored.
#include <memory>
#include <string>
#include <vector>

#include "core/button.h"
#include "core/scene.h"
#include "core/screen.h"
#include "engine/display/image.h"
#include "engine/display/shape.h"
#include "scenes/garage_vehicle.h"

namespace tarvik {

class Garage : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    static constexpr int kGarages = 10;
    static constexpr double kStep = 0.74;         ///< scale of each garage to the one before
    static constexpr double kMoveMs = 500;
    static constexpr double kSwipeThreshold = 10;  ///< content pixels

    void build(const engine::GroupPtr& root) override;
    void unloadMe() override;

    /// Left arrow, or a swipe to the left.
    void next();
    /// Right arrow, or a swipe to the right.
    void previous();
    /// The exit button.
    void exit();

    // What the scene shows (read by tests and tools).
    int chosenIndex() const { return chosen_; }
    int pending() const { return pending_; }
    /// The row from left to right.
    std::vector<engine::ImagePtr> row() const;
    /// "car" + the index of the vehicle on show, or empty while none is.
    const std::string& vehicleModule() const { return vehicle_.module; }
    const engine::GroupPtr& vehicleGroup() const { return vehicleGroup_; }

private:
    struct Slot {
        double x, scale;
    };
    struct Bay {
        engine::ImagePtr image;
        Slot target;  ///< where its running tween ends (or where it stands)
    };

    void placeRow();
    void moveRow(std::vector<Slot> slots, bool forward);
    void arrived(const std::weak_ptr<engine::Image>& image, bool forward);
    Bay* bayOf(const engine::Image* image);
    double widthAt(double scale) const;
    void sortRow();

    void showVehicle();
    void rebuildVehicle();
    void hideVehicle();
    void swing(const std::weak_ptr<engine::Image>& light);
    bool onSwipe(const engine::TouchEvent& e);
    int vehicleCount() const;
    bool owned(int index) const;
    void tap();

    engine::GroupPtr layer_;
    std::vector<Bay> bays_;
    engine::ImagePtr door1_, door2_, light_, lock_;
    engine::RectPtr swipe_;
    engine::GroupPtr vehicleGroup_;
    GarageVehicle vehicle_;
    int chosen_ = 1;
    int pending_ = 0;
    double swipeStartX_ = 0;  ///< where the last touch on the swipe area began
};

} // namespace tarvik
