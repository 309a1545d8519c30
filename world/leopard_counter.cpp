/*
 * Keeps the grid's leopard total and the bonus apart, so that either can change alone. A grid
 * notification refreshes base_, while addBonus and decayBonus move bonus_, and listeners are told
 * of these changes. reset sets both without notifying.
 */
#include "world/leopard_counter.h"

#include <algorithm>
#include <cmath>

#include "world/game_clock.h"
#include "world/map_grid.h"
#include "world/save_slot.h"
#include "world/scenario_rules.h"

namespace {
constexpr float kStartBonus = 4.0f;
}

LeopardCounter::LeopardCounter() {
    MapGrid& grid = MapGrid::get();
    grid.subscribe(this);
    base_ = grid.total(kLeopard);
}

void LeopardCounter::addBonus(float n) {
    // A negative n lowers the bonus, but not below zero.
    bonus_ = std::max(0.0f, bonus_ + n);
    Observable::notify(kObservableChanged);
}

void LeopardCounter::onGridChanged() {
    const MapGrid* grid = MapGrid::instance();
    const float total = grid ? grid->total(kLeopard) : 0.0f;
    if (total == base_) return;
    base_ = total;
    Observable::notify(kObservableChanged);
}

void LeopardCounter::notify(Observable* source, int) {
    if (source == MapGrid::instance()) onGridChanged();
}

void LeopardCounter::reset() {
    bonus_ = kStartBonus;
    lastDropDay_ = 0;
    const MapGrid* grid = MapGrid::instance();
    base_ = grid ? grid->total(kLeopard) : 0.0f;
}

void LeopardCounter::decayBonus() {
    const ScenarioMisc& misc = scenarioMisc();
    const GameClock& clock = GameClock::get();
    // The test takes the total without the bonus, so a large bonus does not hold off its own
    // decay.
    if (!(base_ < misc.leoCrtcl) || bonus_ == 0.0f) return;
    const int32_t today = clock.totalDays();
    // The gap must exceed bonWait: with a wait of 10 and a last drop on day 20, the next comes on
    // day 31 at the earliest.
    if (today - lastDropDay_ <= misc.bonWait) return;
    lastDropDay_ = today;
    bonus_ = std::max(0.0f, bonus_ - 1.0f);
    Observable::notify(kObservableChanged);
}

float LeopardCounter::areaLeopards(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    const MapGrid* grid = MapGrid::instance();
    if (!grid) return 0.0f;
    float sum = 0.0f;
    for (int32_t y = std::max(0, y0); y <= std::min(kGridSize - 1, y1); ++y)
        for (int32_t x = std::max(0, x0); x <= std::min(kGridSize - 1, x1); ++x) sum += grid->cell(x, y).leopard.value;
    const float total = grid->total(kLeopard);
    // Of 20 leopards on the grid with a bonus of 4, a block holding 5 counts 5 + 4 * 0.25 = 6.
    if (total != 0.0f) sum += bonus_ * (sum / total);
    return sum;
}

void LeopardCounter::serialize(SaveSlot& slot) {
    float bonus = bonus_;
    int32_t day = lastDropDay_;
    slot.io(bonus);
    slot.io(day);
    if (!slot.loading()) return;
    if (slot.failed() || !std::isfinite(bonus) || bonus < 0.0f || bonus > 1.0e6f || day < 0) {
        slot.fail();
        return;
    }
    // A load that does not store ends here, values checked and members untouched.
    if (!slot.storing()) return;
    bonus_ = bonus;
    lastDropDay_ = day;
    onGridChanged();
    Observable::notify(kObservableChanged);
}
