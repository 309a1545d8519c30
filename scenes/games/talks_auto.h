// The tables of automatic movements with which the talks and the office animate their figures.
#pragma once
#include <cstdint>

#include "scenes/games/foto_zone.h"

// One slot of a figure's table: after `previous` ends, `movement` may follow after a delay of
// minimum to maximum pulses, chosen by weight among the slots that follow the same movement.
struct AutoMoveSlot {
    uint16_t previous = 0, movement = 0;
    int32_t minDelay = 0, maxDelay = 0;
    int32_t weight = 0;
};

// Adds the slots of a table up to its first empty one ({0, 0}); the first added, null for none.
CAutoMove* addAutoTable(CAutoObject& object, playlets::Actor* actor, const AutoMoveSlot* table, int count);

// A talking figure's state as the automatic object keeps it.
enum AutoObjectState : int32_t { kAutoTalking = 4, kAutoTurning = 5, kAutoEnding = 6 };
