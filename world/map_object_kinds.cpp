/*
 * Reads the smaller map objects from their geo.cod sections and turns their state into yearly
 * costs, grid marks and outline codes. For the fire base and the genetic site the cost follows the
 * working flag, for the deal fields the number of cells. A flag change marks the object changed,
 * and the list's tick then calls update, which brings cost, grid or leopard variant in line.
 */
#include "world/map_object_kinds.h"

#include "app/profile_file.h"
#include "world/deal_operations.h"
#include "world/deal_types.h"
#include "world/map_camera.h"
#include "world/map_grid.h"
#include "world/population_model.h"
#include "world/save_slot.h"

namespace {

Point readPoint(const ProfileFile& geo, const std::string& section, const char* key) {
    const auto v = geo.readIntPair(section.c_str(), key);
    return Point{int32_t(v.first), int32_t(v.second)};
}

void readPlace(MapObject& o, const ProfileFile& geo) {
    o.pos = readPoint(geo, o.key, "wxy");
    const Point offset = readPoint(geo, o.key, "tof");
    o.labelPos = Point{o.pos.x + offset.x, o.pos.y + offset.y};
}

int32_t yearCostOf(int32_t dealId) {
    const DealType* t = dealTypeById(dealId);
    return t ? t->yearCost : 0;
}

} // namespace

int32_t outlineCode(uint32_t bits) {
    // Indexed by the neighbour bits: a cell with no neighbour inside (0) gives 13, one with all
    // four (15) gives 0.
    static const int32_t kCodes[16] = {13, 10, 11, 7, 9, 15, 5, 3, 12, 8, 14, 2, 6, 4, 1, 0};
    return kCodes[bits & 15];
}

std::vector<int32_t> outlineCodes(const std::vector<CellPos>& cells) {
    // The cells must lie inside the grid, since they index this map unchecked. Only the neighbour
    // lookup tests the range, so beyond the grid's edge counts as outside the set.
    std::vector<uint8_t> inside(kGridCells, 0);
    for (const CellPos& c : cells) inside[size_t(c.y) * kGridSize + size_t(c.x)] = 1;
    auto in = [&inside](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < kGridSize && y < kGridSize && inside[size_t(y) * kGridSize + size_t(x)];
    };
    std::vector<int32_t> codes;
    codes.reserve(cells.size());
    for (const CellPos& c : cells) {
        const uint32_t bits = (in(c.x, c.y - 1) ? 1u : 0u) | (in(c.x + 1, c.y) ? 2u : 0u) | (in(c.x, c.y + 1) ? 4u : 0u) |
                              (in(c.x - 1, c.y) ? 8u : 0u);
        codes.push_back(outlineCode(bits));
    }
    return codes;
}

void AreaLabel::read(const ProfileFile& geo) {
    readPlace(*this, geo);
    if (geo.readInt(key.c_str(), "on_x3")) setFlags(kAreaOnX3);
    if (geo.readInt(key.c_str(), "on_x1")) setFlags(kAreaOnX1);
    if (geo.readInt(key.c_str(), "water")) setFlags(kAreaWater);
}

void Reserve::read(const ProfileFile& geo) {
    readPlace(*this, geo);
    if (geo.readInt(key.c_str(), "working")) setFlags(kObjWorking);
    const long c = geo.readInt(key.c_str(), "cost");
    cost = c < 0 ? 0 : clampMoney(c);
    const long b = geo.readInt(key.c_str(), "bonus");
    bonus = b < 0 ? 0 : b > 1000 ? 1000 : int32_t(b);
    cellsFromMask(*this, key + ".qib");
    computeOutline();
}

void Reserve::serialize(SaveSlot& slot) {
    MapObject::serialize(slot);
    // The outline is not in the save. Once the base has replaced the cells, the old codes no
    // longer match them one for one and are built again.
    if (slot.storing() && !slot.failed()) computeOutline();
}

void Reserve::update() {
    if (MapGrid* grid = MapGrid::instance())
        for (const CellPos& c : cells) setReserve(grid->cell(c.x, c.y), flags());
}

bool Reserve::hitTest(const Point& screen) const {
    const MapCamera* camera = MapCamera::instance();
    if (!camera) return false;
    for (const CellPos& c : cells) {
        const Point a = camera->cellToScreen(Point{c.x, c.y});
        // The far corner is the near corner of the diagonal neighbour. With the half-open test
        // below, a point on a shared edge belongs to one cell.
        const Point b = camera->cellToScreen(Point{c.x + 1, c.y + 1});
        if (screen.x >= a.x && screen.x < b.x && screen.y >= a.y && screen.y < b.y) return true;
    }
    return false;
}

void Reserve::computeOutline() { cellValues = outlineCodes(cells); }

void FireBase::read(const ProfileFile& geo) {
    pos = readPoint(geo, key, "wxy");
    labelPos = pos;
}

void FireBase::updateYearlyCost() { yearlyCost = working() ? yearCostOf(kDealIdFirTea) : 0; }

DealField::DealField(int32_t type) : MapObject(type) {}

int32_t DealField::accountId() const { return type == kObjFirPrp || type == kObjFirBrk ? 5 : 6; }

int32_t DealField::dealId() const {
    switch (type) {
    case kObjFirPrp: return kDealIdFirPrp;
    case kObjFirBrk: return kDealIdFirBrk;
    case kObjFodSoy: return kDealIdFodSoy;
    case kObjFodSol: return kDealIdFodSol;
    case kObjFodMus: return kDealIdFodMus;
    case kObjFodRoe: return kDealIdFodRoe;
    default: return 0;
    }
}

void DealField::stop() { stopAreaDeal(this); }

// Depends on the cells, not on the working flag, so a change to the cells must be followed by an
// update.
void DealField::updateYearlyCost() { yearlyCost = perThousandUnits(areaUnits(int64_t(cells.size())), yearCostOf(dealId())); }

void GeneticSite::read(const ProfileFile& geo) {
    pos = readPoint(geo, key, "wxy");
    labelPos = pos;
}

void GeneticSite::update() {
    if (working() && !has(kObjFailed)) setLeopardVariant(2);
    updateYearlyCost();
}

void GeneticSite::stop() {
    // Tested before the flag is cleared, because working() reads that flag. The update that
    // follows at the next tick finds the site idle and leaves the variant alone.
    if (working() && !has(kObjFailed)) setLeopardVariant(0);
    clearFlags(kObjWorking);
    updateYearlyCost();
}

void GeneticSite::updateYearlyCost() { yearlyCost = working() ? yearCostOf(kDealIdGen) : 0; }

