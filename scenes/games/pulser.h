// The game layer's clocks: the pulse generator that paces the scenes (one pulse every 83 ms,
// lost time not made up) and the play timer that measures how long scenes have run.
#pragma once
#include <cstdint>

class CPulser {
public:
    explicit CPulser(uint32_t periodMs);
    // True when a period has passed since the last pulse; that pulse then becomes the last.
    bool isPulse();
    // The zero becomes now.
    void restart();
    int64_t period() const { return period_; }

    // Counter ticks since the zero; the counter frequency.
    static int64_t now();
    static int64_t frequency();

protected:
    int64_t period_ = 0;
    int64_t last_ = 0;
    int64_t zero_ = 0;
};

class CPlayTimer : public CPulser {
public:
    CPlayTimer() : CPulser(1000) {}
    void stop();
    void resume();
    uint32_t milliseconds() const { return uint32_t(milliseconds64()); }
    uint64_t milliseconds64() const;
    void reset();
    bool isRunning() const { return running_; }

private:
    uint64_t elapsedMs() const;
    uint64_t total_ = 0;
    bool running_ = true;
};
