/*
 * Runs fires, epizootics and winters as map objects whose stage follows from the days since they
 * started. startFire() draws a start cell into a FireRecord, and spreadFire() and
 * spreadEpizootic() fill an idle object with cells and start it. After that isChanged() brings the
 * stage up to date and update() paints it onto the grid, stopping the object at its last stage.
 * The grid's cell flags are the shared state: they decide where an event may go and show where it
 * is.
 */
#include "world/event_objects.h"

#include <algorithm>
#include <vector>

#include "app/profile_file.h"
#include "sys/time.h"
#include "world/deal_operations.h"
#include "world/map_grid.h"
#include "world/map_object_kinds.h"
#include "world/map_object_list.h"
#include "world/population_model.h"
#include "world/save_slot.h"

namespace {

constexpr uint32_t kCapacityBits = kCellMuskFull | kCellRoeFull | kCellDeerFull;
constexpr uint32_t kSpeciesFull[3] = {kCellMuskFull, kCellRoeFull, kCellDeerFull};
// Entry s means the same species here as in kSpeciesFull; epizooticMask() pairs the two by index.
constexpr uint32_t kSpeciesEpizootic[3] = {kCellMuskEpizootic, kCellRoeEpizootic, kCellDeerEpizootic};

// The stage at which each kind stops: a fire burns three years, an epizootic two, a winter 150 days.
int32_t lastStage(int32_t type) {
    switch (type) {
    case kObjFireArea: return 4;
    case kObjEpizootic: return 3;
    case kObjWinter: return 2;
    default: return 0;
    }
}

// The list keeps ownership of the object. Null means every object of this type is in use or there
// is none, and the callers then start nothing.
EventObject* firstIdle(int32_t type) {
    MapObjectList* list = mapObjects();
    if (!list) return nullptr;
    for (const auto& o : list->objects())
        if (o->type == type && !o->working()) return static_cast<EventObject*>(o.get());
    return nullptr;
}

} // namespace

void EventObject::read(const ProfileFile& geo) {
    // Fire markers carry the place the fire starts from.
    if (type != kObjFireMarker) return;
    const auto v = geo.readIntPair(key.c_str(), "wxy");
    pos2 = Point{int32_t(v.first), int32_t(v.second)};
}

// Running stages count from 1. A fire started on day 100 is at stage 1 through day 464, at 2 from
// day 465 and at 4, its last, from day 1195.
int32_t EventObject::stageOn(int32_t day) const {
    switch (type) {
    case kObjFireArea:
    case kObjEpizootic: return (day - startDay) / 365 + 1;
    case kObjWinter: return (day - startDay) / 150 + 1;
    default: return 0;
    }
}

// Not a plain query: it also stores the new stage, which update() relies on. The changed flag is
// read but not cleared.
bool EventObject::isChanged() {
    bool result = changed != 0;
    if (working() && type != kObjFireMarker) {
        const int32_t s = stageOn(worldToday());
        if (s != stage) {
            stage = s;
            result = true;
        }
    }
    return result;
}

void EventObject::update() {
    MapGrid* grid = MapGrid::instance();
    if (!grid) return;
    // Taken before painting, as stop() resets both the working flag and the stage.
    const bool over = working() && stage >= lastStage(type);
    switch (type) {
    case kObjFireArea: {
        // The cap holds when a jump in time carries the stage past 4.
        const int32_t s = working() ? std::min(stage, 4) : 0;
        for (const CellPos& c : cells) setFireStage(grid->cell(c.x, c.y), s);
        break;
    }
    case kObjEpizootic:
        if (!working()) return;
        for (const CellPos& c : cells) setEpizootic(grid->cell(c.x, c.y), std::min(stage, 3), speciesMask);
        break;
    case kObjWinter: {
        // The winter ends at its second stage: the cells lose it in the same step, since the stop
        // below gives the object no further update.
        const bool on = working() && !over && !has(kWinterPaid) && stage != 0;
        // Winter covers the whole grid, not the object's own cell list.
        for (MapCell* c = grid->firstCell(); c; c = c->next) setWinter(*c, on);
        break;
    }
    default: return;
    }
    // Stopping comes last because it empties the cell list the painting above walks through.
    if (over) stop();
}

void EventObject::start() {
    setFlags(kObjWorking);
    startDay = worldToday();
    // Stage 0 differs from the 1 that stageOn() gives on the first day, so the next isChanged()
    // notices the start.
    stage = 0;
    changed = 1;
}

void EventObject::stop() {
    clearFlags(kWinterCalled | kObjWorking);
    startDay = -1;
    stage = 0;
    // A burnt-out fire or an ended epizootic lets its cells go, so a later one can take them.
    if (type == kObjFireArea || type == kObjEpizootic) {
        cells.clear();
        cellValues.clear();
    }
    if (type == kObjEpizootic) speciesMask = 0;
}

void EventObject::serialize(SaveSlot& slot) {
    MapObject::serialize(slot);
    int32_t day = startDay, st = stage;
    uint32_t mask = speciesMask;
    slot.io(day);
    slot.io(st);
    if (type == kObjEpizootic) slot.io(mask);
    if (!slot.loading()) return;
    // Types without stages must have stage 0 here, and -1 is the day stop() leaves behind.
    if (day < -1 || st < 0 || st > lastStage(type) || (mask & ~kCellEpizootic)) slot.fail();
    if (!slot.storing() || slot.failed()) return;
    startDay = day;
    stage = st;
    speciesMask = mask;
    // The outline follows from the cells, so it is computed again after a load.
    if (type == kObjFireArea) computeOutline();
}

void EventObject::computeOutline() { cellValues = outlineCodes(cells); }

