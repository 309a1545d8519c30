/*
 * Turns a team's equipment and the size of its area into one protection value, writes that value
 * to the patrolled cells and takes the yearly cost from the same equipment.
 */
#include "world/anti_poaching_team.h"

#include "world/deal_operations.h"
#include "world/map_grid.h"
#include "world/population_model.h"
#include "world/save_slot.h"

namespace {
int32_t g_teams = 0;
}

AntiPoachingTeam::AntiPoachingTeam() : MapObject(kObjPoaTeam) {
    // The counter rises before the name is built, so with two teams alive the next one gets number
    // 3.
    name = worldText("default_poa_name") + " " + std::to_string(++g_teams);
    equipment.resetToDefaults(worldToday());
}

AntiPoachingTeam::~AntiPoachingTeam() { --g_teams; }

int32_t AntiPoachingTeam::liveCount() { return g_teams; }

float AntiPoachingTeam::areaFactor() const { return patrolAreaFactor(int32_t(cells.size())); }

float AntiPoachingTeam::protection() const { return working() ? areaFactor() * equipment.effSum() : 0.0f; }

void AntiPoachingTeam::update() {
    equipment.recompute(worldToday());
    const float p = protection();
    // A team that does not work has protection 0, so the same loop also wipes the patrol from its
    // cells.
    if (MapGrid* grid = MapGrid::instance())
        for (const CellPos& c : cells) setPatrol(grid->cell(c.x, c.y), p);
    updateYearlyCost();
}

bool AntiPoachingTeam::isChanged() {
    const int32_t today = worldToday();
    // Strictly more than 365: a team last stamped on day 100 reports again on day 466, not on day
    // 465.
    if (working() && today - lastYearDay > 365) {
        lastYearDay = today;
        changed = 1;
    }
    return changed;
}

void AntiPoachingTeam::stop() { stopPoaTeam(this); }

void AntiPoachingTeam::updateYearlyCost() { yearlyCost = working() ? equipment.yearTotal() : 0; }

void AntiPoachingTeam::serialize(SaveSlot& slot) {
    MapObject::serialize(slot);
    equipment.serialize(slot);
    int32_t day = lastYearDay;
    slot.io(day);
    if (!slot.storing() || slot.failed()) return;
    lastYearDay = day;
    equipment.recompute(worldToday());
}
