// Timing shared by the benchmarks: every figure is a ratio to a baseline measured in the same run,
// most often a memcpy of the 1024x768 16-bit surface. Also the generator of their test data.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace benchtime {

inline constexpr size_t kSurfaceBytes = size_t(1024) * 768 * 2;

// A small xorshift generator: the same pictures and positions in every run, whatever rand() did.
struct Rng {
    uint32_t s;
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
};

// Time of one call: the mean of the fastest of 15 batches of about 20 ms each, after a warm-up.
// Baselines are taken at their fastest, which makes every ratio against them conservative.
inline double meanNs(const std::function<void()>& f) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 5; ++i) f();
    double best = 1e30;
    for (int batch = 0; batch < 15; ++batch) {
        long calls = 0;
        const auto start = Clock::now();
        double elapsed = 0;
        do {
            f();
            ++calls;
            elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        } while (elapsed < 2e7);
        best = std::min(best, elapsed / double(calls));
    }
    return best;
}

// A surface's worth of cache-line aligned memory, filled; free it with std::free.
inline uint16_t* alignedSurface() {
    auto* p = static_cast<uint16_t*>(std::aligned_alloc(64, kSurfaceBytes));
    std::memset(p, 0x5A, kSurfaceBytes);
    return p;
}

// The memcpy of a surface, measured now.
inline double measureMemcpyNs() {
    uint16_t* a = alignedSurface();
    uint16_t* b = alignedSurface();
    const double t = meanNs([&] {
        std::memcpy(b, a, kSurfaceBytes);
        benchmark::DoNotOptimize(b);
        benchmark::ClobberMemory();
    });
    std::free(a);
    std::free(b);
    return t;
}

// The same, measured once per run.
inline double memcpyNs() {
    static const double ns = measureMemcpyNs();
    return ns;
}

// With --benchmark_repetitions the fastest repetition is reported too: on a shared machine it is
// the one least disturbed by other work.
inline double fastest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// Runs op in the benchmark loop and reports its time against the memcpy (and a peer's, if given).
inline void runVsMemcpy(benchmark::State& state, const std::function<void()>& op, double peerNs = 0) {
    const double base = memcpyNs();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        op();
        benchmark::ClobberMemory();
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    state.counters["vs_memcpy"] = ns / base;
    if (peerNs > 0) state.counters["vs_peer"] = ns / peerNs;
}

} // namespace benchtime
