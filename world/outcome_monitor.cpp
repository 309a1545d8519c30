#include "world/outcome_monitor.h"

#include "app/mode_manager.h"
#include "world/deal_operations.h"
#include "world/game_clock.h"
#include "world/leopard_counter.h"
#include "world/save_slot.h"
#include "world/scenario_rules.h"

void OutcomeMonitor::tick() {
    if (done_) return;
    const GameClock* clock = GameClock::instance();
    if (!clock) return;
    const int32_t today = clock->totalDays();
    if (today - lastCheckDay_ <= 20 && clock->year() < kGameYears) return;
    lastCheckDay_ = today;
    const ScenarioMisc& misc = scenarioMisc();
    const LeopardCounter* counter = LeopardCounter::instance();
    const float leopards = counter ? counter->value() : 0.0f;
    // Winning comes first: reaching the target in the last check of the 30th year still wins. A
    // target of 0 or less is none (a table without it would hand out the win on day 21).
    const bool won = (misc.leoSuc > 0.0f && leopards >= misc.leoSuc) ||
                     (misc.leoUssur > 0.0f && areaLeopards() >= misc.leoUssur);
    if (won) finish(kOutcomeWon);
    else if (leopards <= misc.leoLos) finish(kOutcomeLeopardsLost);
    else if (clock->year() >= kGameYears) finish(kOutcomeTimeOver);
}

void OutcomeMonitor::finish(int32_t outcome) {
    done_ = true;
    outcome_ = outcome;
    ModeManager::get().setMode(kModeOutro, outcome);
}

void OutcomeMonitor::reset() {
    lastCheckDay_ = 0;
    done_ = false;
    outcome_ = kOutcomeNone;
}

void OutcomeMonitor::serialize(SaveSlot& slot) {
    int32_t day = lastCheckDay_;
    bool done = done_;
    slot.io(day);
    slot.io(done);
    if (!slot.loading()) return;
    if (day < 0) slot.fail();
    if (!slot.storing() || slot.failed()) return;
    lastCheckDay_ = day;
    done_ = done;
    outcome_ = kOutcomeNone;
}
