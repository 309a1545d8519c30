// A periodic toggle on the game timer's frame time, for the edit field's caret.
#pragma once
#include <cstdint>

class BlinkTimer {
public:
    explicit BlinkTimer(float periodSeconds) : period_(periodSeconds) {}
    virtual ~BlinkTimer() = default;

    // Flips the on flag once a period has passed since the last flip.
    virtual void tick();
    virtual void onToggle() {}
    // Starts a period now, with the flag on.
    void start();
    bool isOn() const { return on_; }
    float period() const { return period_; }

private:
    int64_t lastToggle_ = 0;
    float period_;
    bool on_ = false;
};
