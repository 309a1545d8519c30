/*
 * Carries out the deals on the map: it marks cells, picks objects, prices a deal and starts or
 * stops it. Marks and picks are the input: pricing reads them, and a start consumes them, moving
 * marked cells into an object's cell list or setting flags on the picked villages and reserves. A
 * cell deal is held twice, as a flag on the grid cell and as an entry in the owner's list, and the
 * two must change together. DealSelection says which deal is being made and with which options,
 * and LeopardCounter takes the bonus points that some deals give or cost.
 */
#include "world/deal_operations.h"

#include <algorithm>
#include <cmath>

#include "app/image.h"
#include "app/resource_manager.h"
#include "world/anti_poaching_team.h"
#include "world/deal_selection.h"
#include "world/deal_types.h"
#include "world/layer_state.h"
#include "world/leopard_counter.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/map_object_kinds.h"
#include "world/map_object_list.h"
#include "world/population_model.h"
#include "world/raid_team.h"
#include "world/village.h"
#include "world/world_hooks.h"

namespace {

// Any one of the three species bits is enough for a cell to count in the epizootic.
constexpr uint32_t kCapacityBits = kCellMuskFull | kCellRoeFull | kCellDeerFull;
// This array and the next share one index, 0 musk, 1 roe, 2 deer, which the shooting table follows
// too; a reordering must touch all three.
constexpr uint32_t kVaccinatedBits[3] = {kCellMuskVaccinated, kCellRoeVaccinated, kCellDeerVaccinated};
constexpr uint32_t kSpeciesFull[3] = {kCellMuskFull, kCellRoeFull, kCellDeerFull};

uint32_t mapLayerFlags() { return renderedLayerFlags(); }

MapGrid* grid() { return MapGrid::instance(); }

template <class F>
void forEachObject(F f) {
    if (MapObjectList* list = mapObjects())
        for (const auto& o : list->objects()) f(*o);
}

template <class F>
void forEachVillage(F f) {
    forEachObject([&f](MapObject& o) {
        // The type tag is what justifies the cast, so an object tagged kObjVillage must really be
        // a Village.
        if (o.type == kObjVillage) f(static_cast<Village&>(o));
    });
}

// Accepts the corners in either order and cuts them to the grid. A rectangle wholly outside comes
// out reversed, so that loops over it do nothing: x from -5 to -2 becomes 0 to -2.
CellRect sorted(const CellRect& r) {
    CellRect s{std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
    s.x0 = std::max(s.x0, 0);
    s.y0 = std::max(s.y0, 0);
    s.x1 = std::min(s.x1, kGridSize - 1);
    s.y1 = std::min(s.y1, kGridSize - 1);
    return s;
}

template <class F>
void forEachCellIn(const CellRect& rect, F f) {
    MapGrid* g = grid();
    if (!g) return;
    const CellRect r = sorted(rect);
    for (int32_t y = r.y0; y <= r.y1; ++y)
        for (int32_t x = r.x0; x <= r.x1; ++x) f(g->cell(x, y));
}

void recomputeAllFactors() {
    if (MapGrid* g = grid())
        for (MapCell* c = g->firstCell(); c; c = c->next) recomputeFactors(*c);
}

DealSelection* selection() { return &DealSelection::get(); }

const DealType* currentDeal() {
    const DealSelection* s = DealSelection::instance();
    return s ? dealTypeById(s->dealId) : nullptr;
}

// A per-unit price is charged for each home: 50 for a village of 10 homes gives 500. Otherwise the
// price holds for the whole village.
int64_t scaled(int64_t cost, const Village& v, const DealType& t) { return t.perUnit ? cost * v.homes : cost; }

// The caller must name the class that belongs to the type, because the cast is unchecked. With
// several objects picked, the first in list order wins.
template <class T>
T* firstPicked(int32_t type) {
    return static_cast<T*>(findObject(type, kObjPicked, 0));
}

DealCost typeCost(int32_t id) {
    const DealType* t = dealTypeById(id);
    return t ? DealCost{t->onceCost, t->yearCost, 0} : DealCost{};
}

} // namespace

// ---- Cells

void clearCellMarks() {
    if (MapGrid* g = grid())
        for (MapCell* c = g->firstCell(); c; c = c->next) c->flags &= ~uint32_t(kCellSelected);
}

void markRect(const CellRect& rect) {
    // Without a map deal in progress, any active cell may be marked.
    uint32_t any = kCellActive, none = 0;
    const DealSelection* s = DealSelection::instance();
    if (s && s->mapTarget)
        if (const DealType* t = dealTypeById(s->dealId)) {
            any = t->allowBit;
            none = t->cellBit;
        }
    forEachCellIn(rect, [any, none](MapCell& c) {
        // Marking is a toggle: a second drag over a marked cell unmarks it, whatever the deal
        // allows. Only unmarked cells are tested against the deal's bits.
        if (c.flags & kCellSelected) c.flags &= ~uint32_t(kCellSelected);
        else if ((c.flags & any) && !(c.flags & none)) c.flags |= kCellSelected;
    });
}

// Unlike markRect this never unmarks, and a matching cell that was marked before is counted again
// in the result.
int32_t markMatching(const CellRect& rect, uint32_t any, uint32_t none) {
    int32_t n = 0;
    forEachCellIn(rect, [&n, any, none](MapCell& c) {
        if ((c.flags & any) && !(c.flags & none)) {
            c.flags |= kCellSelected;
            ++n;
        }
    });
    return n;
}

void clearRect(const CellRect& rect) {
    forEachCellIn(rect, [](MapCell& c) { c.flags &= ~uint32_t(kCellSelected); });
}

int32_t countCells(uint32_t all, uint32_t none, const CellRect* rect) {
    int32_t n = 0;
    // All bits of the first mask must be set and none of the second; a first mask of 0 lets every
    // cell pass that test.
    auto test = [&n, all, none](const MapCell& c) { n += (c.flags & all) == all && !(c.flags & none); };
    if (rect) {
        forEachCellIn(*rect, test);
    } else if (MapGrid* g = grid()) {
        for (MapCell* c = g->firstCell(); c; c = c->next) test(*c);
    }
    return n;
}

// False also for a point off the grid, where cellAt gives no cell.
bool isCellSelectedAt(const Point& screen) {
    const MapCamera* camera = MapCamera::instance();
    MapGrid* g = grid();
    if (!camera || !g) return false;
    const Point p = camera->screenToCell(screen);
    const MapCell* c = g->cellAt(p.x, p.y);
    return c && (c->flags & kCellSelected);
}

void collectCells(MapObject& object, uint32_t all, uint32_t none, bool append) {
    // When appending, nothing looks for duplicates. The caller keeps them out by passing in the
    // second mask the bit that its own cells already carry.
    if (!append) object.cells.clear();
    MapGrid* g = grid();
    if (!g) return;
    for (int32_t y = 0; y < kGridSize; ++y)
        for (int32_t x = 0; x < kGridSize; ++x) {
            const uint32_t f = g->cell(x, y).flags;
            if ((f & all) == all && !(f & none)) object.cells.push_back(CellPos{x, y});
        }
}

void setCellBits(const std::vector<CellPos>& cells, uint32_t bits) {
    if (MapGrid* g = grid())
        for (const CellPos& c : cells) g->cell(c.x, c.y).flags |= bits;
}

void clearCellBits(MapObject& object, uint32_t bits) {
    if (MapGrid* g = grid())
        for (const CellPos& c : object.cells) g->cell(c.x, c.y).flags &= ~bits;
}

bool cellsFromMask(MapObject& object, const Image& mask) {
    std::vector<CellPos> cells;
    // Only the part that mask and grid share is read; a smaller picture gives no cells beyond its
    // edge.
    const int w = std::min(mask.width(), int(kGridSize)), h = std::min(mask.height(), int(kGridSize));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Negative: transparent or outside the picture, never a cell.
            const int v = mask.pixelAt(x, y);
            if (v >= 0 && (v & 0x7e0)) cells.push_back(CellPos{x, y});
        }
    // A mask without a single matching pixel leaves the object's present cells alone, and the
    // result is still true.
    if (!cells.empty()) object.cells = std::move(cells);
    return true;
}

