// The game world's hot paths on the built data set. The population step is printed as a ratio to
// a plain pass that reads and writes the same grid memory (vs_plain), measured in this same run;
// every figure also as a ratio to a memcpy of the 1024x768 16-bit surface (vs_memcpy). The 30
// years on the headless driver report their ratio to one population step (vs_step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "world/game_clock.h"
#include "world/map_grid.h"
#include "world/population_model.h"
#include "world_driver.h"

#include "bench_timing.h"

namespace {

using namespace benchtime;


// A game of the built data set at the hard level, started once.
MapGrid* builtGrid() {
    static MapGrid* grid = [] {
        WorldDriver driver;
        std::string error;
        return driver.start(TAIGRUN_GAME_DIR, 2, 1, error) ? &MapGrid::get() : nullptr;
    }();
    return grid;
}

// Reads and writes what a step touches of every active cell, with no model arithmetic: the
// values, capacities and surpluses of the four species and the cell's pressure.
void plainPass(MapGrid& grid, float one) {
    for (MapCell* c = grid.firstCell(); c; c = c->next) {
        if (!c->active()) continue;
        for (int s = 0; s < kSpeciesCount; ++s) {
            SpeciesValues& v = c->species(Species(s));
            v.value = v.value * one + v.capacity * (one - 1.0f);
            v.surplus = v.surplus * one;
        }
        c->netPoaching = c->netPoaching * one;
    }
}

double plainNs() {
    static const double ns = [] {
        MapGrid* grid = builtGrid();
        float one = 1.0f;
        benchmark::DoNotOptimize(one);
        return grid ? meanNs([&] {
            plainPass(*grid, one);
            benchmark::ClobberMemory();
        })
                    : 0.0;
    }();
    return ns;
}

double stepNs() {
    static const double ns = [] {
        MapGrid* grid = builtGrid();
        return grid ? meanNs([&] {
            stepPopulation(*grid);
            benchmark::ClobberMemory();
        })
                    : 0.0;
    }();
    return ns;
}

template <class Op>
void run(benchmark::State& state, Op op) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        op();
        benchmark::ClobberMemory();
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    state.counters["vs_memcpy"] = ns / memcpyNs();
    if (plainNs() > 0) state.counters["vs_plain"] = ns / plainNs();
}

void BM_PlainGridPass(benchmark::State& state) {
    MapGrid* grid = builtGrid();
    if (!grid) return state.SkipWithError("no built data set");
    float one = 1.0f;
    benchmark::DoNotOptimize(one);
    run(state, [&] { plainPass(*grid, one); });
}
BENCHMARK(BM_PlainGridPass)->Unit(benchmark::kMicrosecond);

void BM_PopulationStep(benchmark::State& state) {
    MapGrid* grid = builtGrid();
    if (!grid) return state.SkipWithError("no built data set");
    run(state, [&] { stepPopulation(*grid); });
}
BENCHMARK(BM_PopulationStep)->Unit(benchmark::kMicrosecond);

// The tenth day as the grid runs it: totals, the step, totals and the notice.
void BM_GridTenthDay(benchmark::State& state) {
    MapGrid* grid = builtGrid();
    if (!grid) return state.SkipWithError("no built data set");
    run(state, [&] { grid->step(); });
}
BENCHMARK(BM_GridTenthDay)->Unit(benchmark::kMicrosecond);

// 30 game years through the session's tick at the hard level, from a fresh game each time.
void BM_ThirtyYearsHard(benchmark::State& state) {
    if (!builtGrid()) return state.SkipWithError("no built data set");
    const double step = stepNs();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WorldDriver driver;
        std::string error;
        driver.start(TAIGRUN_GAME_DIR, 2, 1, error);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int32_t days = driver.run(30 * 365, nullptr);
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        if (days != 30 * 365) state.SkipWithError("the 30 years did not run");
    }
    const double ns = total / double(state.iterations());
    state.counters["seconds"] = ns / 1e9;
    state.counters["vs_step"] = step > 0 ? ns / step : 0.0;
    state.counters["vs_memcpy"] = ns / memcpyNs();
}
BENCHMARK(BM_ThirtyYearsHard)->Unit(benchmark::kMillisecond)->Iterations(5);

// Starting a game: the rule tables, the thirteen pictures and the grid built from them.
void BM_StartGame(benchmark::State& state) {
    if (!builtGrid()) return state.SkipWithError("no built data set");
    run(state, [] {
        WorldDriver driver;
        std::string error;
        driver.start(TAIGRUN_GAME_DIR, 2, 1, error);
    });
}
BENCHMARK(BM_StartGame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
