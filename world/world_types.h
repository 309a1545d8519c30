// Small types that the game model shares: the calendar date, the clock's notification codes, the
// species of the population model and the two roles that model objects play for the session.
#pragma once
#include <cstdint>

class SaveSlot;

// A date of the calendar; all three count from 0.
struct GameDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    friend bool operator==(const GameDate&, const GameDate&) = default;
};

// What the game clock tells its listeners. A new day carries every bit that applies at once.
// A reset or a load has a code of its own, outside the day bits: a day that is at once a tenth
// day, the first of a month and of a year sums to 15, so no sum of day bits may stand for it.
enum ClockNotify : int {
    kClockNewDay = 1,
    kClockTenthDay = 2,
    kClockNewMonth = 4,
    kClockNewYear = 8,
    kClockSpeedChanged = 16,
    kClockResetOrLoad = 32,
};

// True for the clock's "the calendar was set anew" (a new game, a level start or a load), which
// no day step can be taken for. Listeners that follow the days use this, never a sum of bits.
inline bool isClockResetOrLoad(int code) { return code == kClockResetOrLoad; }

enum Species : int { kMusk = 0, kRoe = 1, kDeer = 2, kLeopard = 3, kSpeciesCount = 4 };

// Periodic model objects: the session calls their tick in its fixed order.
class Tickable {
public:
    virtual ~Tickable() = default;
    virtual void tick() = 0;
};

// Objects whose fields travel through the save archive; the one routine reads or writes by the
// archive's mode.
class Serializable {
public:
    virtual ~Serializable() = default;
    virtual void serialize(SaveSlot& slot) = 0;
};