bool cellsFromMask(MapObject& object, const std::string& pictureName) {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources) return false;
    std::unique_ptr<Image> mask = resources->loadPicture(pictureName.c_str(), nullptr);
    // On a picture that cannot be loaded the object keeps its cells and the caller gets false.
    if (!mask || !mask->picture()) return false;
    return cellsFromMask(object, *mask);
}

// ---- Objects

void clearObjectPicks() {
    forEachObject([](MapObject& o) { o.clearFlags(kObjPicked); });
}

MapObject* findObject(int32_t type, uint32_t all, uint32_t none) {
    MapObjectList* list = mapObjects();
    if (!list) return nullptr;
    // The first match in list order is returned. Where a deal has one object of its type, this is
    // how the starts and stops find it.
    for (const auto& o : list->objects())
        if (o->type == type && o->hasAll(all) && !o->has(none)) return o.get();
    return nullptr;
}

bool villagePickable(const Village& v) {
    if (v.has(kVilRecalled)) return false;
    const DealSelection* s = DealSelection::instance();
    if (!s) return false;
    // The options ticked in the dialog that this village does not have yet. If it already has
    // every ticked education option, the education test below gives 0 and it cannot be picked.
    const uint32_t n = s->options & ~v.flags();
    switch (s->dealId) {
    case kDealIdEdu: return !v.has(kVilEvicted) && (n & kVilEducation);
    case kDealIdEmp: return !v.has(kVilEvicted | kVilDeerPark) && (n & kVilEmployment);
    // Only a deer park can get a grant, and only while it has none.
    case kDealIdPrkGrt: return !v.has(kVilEvicted) && v.has(kVilDeerPark) && !v.has(kVilParkGrant);
    case kDealIdEvi:
    case kDealIdEco: return !v.has(kVilEvicted);
    case kDealIdRcl: return v.has(kVilEvicted);
    default: return false;
    }
}

