/*
 * Turns the system's high-resolution counter, or a millisecond clock where there is none, into
 * pulses and a stopwatch. The clock is chosen once, on first use, so readings and frequency belong
 * together. Nothing here waits: a caller has to keep asking.
 */
#include "scenes/games/pulser.h"

#include "scenes/games/debug_set.h"
#include "sys/time.h"

namespace {

struct Counter {
    int64_t frequency = 1000;
    bool highResolution = false;
    bool detected = false;
};

Counter& counter() {
    static Counter c;
    if (!c.detected) {
        c.detected = true;
        int64_t f = 0;
        if (sys::queryPerformanceFrequency(f) && f > 0) {
            c.frequency = f;
            c.highResolution = true;
        } else {
            dbgWarning(kStreamPulser, "Low quality calculation");
        }
    }
    return c;
}

} // namespace

int64_t CPulser::frequency() { return counter().frequency; }

int64_t CPulser::now() {
    if (!counter().highResolution) return int64_t(sys::timeGetTime());
    int64_t t = 0;
    if (!sys::queryPerformanceCounter(t)) dbgError(kStreamPulser, "Unnormal processor reaction");
    return t;
}

CPulser::CPulser(uint32_t periodMs) {
    // Whole ticks per millisecond, as the period is counted in them.
    const int64_t perMs = int64_t(double(frequency()) * 0.001);
    // At 10,000,000 ticks a second there are 10,000 per millisecond, so a period of 83 ms is
    // 830,000 ticks.
    period_ = perMs * int64_t(periodMs);
    zero_ = now();
}

bool CPulser::isPulse() {
    const int64_t elapsed = now() - zero_;
    if (elapsed - last_ < period_) return false;
    // The moment of asking counts, not the moment due: with a period of 83, a pulse taken at 100
    // puts the next at 183, not 166.
    last_ = elapsed;
    return true;
}

void CPulser::restart() {
    zero_ = now();
    last_ = 0;
}

uint64_t CPlayTimer::elapsedMs() const {
    const int64_t ticks = now() - zero_;
    // A reading at or before the zero counts as no time, since a negative span would turn huge as
    // unsigned.
    if (ticks <= 0) return 0;
    return uint64_t(double(ticks) / double(frequency()) * 1000.0);
}

void CPlayTimer::stop() {
    if (!running_) return; // a second stop would count the span twice
    total_ += elapsedMs();
    running_ = false;
}

void CPlayTimer::resume() {
    if (running_) total_ += elapsedMs(); // the span so far is kept, not dropped
    zero_ = now();
    running_ = true;
}

uint64_t CPlayTimer::milliseconds64() const { return total_ + (running_ ? elapsedMs() : 0); }

void CPlayTimer::reset() {
    total_ = 0;
    zero_ = now();
}
