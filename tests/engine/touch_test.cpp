/*
 * Feeds made-up touches and keys to the input classes and compares a log of who was called, in
 * what order. A touch goes to the topmost object under the finger and on to those below until a
 * handler returns true to claim it; hidden objects are passed over, and focus sends a finger's
 * later phases to one object. Keys follow the same claiming rule, from the newest listener to the
 * oldest, while named events reach all their listeners whatever these do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shape.h"
#include "engine/input/event_bus.h"
#include "engine/input/touch_dispatcher.h"

using namespace engine;

namespace {
struct TouchFixture : ::testing::Test {
    DispatchQueue dispatch;
    TouchDispatcher touch{dispatch};
    GroupPtr stage = std::make_shared<Group>();
    std::vector<std::string> log;
    TouchFixture() { touch.addRoot(stage.get()); }

    // Objects are anchored at their centre, so x and y give the middle of the box, not a corner.
    // Boxes inserted later lie above earlier ones.
    RectPtr box(Group& parent, const std::string& name, double x, double y, double w, double h, bool claims = true) {
        auto r = std::make_shared<Rect>(w, h);
        r->x = x;
        r->y = y;
        r->name = name;
        // The name and the claim are captured by value because the handler runs long after box()
        // has returned. It does not capture r, which would make the object hold itself alive.
        r->onTouch = [this, name, claims](const TouchEvent& e) {
            log.push_back(name + ":" + phaseName(e.phase));
            return claims;
        };
        parent.insert(r);
        return r;
    }
};
} // namespace

TEST_F(TouchFixture, TheTopmostObjectUnderTheFingerGetsItFirstAndAClaimStopsIt) {
    box(*stage, "below", 100, 100, 100, 100);
    box(*stage, "above", 100, 100, 50, 50, /*claims*/ false);
    // "above" spans 75 to 125 and does not claim, so the touch goes on to "below", which spans 50
    // to 150.
    touch.inject(TouchPhase::Began, 100, 100, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"above:began", "below:began"}));
    log.clear();
    // Finger 0 has not been lifted, so finger 1 is dropped before any object is asked.
    touch.inject(TouchPhase::Began, 140, 140, 1);  // outside "above", inside "below"
    EXPECT_EQ(log, (std::vector<std::string>{}));  // single touch: a second finger is ignored
}

TEST_F(TouchFixture, HiddenObjectsNeverTakeTouchesTransparentOnesDo) {
    auto hidden = box(*stage, "hidden", 100, 100, 100, 100);
    auto clear = box(*stage, "clear", 300, 100, 100, 100);
    hidden->isVisible = false;
    clear->alpha = 0;
    touch.inject(TouchPhase::Began, 100, 100, 0);
    touch.inject(TouchPhase::Ended, 100, 100, 0);
    touch.inject(TouchPhase::Began, 300, 100, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"clear:began"}));
    // Hiding a whole group hides its children from touches too.
    auto g = std::make_shared<Group>();
    stage->insert(g);
    box(*g, "child", 500, 100, 50, 50);
    g->isVisible = false;
    log.clear();
    // Finger 0 is lifted from "clear" first, so that the next touch is a fresh one. The missing
    // child entry is then due to the hidden group alone.
    touch.inject(TouchPhase::Ended, 300, 100, 0);
    touch.inject(TouchPhase::Began, 500, 100, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"clear:ended"}));
}

TEST_F(TouchFixture, EdgesCountAsInside) {
    box(*stage, "b", 100, 100, 100, 100);  // spans 50..150
    // The point is the top right corner, so it tests the largest x and the smallest y at once.
    touch.inject(TouchPhase::Began, 150, 50, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b:began"}));
}

TEST_F(TouchFixture, AFocusedObjectGetsEveryLaterPhaseWhereverTheFingerGoes) {
    auto a = box(*stage, "a", 100, 100, 100, 100);
    box(*stage, "b", 400, 100, 100, 100);
    // Replaces the handler from box() with one that takes the focus for its finger as the touch
    // begins.
    a->onTouch = [&](const TouchEvent& e) {
        log.push_back(std::string("a:") + phaseName(e.phase));
        if (e.phase == TouchPhase::Began) touch.setFocus(a.get(), e.id);
        return true;
    };
    touch.inject(TouchPhase::Began, 100, 100, 0);
    // The finger is now over b and outside a, so only the focus can bring this phase to a.
    touch.inject(TouchPhase::Moved, 400, 100, 0);
    touch.inject(TouchPhase::Ended, 400, 100, 0);
    touch.inject(TouchPhase::Began, 400, 100, 0);  // focus ended with the touch
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:ended", "b:began"}));
}

TEST_F(TouchFixture, MultitouchDeliversEachFingerAndAHandlerMayRemoveItsOwnObject) {
    auto a = box(*stage, "a", 100, 100, 100, 100);
    box(*stage, "b", 400, 100, 100, 100);
    touch.setMultitouch(true);
    touch.inject(TouchPhase::Began, 100, 100, 1);
    touch.inject(TouchPhase::Began, 400, 100, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began"}));
    // The local pointer a keeps the object, and with it the running handler, alive after
    // removeSelf() has taken it out of the tree.
    a->onTouch = [&](const TouchEvent&) {
        a->removeSelf();
        return true;
    };
    touch.inject(TouchPhase::Moved, 100, 100, 1);
    EXPECT_TRUE(a->isRemoved());
    log.clear();
    touch.inject(TouchPhase::Moved, 100, 100, 1);
    EXPECT_TRUE(log.empty());
}

TEST(EventBus, KeysGoNewestFirstUntilClaimedAndNamedEventsReachEveryListener) {
    DispatchQueue d;
    EventBus bus{d};
    std::vector<std::string> log;
    bus.addKeyListener([&](const KeyEvent& k) {
        log.push_back("old:" + k.keyName);
        return true;
    });
    auto id = bus.addKeyListener([&](const KeyEvent& k) {
        log.push_back("new:" + k.keyName);
        return k.keyName == "back";
    });
    // "back" is claimed by the newer listener and never reaches the older one; "left" is passed
    // on, and the older one claims it.
    EXPECT_TRUE(bus.dispatchKey({"back", true}));
    EXPECT_TRUE(bus.dispatchKey({"left", true}));
    bus.removeKeyListener(id);
    bus.dispatchKey({"back", true});
    EXPECT_EQ(log, (std::vector<std::string>{"new:back", "new:left", "old:left", "old:back"}));

    int over = 0;
    auto l1 = bus.addEventListener("game_over", [&] { ++over; });
    // The first dispatch adds 1 + 10, though l1 is removed during it. The second adds 10 and
    // removes l1 again, which must do no harm. The "other" event adds nothing, so the total is 21.
    bus.addEventListener("game_over", [&] {
        over += 10;
        bus.removeEventListener(l1);
    });
    bus.dispatchEvent("game_over");
    bus.dispatchEvent("game_over");
    bus.dispatchEvent("other");
    EXPECT_EQ(over, 21);
    EXPECT_EQ(bus.listenerCount("game_over"), 1u);
}