MapObject* pickableObjectAt(const Point& screen) {
    MapObjectList* list = mapObjects();
    if (!list) return nullptr;
    const DealSelection* s = DealSelection::instance();
    const DealType* t = s && s->mapTarget ? dealTypeById(s->dealId) : nullptr;
    // A deal aimed at objects accepts just its own kind, 1 for reserves that do not work yet and 0
    // for villages; a miss ends here and does not fall back to the label rule below.
    if (t && t->targetKind != 2) {
        for (const auto& o : list->objects()) {
            if (t->targetKind == 1 && o->type == kObjReserve && !o->working() && o->hitTest(screen)) return o.get();
            if (t->targetKind == 0 && o->type == kObjVillage && o->hitTest(screen) &&
                villagePickable(static_cast<const Village&>(*o)))
                return o.get();
        }
        return nullptr;
    }
    // With no object deal in progress a village can be hit only while the village labels are
    // shown.
    if (!(mapLayerFlags() & kLayerVillageLabels)) return nullptr;
    for (const auto& o : list->objects())
        if (o->type == kObjVillage && !o->has(kVilRecalled) && o->hitTest(screen)) return o.get();
    return nullptr;
}

bool togglePickAt(const Point& screen, bool multi) {
    const DealSelection* s = DealSelection::instance();
    // The old picks go before the hit test, so a plain click on empty ground drops them and
    // returns false, and a plain click on a picked village leaves it picked. Ecotourism takes one
    // village at a time, even with multi set.
    if (!multi || (s && s->dealId == kDealIdEco)) clearObjectPicks();
    MapObject* o = pickableObjectAt(screen);
    if (!o) return false;
    o->toggleFlags(kObjPicked);
    return true;
}

