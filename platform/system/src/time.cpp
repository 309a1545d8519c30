// Time follows the monotonic clock, or the scripted back end's virtual clock, so tests can step
// the game's time by hand. The one shared random generator lives here too.
#include "sys/time.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>

#include "internal.h"

namespace sys {
namespace {

int64_t nowNs() {
    if (detail::resolvedKind() == BackendKind::Scripted || detail::tapeMode() == detail::TapeMode::Record)
        return static_cast<int64_t>(detail::virtualNowNs());
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::atomic<uint32_t> g_next{1};

} // namespace

bool queryPerformanceCounter(int64_t& ticks) {
    ticks = nowNs();
    return true;
}

bool queryPerformanceFrequency(int64_t& ticksPerSecond) {
    ticksPerSecond = 1000000000;
    return true;
}

uint32_t getTickCount() { return static_cast<uint32_t>(static_cast<uint64_t>(nowNs()) / 1000000u); }

uint32_t timeGetTime() { return getTickCount(); }

void sleepMs(uint32_t milliseconds) {
    // On the thread that drives the scripted windows a sleep is virtual time passing; other
    // threads (a sound feeder) really sleep.
    if (detail::resolvedKind() == BackendKind::Scripted && detail::onUiThread()) {
        detail::advanceVirtualNs(static_cast<uint64_t>(milliseconds) * 1000000u);
        return;
    }
    // While recording, the clock the game reads moves as it would in the replay; the sleep is real too.
    if (detail::tapeMode() == detail::TapeMode::Record && detail::onUiThread())
        detail::advanceVirtualNs(static_cast<uint64_t>(milliseconds) * 1000000u);
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec ts;
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

void srand(uint32_t seed) {
    detail::tapeSeed(seed);
    g_next.store(seed);
}

int rand() {
    uint32_t cur = g_next.load(), next;
    do {
        next = cur * 1103515245u + 12345u;
    } while (!g_next.compare_exchange_weak(cur, next));
    return static_cast<int>((next / 65536u) % 32768u);
}

} // namespace sys
