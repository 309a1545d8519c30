// The map objects on the built data set. A game day with every map object running (teams, raids,
// villages with every programme, reserves, fields, the fire base, the genetic site) costs the
// clock's day, the object list's tick with its monthly payments averaged in, and the message
// queue; it is measured without the population step of every tenth day (the grid's, measured by
// world_bench) and once more with it. The 30 headless years run a scripted player's deals.
// Every figure is also a ratio to a memcpy of the 1024x768 16-bit surface (vs_memcpy) measured in
// this same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "deal_script.h"
#include "world/anti_poaching_team.h"
#include "world/deal_operations.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/game_session.h"
#include "world/map_grid.h"
#include "world/map_object_list.h"
#include "world/message_queue.h"
#include "world/village.h"
#include "world_driver.h"

#include "bench_timing.h"

namespace {

using namespace benchtime;


void BM_SurfaceMemcpy(benchmark::State& state) {
    auto* a = static_cast<uint8_t*>(std::aligned_alloc(64, kSurfaceBytes));
    auto* b = static_cast<uint8_t*>(std::aligned_alloc(64, kSurfaceBytes));
    std::memset(a, 0x5a, kSurfaceBytes);
    for (auto _ : state) {
        std::memcpy(b, a, kSurfaceBytes);
        benchmark::DoNotOptimize(b);
        benchmark::ClobberMemory();
    }
    std::free(a);
    std::free(b);
}
BENCHMARK(BM_SurfaceMemcpy)->Unit(benchmark::kMicrosecond);

// Every object at work, with money enough that nothing stops: each team and raid on a block of
// its own, every field on cells that allow it, all villages with education, grants and
// ecotourism, every reserve protected, the fire base and the genetic site running.
bool everythingRunning() {
    WorldDriver driver;
    std::string error;
    if (!driver.start(TAIGRUN_GAME_DIR, 1, 1, error)) return false;
    DealSelection& selection = DealSelection::get();
    FinanceModel& finance = FinanceModel::get();
    MapObjectList& list = MapObjectList::get();
    int32_t block = 0;
    for (const auto& o : list.objects()) {
        if (o->type != kObjPoaTeam && o->type != kObjRaidTeam) continue;
        const bool raid = o->type == kObjRaidTeam;
        selection.select(raid ? kDealIdRei : kDealIdPoa);
        o->setFlags(kObjPicked);
        const int32_t x = 4 + (block % 12) * 5, y = 10 + (block / 12) * 12;
        ++block;
        markRect(raid ? CellRect{x, y, x, y} : CellRect{x, y, x + 2, y + 2});
        startDeal(selection.dealId);
    }
    for (int32_t id : {kDealIdFodSoy, kDealIdFodSol, kDealIdFodRoe, kDealIdFodMus, kDealIdFirPrp, kDealIdFirBrk}) {
        selection.select(id);
        const DealType* t = dealTypeById(id);
        markMatching(CellRect{0, 0, 63, 63}, t->allowBit, t->cellBit);
        startDeal(id);
    }
    for (const auto& o : list.objects()) {
        if (o->type == kObjReserve) o->setFlags(kObjWorking);
        if (o->type == kObjVillage) o->setFlags(kVilEducation | kVilParkGrant | kVilEcotourism);
        if (o->type == kObjFireBase || o->type == kObjGenetic) o->setFlags(kObjWorking);
        o->updateYearlyCost();
    }
    selection.clear();
    for (int32_t a = kAccountCommon; a <= kAccountFod; ++a) finance.add(a, 1000000000);
    return true;
}

void BM_ObjectDay(benchmark::State& state) {
    if (!everythingRunning()) return state.SkipWithError("no built data set");
    GameClock& clock = GameClock::get();
    MapGrid& grid = MapGrid::get();
    const bool withPopulation = state.range(0) != 0;
    if (!withPopulation) grid.stopListening(&clock);
    MapObjectList& list = MapObjectList::get();
    MessageQueue& queue = MessageQueue::get();
    int32_t working = 0;
    for (const auto& o : list.objects()) working += o->working();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        clock.nextDay();
        list.tick();
        queue.dispatch();
        benchmark::ClobberMemory();
        if (clock.year() >= 29) state.SkipWithError("ran past the game's 30 years");
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    state.counters["us_per_day"] = ns / 1000.0;
    state.counters["vs_memcpy"] = ns / memcpyNs();
    state.counters["working"] = working;
    if (!withPopulation) clock.subscribe(&grid);
}
// 3650 days: ten years, so that every payment, yearly check and raid's end is averaged in.
BENCHMARK(BM_ObjectDay)->Arg(0)->Arg(1)->Iterations(3650)->Unit(benchmark::kMicrosecond);

// 30 headless years of the medium player's deals through the session's tick, from a fresh game.
void BM_ThirtyYearsWithDeals(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WorldDriver driver;
        std::string error;
        if (!driver.start(TAIGRUN_GAME_DIR, 1, 1, error)) return state.SkipWithError("no built data set");
        DealScript script(DealPlan::Medium);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int32_t days = driver.run(30 * 365, nullptr, [&script] { script.day(); });
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        if (days != 30 * 365) state.SkipWithError("the 30 years did not run");
    }
    const double ns = total / double(state.iterations());
    state.counters["seconds"] = ns / 1e9;
    state.counters["vs_memcpy"] = ns / memcpyNs();
}
BENCHMARK(BM_ThirtyYearsWithDeals)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