int32_t pickedTeamIndex() {
    int32_t i = 0;
    MapObjectList* list = mapObjects();
    if (!list) return -1;
    for (const auto& o : list->objects()) {
        // Other objects do not advance the index: it is the position among the teams, not in the
        // object list.
        if (o->type != kObjPoaTeam) continue;
        if (o->has(kObjPicked)) return i;
        ++i;
    }
    return -1;
}

bool hasRecallObject() { return findObject(kObjEvent16, 0x80000000u, 0) != nullptr; }

int32_t pickedVillages() {
    int32_t n = 0;
    forEachVillage([&n](Village& v) { n += v.has(kObjPicked); });
    return n;
}

int32_t activeVillages() {
    int32_t n = 0;
    // A village that is either evicted or recalled is left out, so this is not the total less
    // evictedVillages().
    forEachVillage([&n](Village& v) { n += !v.has(kVilEvicted | kVilRecalled); });
    return n;
}

int32_t evictedVillages() {
    int32_t n = 0;
    forEachVillage([&n](Village& v) { n += v.has(kVilEvicted); });
    return n;
}

int32_t pickedReserves() {
    int32_t n = 0;
    forEachObject([&n](MapObject& o) { n += o.type == kObjReserve && o.has(kObjPicked); });
    return n;
}

int32_t idleReserves() {
    int32_t n = 0;
    forEachObject([&n](MapObject& o) { n += o.type == kObjReserve && !o.working(); });
    return n;
}

bool anyVillage(uint32_t all, uint32_t none) {
    bool found = false;
    forEachVillage([&](Village& v) { found = found || (v.hasAll(all) && !v.has(none)); });
    return found;
}

float areaLeopards() {
    const MapGrid* g = grid();
    if (!g) return 0.0f;
    float sum = 0.0f;
    // Both bounds are included, which makes a block of 8 x 8 cells.
    for (int32_t y = 6; y <= 13; ++y)
        for (int32_t x = 55; x <= 62; ++x) sum += g->cell(x, y).leopard.value;
    const float total = g->total(kLeopard);
    // The block gets the part of the counter's bonus that matches its part of the population: 3 of
    // 12 leopards with a bonus of 4 give 3 + 4 x 0.25 = 4. An empty map is skipped to avoid
    // dividing by zero.
    if (total != 0.0f)
        if (const LeopardCounter* counter = LeopardCounter::instance()) sum += float(counter->bonus() * (sum / total));
    return sum;
}

// ---- Costs

DealCost areaDealCost(int32_t id, int32_t n) {
    const DealType* t = dealTypeById(id);
    if (!t) return {};
    DealCost c{t->onceCost, t->yearCost, 0};
    // A deal not priced per unit costs the same for any number of cells, even none.
    if (t->perUnit) {
        const int32_t a = areaUnits(n);
        c.once = perThousandUnits(a, t->onceCost);
        c.year = perThousandUnits(a, t->yearCost);
    }
    return c;
}

