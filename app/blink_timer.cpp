#include "app/blink_timer.h"

#include "app/game_timer.h"

// The timer is looked up each time rather than kept: the shut-down step replaces it.
void BlinkTimer::start() {
    GameTimer& timer = GameTimer::get();
    lastToggle_ = timer.frameTicks();
    on_ = true;
}

void BlinkTimer::tick() {
    GameTimer& timer = GameTimer::get();
    const int64_t now = timer.frameTicks();
    if (timer.seconds(now - lastToggle_) >= period_) {
        on_ = !on_;
        lastToggle_ = now;
        onToggle();
    }
}
