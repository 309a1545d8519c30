// Decides every 20 days whether the game is won, lost or over, and switches to the matching
// outro scene once.
#pragma once
#include <cstdint>

#include "app/service.h"
#include "world/world_types.h"

// The outros' game identifiers.
enum GameOutcome : int32_t { kOutcomeNone = 0, kOutcomeWon = 9, kOutcomeLeopardsLost = 10, kOutcomeTimeOver = 11 };

class OutcomeMonitor : public Service<OutcomeMonitor>, public Tickable, public Serializable {
public:
    OutcomeMonitor() = default;
    virtual ~OutcomeMonitor() = default;

    void tick() override;
    void reset();
    // lastCheckDay (4 bytes) and done (1 byte).
    void serialize(SaveSlot& slot) override;

    int32_t lastCheckDay() const { return lastCheckDay_; }
    bool done() const { return done_; }
    // The outro this game ended with (not saved: a loaded game that is over says none).
    int32_t outcome() const { return outcome_; }

private:
    void finish(int32_t outcome);

    int32_t lastCheckDay_ = 0;
    bool done_ = false;
    int32_t outcome_ = kOutcomeNone;
};