DealCost dealCost(int32_t id) {
    const DealType* t = dealTypeById(id);
    DealSelection* s = selection();
    if (!t || !s) return {};
    DealCost c;
    const int32_t today = worldToday();
    switch (id) {
    case kDealIdPoa: {
        AntiPoachingTeam* team = firstPicked<AntiPoachingTeam>(kObjPoaTeam);
        if (!team) return {};
        // For a team already in service nothing is charged; the third field reports what its
        // equipment is worth.
        if (!s->creating) {
            team->equipment.recompute(today); // its worth today
            return DealCost{0, 0, team->equipment.valueTotal()};
        }
        // A team that does not work starts with a fresh default kit: that is what it costs, not
        // what the kit it left behind is still worth.
        EquipmentSet fresh;
        fresh.resetToDefaults(today);
        return DealCost{fresh.valueTotal(), fresh.yearTotal(), 0};
    }
    case kDealIdEdu:
    case kDealIdEmp: {
        int64_t once = 0, year = 0;
        // The options of a deal are the table rows right after its own, up to the first row whose
        // allowBit is 0. That closing row must stay in the table, or the loop runs on into other
        // deals.
        const int32_t row = dealTypeIndex(id);
        forEachVillage([&](Village& v) {
            if (!v.has(kObjPicked)) return;
            for (int32_t r = row + 1; dealTypeAt(r)->allowBit != 0; ++r) {
                const DealType& o = *dealTypeAt(r);
                // Options that are not ticked, or that the village already has, cost nothing.
                if (!(s->options & o.allowBit) || v.has(o.allowBit)) continue;
                // Summed in 64 bits over all villages and options, and brought into the money
                // range once, at the end.
                once += scaled(o.onceCost, v, o);
                year += scaled(o.yearCost, v, o);
            }
        });
        return DealCost{clampMoney(once), clampMoney(year), 0};
    }
    // The rules cover all villages at once, so they are free when any village already has them.
    case kDealIdPrkRst: return anyVillage(kVilParkRules) ? DealCost{} : typeCost(id);
    case kDealIdPrkGrt:
    case kDealIdEvi:
    case kDealIdRcl: {
        int64_t once = 0, year = 0;
        forEachVillage([&](Village& v) {
            if (!v.has(kObjPicked)) return;
            if (id == kDealIdPrkGrt) {
                once += t->onceCost;
                year += t->yearCost;
            } else if (id == kDealIdEvi) {
                // Here the yearCost column is a one-time price per home: with onceCost 1000,
                // yearCost 20 and 30 homes an eviction costs 1600 at once and nothing per year.
                once += int64_t(v.homes) * t->yearCost + t->onceCost;
            } else {
                // The recall turns this round: onceCost is paid for each home and yearCost is a
                // flat yearly sum per village.
                once += int64_t(v.homes) * t->onceCost;
                year += t->yearCost;
            }
        });
        return DealCost{clampMoney(once), clampMoney(year), 0};
    }
    case kDealIdFodSoy:
    case kDealIdFodSol:
    case kDealIdFodRoe:
    case kDealIdFodMus:
    case kDealIdFirPrp:
    // Priced by the cells marked now, so this has to be asked before startAreaDeal, which clears
    // the marks.
    case kDealIdFirBrk: return areaDealCost(id, countCells(kCellSelected, 0));
    // One base serves the whole map; once it works, the deal adds no cost. The genetic deal below
    // follows the same rule.
    case kDealIdFirTea: return findObject(kObjFireBase, kObjWorking) ? DealCost{} : typeCost(id);
    case kDealIdGen: return findObject(kObjGenetic, kObjWorking) ? DealCost{} : typeCost(id);
    case kDealIdRei: return s->creating ? typeCost(id) : DealCost{};
    case kDealIdRsv: {
        int64_t once = 0;
        forEachObject([&once](MapObject& o) {
            if (o.type == kObjReserve && o.has(kObjPicked)) once += static_cast<Reserve&>(o).cost;
        });
        return DealCost{clampMoney(once), 0, 0};
    }
    case kDealIdEco: {
        Village* v = firstPicked<Village>(kObjVillage);
        if (!v || v->has(kVilEcotourism)) return {};
        // Both columns hold one-time prices here, onceCost for a village that is a deer park and
        // yearCost for one that is not.
        return DealCost{v->has(kVilDeerPark) ? t->onceCost : t->yearCost, 0, 0};
    }
    default: return c;
    }
}

// ---- Starts and stops

