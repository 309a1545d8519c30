// The save slots on a full game of the built data set (ten years of the scripted good player at
// the hard level, so every part of the file is filled): saving a slot against writing the same
// bytes to a file in the same folder and flushing them (vs_write), loading a slot (the check of
// the whole file, then the load into the model) against reading the same bytes from the file
// (vs_read), and the session's whole load with the reset before it. Then 30 headless years of a
// full game at the hard level, in seconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "deal_script.h"
#include "sys/files.h"
#include "world/game_session.h"
#include "world/save_slot.h"
#include "world_driver.h"

namespace {

struct Fixture {
    bool ok = false;
    std::string folder;
    std::vector<uint8_t> bytes; // the game's save
};

// The game, played once, and a folder for the files.
Fixture& fixture() {
    static Fixture f = [] {
        Fixture r;
        WorldDriver driver;
        std::string error;
        if (!driver.start(TAIGRUN_GAME_DIR, 2, 1, error)) return r;
        DealScript script(DealPlan::Good);
        driver.run(10 * 365, nullptr, [&script] { script.day(); });
        r.folder = (std::filesystem::temp_directory_path() / "world_save_bench").string();
        std::filesystem::create_directories(r.folder);
        SaveSlot slot(r.folder + "/game.sav");
        if (!GameSession::get().saveOrLoad(true, slot)) return r;
        FILE* in = std::fopen((r.folder + "/game.sav").c_str(), "rb");
        if (!in) return r;
        r.bytes.resize(std::filesystem::file_size(r.folder + "/game.sav"));
        r.ok = std::fread(r.bytes.data(), 1, r.bytes.size(), in) == r.bytes.size();
        std::fclose(in);
        return r;
    }();
    return f;
}

double timeNs(const std::function<void()>& op, int rounds) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        op();
        best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The same bytes into a file of the same folder, flushed to the disk as the save flushes its own.
void writeBaseline() {
    sys::File file;
    file.open(fixture().folder + "/baseline.sav", sys::FILE_WRITE, true);
    file.write(fixture().bytes.data(), fixture().bytes.size());
    file.flush();
    file.close();
}

void readBaseline(std::vector<uint8_t>& into) {
    sys::File file;
    file.open(fixture().folder + "/game.sav", sys::FILE_READ, false);
    into.resize(fixture().bytes.size());
    file.read(into.data(), into.size());
    file.close();
}

double writeNs() {
    static const double ns = timeNs(writeBaseline, 30);
    return ns;
}

double readNs() {
    static const double ns = [] {
        std::vector<uint8_t> into;
        return timeNs([&into] { readBaseline(into); }, 200);
    }();
    return ns;
}

void report(benchmark::State& state, double ns, double baseline, const char* name) {
    state.counters["ms"] = ns / 1e6;
    state.counters[name] = baseline > 0 ? ns / baseline : 0.0;
}

void BM_WriteSameBytes(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("no built data set");
    for (auto _ : state) writeBaseline();
    report(state, writeNs(), writeNs(), "vs_write");
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_SaveSlot(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("no built data set");
    GameSession* session = &GameSession::get();
    const auto op = [session] {
        SaveSlot slot(fixture().folder + "/slot.sav");
        session->saveOrLoad(true, slot);
    };
    for (auto _ : state) op();
    report(state, timeNs(op, 30), writeNs(), "vs_write");
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_ReadSameBytes(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("no built data set");
    std::vector<uint8_t> into;
    for (auto _ : state) readBaseline(into);
    report(state, readNs(), readNs(), "vs_read");
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMicrosecond);

// The slot's file into the model: mapped, checked from end to end, then loaded.
void BM_LoadSlot(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("no built data set");
    GameSession* session = &GameSession::get();
    const auto op = [session] {
        SaveSlot slot(fixture().folder + "/game.sav");
        if (!slot.open(false)) return;
        slot.rewind(SaveSlot::kCheck);
        session->serialize(slot);
        slot.rewind(SaveSlot::kLoad);
        session->serialize(slot);
        slot.close();
    };
    for (auto _ : state) op();
    report(state, timeNs(op, 100), readNs(), "vs_read");
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMicrosecond);

// The two passes of the slot load apart: the check alone, and the load alone.
void BM_CheckPass(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("no built data set");
    GameSession* session = &GameSession::get();
    SaveSlot slot(fixture().folder + "/game.sav");
    if (!slot.open(false)) return state.SkipWithError("the save does not open");
    const auto op = [session, &slot] {
        slot.rewind(SaveSlot::kCheck);
        session->serialize(slot);
    };
    for (auto _ : state) op();
    report(state, timeNs(op, 100), readNs(), "vs_read");
}
BENCHMARK(BM_CheckPass)->Unit(benchmark::kMicrosecond);

void BM_LoadPass(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("no built data set");
    GameSession* session = &GameSession::get();
    SaveSlot slot(fixture().folder + "/game.sav");
    if (!slot.open(false)) return state.SkipWithError("the save does not open");
    const auto op = [session, &slot] {
        slot.rewind(SaveSlot::kLoad);
        session->serialize(slot);
    };
    for (auto _ : state) op();
    report(state, timeNs(op, 100), readNs(), "vs_read");
}
BENCHMARK(BM_LoadPass)->Unit(benchmark::kMicrosecond);

// The session's load as the load dialog runs it: the check, the reset of every model object
// (the grid built again from its pictures, the map objects from their tables), the load.
void BM_SessionLoad(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("no built data set");
    GameSession* session = &GameSession::get();
    const auto op = [session] {
        SaveSlot slot(fixture().folder + "/game.sav");
        session->saveOrLoad(false, slot);
    };
    for (auto _ : state) op();
    report(state, timeNs(op, 20), readNs(), "vs_read");
}
BENCHMARK(BM_SessionLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// 30 game years of a full game at the hard level: the good player's deals, the events, funds,
// membership and office, through the session's tick.
void BM_ThirtyYearsFullGame(benchmark::State& state) {
    if (!fixture().ok) return state.SkipWithError("no built data set");
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WorldDriver driver;
        std::string error;
        driver.start(TAIGRUN_GAME_DIR, 2, 1, error);
        DealScript script(DealPlan::Good);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int32_t days = driver.run(30 * 365, nullptr, [&script] { script.day(); });
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        if (days != 30 * 365) state.SkipWithError("the 30 years did not run");
    }
    state.counters["seconds"] = total / double(state.iterations()) / 1e9;
}
BENCHMARK(BM_ThirtyYearsFullGame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
