// The program's real-time clock: a tick counter with nested pause, read once per frame step.
#pragma once
#include <cstdint>

#include "app/service.h"

class GameTimer : public Service<GameTimer> {
public:
    GameTimer();
    virtual ~GameTimer() = default;

    // Ticks since construction, frozen while paused.
    int64_t elapsed() const;
    void pause();
    void resume();
    void setPaused(bool paused) { paused ? pause() : resume(); }
    bool isPaused() const { return pauseDepth_ > 0; }

    // The value that the frame step stored for everyone to read within the frame.
    int64_t frameTicks() const { return frameTicks_; }
    void setFrameTicks(int64_t t) { frameTicks_ = t; }
    float secondsPerTick() const { return secondsPerTick_; }
    float seconds(int64_t ticks) const { return static_cast<float>(ticks) * secondsPerTick_; }

private:
    int64_t counter() const;

    int64_t origin_ = 0;
    int64_t frozen_ = 0;
    int32_t pauseDepth_ = 0;
    float secondsPerTick_ = 0.001f;
    bool hasCounter_ = false;
    int64_t frameTicks_ = 0;
};