void startAreaDeal(int32_t id) {
    const DealType* t = dealTypeById(id);
    // A negative objectType means that no map object carries the deal.
    if (!t || t->objectType < 0) return;
    MapObject* o = findObject(t->objectType);
    if (!o) return;
    o->setFlags(kObjWorking);
    o->clearFlags(kObjPicked);
    // The new cells join the area the object already has. Cells that carry the deal's bit are left
    // out, so the collection must come before setCellBits, which would otherwise exclude
    // everything.
    collectCells(*o, kCellSelected, t->cellBit, true);
    setCellBits(o->cells, t->cellBit);
    if (MapGrid* g = grid())
        for (const CellPos& c : o->cells) g->cell(c.x, c.y).flags &= ~uint32_t(kCellSelected);
    // The factors follow the cell flags, so they are worked out after the bits are set.
    recomputeAllFactors();
    updateYearCost(*o);
}

void stopAreaDeal(MapObject* object) {
    // Without an object, the one that belongs to the deal now selected is stopped.
    if (!object) {
        const DealType* t = currentDeal();
        if (!t || t->objectType < 0) return;
        object = findObject(t->objectType);
        if (!object) return;
    }
    const DealType* own = dealTypeById(object->dealId());
    object->clearFlags(kObjWorking);
    // The bits are cleared through the object's cell list, so the list may be emptied only after
    // this.
    if (own) clearCellBits(*object, own->cellBit);
    recomputeAllFactors();
    object->cells.clear();
    updateYearCost(*object);
}

void startPoaTeam() {
    AntiPoachingTeam* team = firstPicked<AntiPoachingTeam>(kObjPoaTeam);
    if (!team) return;
    team->setFlags(kObjWorking);
    team->clearFlags(kObjPicked);
    // The list is replaced, not extended, and cells that already carry the patrol bit stay out,
    // which keeps one cell from being taken by two teams.
    collectCells(*team, kCellSelected, kCellPoa, false);
    setCellBits(team->cells, kCellPoa);
    if (MapGrid* g = grid())
        for (const CellPos& c : team->cells) g->cell(c.x, c.y).flags &= ~uint32_t(kCellSelected);
    // The equipment comes before updateYearCost because the team's yearly cost is the total of its
    // equipment.
    team->equipment.resetToDefaults(worldToday());
    // The yearly wear check in isChanged counts from this day.
    team->lastYearDay = worldToday();
    updateYearCost(*team);
}

void stopPoaTeam(AntiPoachingTeam* team) {
    if (!team) team = firstPicked<AntiPoachingTeam>(kObjPoaTeam);
    if (!team) return;
    team->clearFlags(kObjPicked | kObjWorking);
    team->update(); // its cells lose the patrol while it no longer works
    // Both the update above and this call walk the team's cells, so the list is emptied after
    // them. The last step then books a yearly cost of 0, since the team no longer works.
    clearCellBits(*team, kCellPoa);
    team->equipment.resetToDefaults(worldToday());
    team->cells.clear();
    updateYearCost(*team);
}

void startRaid() {
    RaidTeam* raid = firstPicked<RaidTeam>(kObjRaidTeam);
    if (!raid) return;
    raid->setFlags(kObjWorking);
    raid->clearFlags(kObjPicked);
    // Only the raid bit excludes a cell, so a raid can cover ground that an anti-poaching team
    // patrols.
    collectCells(*raid, kCellSelected, kCellRei, false);
    setCellBits(raid->cells, kCellRei);
    if (MapGrid* g = grid())
        for (const CellPos& c : raid->cells) g->cell(c.x, c.y).flags &= ~uint32_t(kCellSelected);
    raid->startDay = worldToday();
    updateYearCost(*raid);
}

void stopRaid(RaidTeam* raid) {
    if (!raid) raid = firstPicked<RaidTeam>(kObjRaidTeam);
    if (!raid) return;
    raid->clearFlags(kObjWorking | kObjPicked);
    clearCellBits(*raid, kCellRei);
    raid->cells.clear();
    updateYearCost(*raid);
}

