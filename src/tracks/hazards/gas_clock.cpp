// Race 2's gas: haze marks pulse over the screen and the countdown clock at its top
// shows how long the player may still breathe it. The gas mask and filters give the
// time (gas_filters.h); when it runs out a filter renews it while at least two are
// left afterwards, otherwise the gas ends the race.
#include <memory>

#include "core/app_context.h"
#include "core/json_number.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "tracks/countdown.h"
#include "tracks/hazards/fallow.h"
#include "tracks/hazards/gas_filters.h"
#include "tracks/hazards/hazard.h"

namespace tarvik {

namespace {

class GasClock : public Hazard {
public:
    explicit GasClock(HazardContext& context) : Hazard(context) { bareSeconds_ = wholeNumberOr(context.params, "secondsWithoutMask", 15); }

    void buildFront(engine::Group& front) override {
        AppContext& app = context_.app;
        const Settings& s = app.settings;
        // Over the upper middle of the screen; the group is only zoomed, never moved.
        newFallow(app.engine.display(), context_.tweens, app.engine.random, front, -s.profile.dWidth / 2, 0, s.profile.dWidth,
                  s.profile.dHeight / 2);
        allowance_ = gasAllowance(app.settings.store.inventory, bareSeconds_);
        if (!app.countdown) return;
        CountdownOptions o;
        o.m = allowance_.minutes;
        o.s = allowance_.seconds;
        o.onComplete = [this, alive = aliveToken()] {
            if (alive) gasTimeOut();
        };
        app.countdown->newCountdown(&front, s.profile.dWidth / s.profile.scaleQ / 2, 0, o);
        app.countdown->run();
    }

    void free() override {
        // Every race 2 wears a filter, won, lost or left, except on the way to the saw.
        if (context_.app.settings.store.getQuest() != 4) useFilter(context_.app.settings.store);
    }

private:
    void gasTimeOut() {
        AppContext& app = context_.app;
        if (renewWithFilter(app.settings.store)) {
            CountdownOptions o;
            o.m = allowance_.minutes;
            o.s = allowance_.seconds;
            app.countdown->run(o);
            return;
        }
        context_.clock.performWithDelay(1, [this, alive = aliveToken()] {
            if (alive) lose("gas");
        });
    }

    int bareSeconds_ = 15;
    GasAllowance allowance_;
};

} // namespace

std::unique_ptr<Hazard> makeGasClock(HazardContext& context) { return std::make_unique<GasClock>(context); }

} // namespace tarvik
