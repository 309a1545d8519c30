/*
 * Numbers new raids, ends them once their days have run out, and carries the start day through
 * saves.
 */
#include "world/raid_team.h"

#include "world/deal_operations.h"
#include "world/deal_types.h"
#include "world/map_cell.h"
#include "world/message_queue.h"
#include "world/save_slot.h"
#include "world/scenario_rules.h"

namespace {
int32_t g_raids = 0;
}

RaidTeam::RaidTeam() : MapObject(kObjRaidTeam) { name = worldText("default_rei_name") + " " + std::to_string(++g_raids); }

RaidTeam::~RaidTeam() { --g_raids; }

bool RaidTeam::isChanged() {
    // The comparison is strict: with reiClose 30, a raid begun on day 100 ends on day 131.
    if (working() && worldToday() - startDay > scenarioMisc().reiClose) {
        clearFlags(kObjWorking);
        clearCellBits(*this, kCellRei);
        cells.clear();
        MessageQueue::get().post(kMsgRaidClosed, "<name>", name);
    }
    return changed;
}

void RaidTeam::stop() { stopRaid(this); }

void RaidTeam::updateYearlyCost() {
    const DealType* t = dealTypeById(kDealIdRei);
    yearlyCost = working() && t ? t->yearCost : 0;
}

void RaidTeam::serialize(SaveSlot& slot) {
    MapObject::serialize(slot);
    int32_t day = startDay;
    slot.io(day);
    // A check pass or a failed read leaves startDay as it was.
    if (slot.storing() && !slot.failed()) startDay = day;
}
