/*
 * Reads a tick counter relative to origin_; a pause holds the value in frozen_, and the last
 * matching resume shifts origin_ to continue from it.
 */
#include "app/game_timer.h"

#include "sys/time.h"

GameTimer::GameTimer() {
    int64_t frequency = 0;
    if (sys::queryPerformanceFrequency(frequency) && frequency > 0) {
        hasCounter_ = true;
        secondsPerTick_ = static_cast<float>(1.0 / static_cast<double>(frequency));
    }
}

int64_t GameTimer::counter() const {
    if (hasCounter_) {
        int64_t t = 0;
        sys::queryPerformanceCounter(t);
        return t;
    }
    // Milliseconds, which the default secondsPerTick_ of 0.001 fits.
    return sys::timeGetTime();
}

int64_t GameTimer::elapsed() const {
    if (pauseDepth_ > 0) return frozen_;
    return counter() - origin_;
}

void GameTimer::pause() {
    if (pauseDepth_ == 0) frozen_ = elapsed();
    ++pauseDepth_;
}

void GameTimer::resume() {
    if (pauseDepth_ <= 0) return;
    if (--pauseDepth_ == 0) {
        // Time continues from the frozen value: the paused span is taken out of the origin.
        int64_t now = counter() - origin_;
        // Frozen at 100 with now at 250, origin_ grows by 150 and elapsed() gives 100 again.
        origin_ += now - frozen_;
    }
}