void addVillageOptions(int32_t id) {
    const DealSelection* s = DealSelection::instance();
    const int32_t row = dealTypeIndex(id);
    if (!s || row < 0) return;
    uint32_t bits = 0;
    // Gathers the bits of this deal's own options, so that ticked options of another deal are not
    // handed to the villages below.
    for (int32_t r = row + 1; dealTypeAt(r)->allowBit != 0; ++r) bits |= dealTypeAt(r)->allowBit;
    forEachVillage([&](Village& v) {
        if (!v.has(kObjPicked)) return;
        // Dropping the pick uses up the choice; a second call without new picks changes nothing.
        v.clearFlags(kObjPicked);
        v.setFlags(s->options & bits);
        updateYearCost(v);
    });
}

void removeEducation() {
    // Goes through every village, picked or not.
    forEachVillage([](Village& v) {
        v.clearFlags(kVilEducation);
        updateYearCost(v);
    });
}

void startParkRules() {
    LeopardCounter* counter = &LeopardCounter::get();
    forEachVillage([counter](Village& v) {
        if (v.has(kVilEvicted | kVilRecalled)) return;
        // The point is given only when a village becomes a park here. One that already is a park
        // just changes from grant to rules, so it is not counted twice.
        if (!v.has(kVilDeerPark)) {
            v.setFlags(kVilDeerPark);
            counter->addBonus(1.0f);
        }
        v.clearFlags(kVilParkGrant);
        v.setFlags(kVilParkRules);
        updateYearCost(v);
    });
}

void startParkGrants() {
    forEachVillage([](Village& v) {
        // Grants change neither the park flag nor the leopard bonus; villagePickable offers only
        // villages that are parks already.
        if (!v.has(kObjPicked)) return;
        v.clearFlags(kObjPicked);
        v.setFlags(kVilParkGrant);
        updateYearCost(v);
    });
}

void stopParkGrants() {
    forEachVillage([](Village& v) {
        if (!v.has(kVilParkGrant)) return;
        v.clearFlags(kVilParkGrant);
        updateYearCost(v);
    });
}

void evictVillages() {
    LeopardCounter& counter = LeopardCounter::get();
    const int32_t today = worldToday();
    forEachVillage([&](Village& v) {
        if (!v.has(kObjPicked)) return;
        v.clearFlags(kObjPicked);
        // An evicted deer park costs the one bonus point that startParkRules gives for a new park.
        if (v.has(kVilDeerPark)) counter.addBonus(-1.0f);
        v.setFlags(kVilEvicted);
        v.closedDay = today;
        updateYearCost(v);
    });
}

void recallVillages() {
    forEachVillage([](Village& v) {
        if (!v.has(kObjPicked)) return;
        // With the evicted flag gone the village leaves evictedVillages(), and the recalled flag
        // keeps villagePickable from offering it for any further deal.
        v.clearFlags(uint32_t(kObjPicked) | kVilEvicted);
        v.setFlags(kVilRecalled);
        updateYearCost(v);
    });
}

void startFireTeam() {
    if (MapObject* o = findObject(kObjFireBase)) {
        o->setFlags(kObjWorking);
        updateYearCost(*o);
    }
}

void stopFireTeam() {
    if (MapObject* o = findObject(kObjFireBase)) {
        // Goes through the object's own stop instead of clearing the flag here, so what else the
        // object does on stopping is kept.
        o->stop();
        updateYearCost(*o);
    }
}

void startGenetic() {
    if (MapObject* o = findObject(kObjGenetic)) {
        o->setFlags(kObjWorking);
        updateYearCost(*o);
    }
}

void protectReserves() {
    LeopardCounter* counter = &LeopardCounter::get();
    forEachObject([counter](MapObject& o) {
        if (o.type != kObjReserve || !o.has(kObjPicked)) return;
        o.clearFlags(kObjPicked);
        // A working reserve is no longer offered by pickableObjectAt, so its bonus is not added a
        // second time through a new pick.
        o.setFlags(kObjWorking);
        const int32_t bonus = static_cast<Reserve&>(o).bonus;
        if (bonus != 0) counter->addBonus(float(bonus));
    });
}

