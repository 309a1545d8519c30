// Shared set-up of the world's tests: fresh service objects, a small coefficient table with round
// numbers, pictures drawn in the test and a listener that records what it hears.
#pragma once
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_timer.h"
#include "app/observable.h"
#include "world/area_selection.h"
#include "world/cell_mark_snapshot.h"
#include "world/deal_selection.h"
#include "world/equipment.h"
#include "world/event_scheduler.h"
#include "world/finance_model.h"
#include "world/funds.h"
#include "world/game_clock.h"
#include "world/game_session.h"
#include "world/history_recorder.h"
#include "world/layer_state.h"
#include "world/leopard_counter.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/membership.h"
#include "world/message_queue.h"
#include "world/office.h"
#include "world/outcome_monitor.h"
#include "world/population_model.h"
#include "world/scenario_rules.h"
#include "world/slot_manager.h"
#include "world/world_hooks.h"
#include "world/world_install.h"

namespace worldtest {

inline void dropWorld() { resetWorldServices(); }

// Growth 1.2 for each prey species, 1.0 for leopards; ten prey feed a leopard.
inline MathTable roundTable() {
    MathTable t;
    for (PreyCoefficients* p : {&t.musk, &t.roe, &t.deer}) {
        p->dni = 10;
        p->dnm = 20;
        p->fem = 0.5f;
        p->chl = 0.5f;
        p->dth = 0.96f;
        p->prd = 0.4f;
        p->fod = 1.5f;
        p->soy = 1.25f;
        p->sol = 1.1f;
    }
    t.leo = {0.5f, 0.5f, 10.0f, 0.9f, 1.1f, 0.8f};
    t.poa.poa = 0.15f;
    t.poa.hun = 0.05f;
    t.poa.rsv = 0.3f;
    t.poa.effArea = 8000;
    t.poa.maxArea = 32000;
    t.winterSnow = 0.5f;
    t.winterFrost = 0.8f;
    t.fireGrowth[0] = 0.7f;
    t.fireCapacity[0] = 0.6f;
    t.epizootic1[0] = 0.5f;
    t.epizootic2[0] = 0.75f;
    t.deforestation = 0.5f;
    return t;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        dropWorld();
        GameTimer::create()->setFrameTicks(0);
        worldHooks() = WorldHooks{};
        populationModel().setTable(roundTable());
        setScenarioMisc(ScenarioMisc{});
    }
    void TearDown() override {
        dropWorld();
        worldHooks() = WorldHooks{};
    }

    // Timer ticks for a span of real time.
    static int64_t ticks(double seconds) { return int64_t(std::llround(seconds / double(GameTimer::get().secondsPerTick()))); }
    static void setTime(double seconds) { GameTimer::get().setFrameTicks(ticks(seconds)); }
};

struct Recorder : Listener {
    std::vector<int> codes;
    void notify(Observable*, int code) override { codes.push_back(code); }
};

// A 5-6-5 pixel whose green level is the fraction of full scale (63 steps).
inline uint16_t green(int level6) { return uint16_t(level6 << 5); }

// A picture filled by a function of the cell.
inline GridPixels picture(const std::function<uint16_t(int x, int y)>& f) {
    GridPixels p;
    p.pixels.resize(kGridCells);
    for (int y = 0; y < kGridSize; ++y)
        for (int x = 0; x < kGridSize; ++x) p.pixels[size_t(y) * kGridSize + size_t(x)] = f(x, y);
    return p;
}

// A rectangle of land (inclusive corners) with full habitat for every species and the given
// starting levels; everything else is off the map.
inline GridPictures landRect(int x0, int y0, int x1, int y1, int valueLevel = 63) {
    auto in = [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    GridPictures pics;
    for (GridPicture hp : {kPicLeopardHabitat, kPicMuskHabitat, kPicRoeHabitat, kPicDeerHabitat})
        pics[hp] = picture([=](int x, int y) { return in(x, y) ? green(63) : uint16_t(0); });
    for (GridPicture vp : {kPicLeopardValue, kPicMuskValue, kPicRoeValue, kPicDeerValue})
        pics[vp] = picture([=](int x, int y) { return in(x, y) ? green(valueLevel) : uint16_t(0); });
    return pics;
}

} // namespace worldtest