void FireRecord::serialize(SaveSlot& slot, int32_t expectedKind) {
    int32_t k = kind, px = x, py = y, h = handled;
    uint32_t f = flag; // one byte and three of padding
    slot.io(k);
    slot.io(px);
    slot.io(py);
    slot.io(f);
    slot.io(h);
    if (!slot.loading()) return;
    // A record without a start has -1 in both coordinates; a single -1 fails the load.
    const bool noStart = px == -1 && py == -1;
    const bool inGrid = px >= 0 && py >= 0 && px < kGridSize && py < kGridSize;
    if (k != expectedKind || !(noStart || inGrid) || f > 1) slot.fail();
    if (!slot.storing() || slot.failed()) return;
    kind = k;
    x = px;
    y = py;
    flag = uint8_t(f);
    handled = h;
}

void startFire(FireRecord& record) {
    MapGrid* grid = MapGrid::instance();
    if (!grid) return;
    const uint32_t zone = record.kind == 1 ? kCellFireZone1 : kCellFireZone2;
    // Both passes below use this same test, so the number drawn always matches a cell in the
    // second pass.
    auto free = [zone](const MapCell& c) { return (c.flags & zone) && !(c.flags & kCellBurning); };
    int32_t count = 0;
    for (const MapCell* c = grid->firstCell(); c; c = c->next) count += free(*c);
    if (count == 0) return;
    // With 3 free cells and a random number of 7, pick is 1 and the second free cell is taken. The
    // check for 0 above also keeps this division valid.
    int32_t pick = sys::rand() % count;
    for (int32_t i = 0; i < kGridCells; ++i) {
        const MapCell& c = grid->firstCell()[i];
        // The countdown moves only on free cells, since the first condition skips the others
        // before pick is touched.
        if (!free(c) || pick-- != 0) continue;
        // For kind 2, drawing such a cell with the flag clear only sets the flag and leaves the
        // coordinates alone. With the flag set, the next draw goes through and clears it.
        if (record.kind == 2 && (c.flags & kCellFirPrp) && !record.flag) {
            record.flag = 1;
            return;
        }
        record.flag = 0;
        record.x = i % kGridSize;
        record.y = i / kGridSize;
        return;
    }
}

void spreadFire(const FireRecord& record) {
    MapGrid* grid = MapGrid::instance();
    if (!grid || !record.hasStart() || record.x >= kGridSize || record.y >= kGridSize) return;
    EventObject* area = firstIdle(kObjFireArea);
    if (!area) return;
    area->cells.clear();
    area->cellValues.clear();
    const uint32_t zone = record.kind == 1 ? kCellFireZone1 : kCellFireZone2;
    // Either condition confines the fire to its start cell.
    const bool oneCell = record.handled || findObject(kObjFireBase, kObjWorking);
    // The fill walks east along a row; from every cell that burns on it branches north, south and
    // west before going on east. Frames stand in for the recursion so a large zone cannot exhaust
    // the stack; the cells join the area in the order the recursion would take them.
    struct Frame {
        int32_t x, y, phase;
    };
    std::vector<Frame> stack;
    stack.push_back({record.x, record.y, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        // Copies are needed because push_back may move the frames and leave f dangling. For the
        // same reason each phase is set before the push.
        const int32_t x = f.x, y = f.y;
        switch (f.phase) {
        case 0: {
            MapCell& c = grid->cell(x, y);
            if (!(c.flags & zone) || (c.flags & kCellBurning)) {
                stack.pop_back();
                break;
            }
            area->cells.push_back(CellPos{x, y});
            // Marking the cell on the first visit keeps other branches from taking it twice and
            // makes the fill end.
            c.flags |= kCellBurning;
            // A cell with kCellFirBrk burns itself but passes the fire no further.
            if (oneCell || (c.flags & kCellFirBrk)) {
                stack.pop_back();
                break;
            }
            f.phase = 1;
            if (y > 0) stack.push_back({x, y - 1, 0});
            break;
        }
        case 1:
            f.phase = 2;
            if (y + 1 < kGridSize) stack.push_back({x, y + 1, 0});
            break;
        case 2:
            f.phase = 3;
            if (x > 0) stack.push_back({x - 1, y, 0});
            break;
        default:
            if (x + 1 < kGridSize) {
                // The step east reuses this frame, so a long row does not deepen the stack.
                f.x = x + 1;
                f.phase = 0;
            } else {
                stack.pop_back();
            }
            break;
        }
    }
    // A start cell that caught fire elsewhere in the meantime leaves nothing to burn.
    if (area->cells.empty()) return;
    area->computeOutline();
    area->start();
}

// Collects the epizootic bit of each species that is full in at least one cell; 0 means no
// outbreak is possible.
uint32_t epizooticMask() {
    const MapGrid* grid = MapGrid::instance();
    if (!grid) return 0;
    uint32_t mask = 0;
    for (const MapCell* c = grid->firstCell(); c; c = c->next)
        for (int s = 0; s < 3; ++s)
            if (c->flags & kSpeciesFull[s]) mask |= kSpeciesEpizootic[s];
    return mask;
}

void spreadEpizootic() {
    MapGrid* grid = MapGrid::instance();
    EventObject* area = firstIdle(kObjEpizootic);
    if (!grid || !area) return;
    const uint32_t mask = epizooticMask();
    // A mask other than 0 also guarantees that the loop below finds at least one cell, as both
    // look at the same three flags.
    if (mask == 0) return;
    area->cells.clear();
    for (int32_t y = 0; y < kGridSize; ++y)
        for (int32_t x = 0; x < kGridSize; ++x)
            if (grid->cell(x, y).flags & kCapacityBits) area->cells.push_back(CellPos{x, y});
    // One mask serves all the cells. If one cell is full of musk and another of deer, both are
    // listed and both get the two species' bits.
    area->speciesMask = mask;
    area->start();
}
