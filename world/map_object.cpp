/*
 * Edits an object's flag word and moves its shared state through a save slot. The flag edits go
 * through storeFlags, so setting a bit that is already set does not mark the object changed.
 */
#include "world/map_object.h"

#include "app/image.h"
#include "app/resource_manager.h"
#include "world/game_clock.h"
#include "world/map_grid.h"
#include "world/save_slot.h"

MapObject::~MapObject() = default;

void MapObject::setFlags(uint32_t bits) { storeFlags(flags_ | bits); }

void MapObject::clearFlags(uint32_t bits) { storeFlags(flags_ & ~bits); }

// If any of the bits is set, the whole group is cleared: toggling 3 on flags 1 gives 0, not 2.
void MapObject::toggleFlags(uint32_t bits) { storeFlags((flags_ & bits) ? flags_ & ~bits : flags_ | bits); }

void MapObject::serialize(SaveSlot& slot) {
    uint32_t f = flags_;
    int32_t cost = yearlyCost, pending = questionPending, ans = answer;
    uint8_t common = fromCommon;
    int32_t count = int32_t(cells.size());
    slot.io(f);
    slot.io(cost);
    slot.io(common);
    slot.io(pending);
    slot.io(ans);
    slot.io(count);
    // Tested before the resize below, so a bad count cannot ask for a huge vector.
    if (slot.loading() && (count < 0 || count > kGridCells)) {
        slot.fail();
        return;
    }
    std::vector<CellPos> loaded;
    if (slot.loading()) loaded.resize(size_t(count));
    for (int32_t i = 0; i < count && !slot.failed(); ++i) {
        CellPos& c = slot.loading() ? loaded[size_t(i)] : cells[size_t(i)];
        int32_t x = c.x, y = c.y;
        slot.io(x);
        slot.io(y);
        if (slot.loading() && (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize)) slot.fail();
        c = CellPos{x, y};
    }
    // A check pass or a failed load ends here with the object untouched, because the values read
    // so far sit in locals.
    if (!slot.storing() || slot.failed()) return;
    storeFlags(f);
    yearlyCost = cost;
    fromCommon = common;
    questionPending = pending;
    answer = ans;
    cells = std::move(loaded);
    changed = 1;
}

int32_t worldToday() {
    const GameClock* clock = GameClock::instance();
    return clock ? clock->totalDays() : 0;
}

std::string worldText(const std::string& k) {
    ResourceManager* resources = ResourceManager::instance();
    return resources ? resources->getText(k) : std::string();
}