void startEcotourism() {
    Village* v = firstPicked<Village>(kObjVillage);
    if (!v) return;
    v->clearFlags(kObjPicked);
    v->setFlags(kVilEcotourism);
    // Keeps the day on which ecotourism began in this village.
    v->parkDay = worldToday();
}

void updateYearCost(MapObject& o) { o.updateYearlyCost(); }

// ---- Scenario

int32_t dropUnruledParks() {
    int32_t n = 0;
    LeopardCounter& counter = LeopardCounter::get();
    forEachVillage([&](Village& v) {
        // Either rules or a grant is enough to keep the park; a village with neither loses the
        // status and one bonus point.
        if (!v.has(kVilDeerPark) || v.has(kVilParkRules | kVilParkGrant)) return;
        v.clearFlags(kVilDeerPark);
        counter.addBonus(-1.0f);
        ++n;
    });
    return n;
}

int32_t startEventObject(int32_t type) {
    const int32_t today = worldToday();
    // The current day comes back in every case, also when the type is not one of the two events or
    // no such object exists, so the result does not tell whether anything started.
    if (type != kObjFire && type != kObjEvent16) return today;
    if (auto* o = static_cast<EventObject*>(findObject(type))) o->start();
    return today;
}

int32_t winterCost() {
    const DealType* t = dealTypeById(kDealIdWin);
    MapGrid* g = grid();
    if (!t || !g) return 0;
    int64_t sum = 0;
    for (MapCell* c = g->firstCell(); c; c = c->next) {
        // Only active cells with roe deer or deer on them need winter food.
        if (!c->active() || !(c->roe.value > 0.0f || c->deer.value > 0.0f)) continue;
        // The two columns are the prices of two feeds, each saved where the matching feeding deal
        // already covers the cell. With 100 and 50, a cell without either adds 150 and one with
        // soy only 50.
        if (!(c->flags & kCellFodSoy)) sum += t->onceCost;
        if (!(c->flags & kCellFodRoe)) sum += t->yearCost;
    }
    // The factor is applied to the whole sum, so rounding happens once: 150000 becomes 118652.
    return clampMoney(std::llrint(double(sum) * 791.015625 * 0.001));
}

int32_t epizooticCost() {
    const DealType* t = dealTypeById(kDealIdVac);
    MapGrid* g = grid();
    if (!t || !g) return 0;
    int64_t sum = 0;
    for (MapCell* c = g->firstCell(); c; c = c->next)
        if (c->flags & kCapacityBits) sum += t->onceCost;
    return clampMoney(std::llrint(double(sum) * 791.015625 * 0.001));
}

void protectCells() {
    if (MapGrid* g = grid())
        for (MapCell* c = g->firstCell(); c; c = c->next)
            for (int s = 0; s < 3; ++s)
                if (c->flags & kSpeciesFull[s]) c->flags |= kVaccinatedBits[s];
}

void applyEpizootic() {
    MapGrid* g = grid();
    if (!g) return;
    // The sanitary shooting of the sick herds.
    const float* shooting = populationModel().table().shooting;
    for (MapCell* c = g->firstCell(); c; c = c->next) {
        if (!(c->flags & kCapacityBits)) continue;
        // The table holds the share that is left, not the share shot: a factor of 0.7 turns 10
        // animals into 7. Species in the same cell that are not at their full mark keep their
        // numbers.
        if (c->flags & kSpeciesFull[0]) c->musk.value *= shooting[0];
        if (c->flags & kSpeciesFull[1]) c->roe.value *= shooting[1];
        if (c->flags & kSpeciesFull[2]) c->deer.value *= shooting[2];
    }
}
