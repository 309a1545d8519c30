#include "world/map_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "app/resource_manager.h"
#include "og/ograf.h"
#include "world/game_clock.h"
#include "world/leopard_counter.h"
#include "world/population_model.h"
#include "world/save_slot.h"

namespace {

constexpr const char* kPictureFiles[kGridPictureCount] = {
    "leo0.qib", "leo1.qib",  "musk0.qib", "musk1.qib", "roe0.qib", "roe1.qib", "deer0.qib",
    "deer1.qib", "poa.qib", "fire1.qib", "fire2.qib", "soy.qib",  "zones.qib"};

constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A pixel's level: its 6-bit green times 4, 0..252.
inline int greenLevel(uint16_t p) { return ((p >> 5) & 0x3f) * 4; }
inline float levelField(uint16_t p, float scale) { return float(greenLevel(p)) / 252.0f * scale; }

} // namespace

const char* gridPictureFile(GridPicture p) { return p >= 0 && p < kGridPictureCount ? kPictureFiles[p] : ""; }

GridPictures loadGridPictures() {
    GridPictures out;
    ResourceManager& resources = ResourceManager::get();
    for (int i = 0; i < kGridPictureCount; ++i) {
        std::unique_ptr<Image> image = resources.loadPicture(kPictureFiles[i], nullptr);
        OgPictureHeader header;
        if (!image || !image->picture() || !ogGetDesc(image->picture(), &header) || header.type != OG_TYPE_565) continue;
        const int w = std::min(image->width(), int(kGridSize)), h = std::min(image->height(), int(kGridSize));
        out[i].pixels.assign(kGridCells, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int p = image->pixelAt(x, y);
                out[i].pixels[size_t(y) * kGridSize + size_t(x)] = p > 0 ? uint16_t(p) : 0;
            }
    }
    return out;
}

MapGrid::MapGrid() : cells_(new MapCell[kGridCells]) {
    for (int y = 0; y < kGridSize; ++y) rows_[size_t(y)] = cells_.get() + size_t(y) * kGridSize;
    for (int i = 0; i < kGridCells; ++i) cells_[i].next = i + 1 < kGridCells ? &cells_[i + 1] : nullptr;
    GameClock::get().subscribe(this);
}

MapGrid::~MapGrid() = default;

void MapGrid::build() { build(loadGridPictures()); }

void MapGrid::build(const GridPictures& pics) {
    const PopulationModel& model = populationModel();
    const MathTable& t = model.table();
    const float area = model.cellArea();
    for (int i = 0; i < kGridCells; ++i) {
        MapCell& c = cells_[i];
        const int32_t zone = c.zone;
        c = MapCell{};
        c.zone = zone;
        c.next = i + 1 < kGridCells ? &cells_[i + 1] : nullptr;
    }
    const float poachingScale = (t.poa.hun + t.poa.poa) * 0.9844f;
    const float scales[8] = {0.2156f,           1.0f, t.musk.dni * area, t.musk.dnm * area, t.roe.dni * area,
                             t.roe.dnm * area, t.deer.dni * area, t.deer.dnm * area};
    int i = 0;
    for (MapCell* c = firstCell(); c; c = c->next, ++i) {
        const int x = i % kGridSize, y = i / kGridSize;
        float* fields[8] = {&c->leopard.value, &c->leopard.habitat, &c->musk.value, &c->musk.habitat,
                            &c->roe.value,     &c->roe.habitat,     &c->deer.value, &c->deer.habitat};
        for (int k = 0; k < 8; ++k) *fields[k] = levelField(pics[size_t(k)].at(x, y), scales[k]);
        c->poaching = levelField(pics[kPicPoaching].at(x, y), poachingScale);
        if (greenLevel(pics[kPicFire1].at(x, y))) c->flags |= kCellFireZone1;
        if (greenLevel(pics[kPicFire2].at(x, y))) c->flags |= kCellFireZone2;
        if (greenLevel(pics[kPicSoy].at(x, y))) c->flags |= kCellFodSoyAllowed;
        const uint16_t z = pics[kPicZones].at(x, y);
        const int r = (z >> 8) & 0xf8, g = (z >> 3) & 0xfc, b = (z & 0x1f) << 3;
        if (r && g && b) c->zone = 2;
        else if (!r && !g && b) c->zone = 1;
        else if (!r && g && !b) c->zone = 0;
    }
    for (MapCell* c = firstCell(); c; c = c->next) {
        if (c->musk.habitat != 0.0f || c->roe.habitat != 0.0f || c->deer.habitat != 0.0f) c->flags |= kCellBuiltActive;
        else c->leopard.habitat = 0.0f;
        for (int s = 0; s < kSpeciesCount; ++s) {
            SpeciesValues& v = c->species(Species(s));
            if (v.habitat == 0.0f) v.value = 0.0f;
        }
        recomputeFactors(*c);
        recomputePressure(*c);
    }
    linkNeighbours();
    std::fill(std::begin(surplus_), std::end(surplus_), false);
    recomputeTotals();
}

void MapGrid::linkNeighbours() {
    for (int y = 0; y < kGridSize; ++y)
        for (int x = 0; x < kGridSize; ++x) {
            MapCell& c = cell(x, y);
            for (int d = 0; d < 8; ++d) {
                MapCell* n = cellAt(x + kDx[d], y + kDy[d]);
                c.neighbours[d] = n && n->active() ? n : nullptr;
            }
            c.partner = nullptr;
        }
    for (const Crossing& k : kCrossings) {
        MapCell& a = cell(k.first, k.row);
        MapCell& b = cell(k.second, k.row);
        a.partner = &b;
        b.partner = &a;
    }
}

void MapGrid::notify(Observable* source, int code) {
    // A reset or a load is no tenth day: the grid is about to be built or loaded.
    if (source == GameClock::instance() && !isClockResetOrLoad(code) && (code & kClockTenthDay)) step();
}

void MapGrid::step() {
    recomputeTotals();
    stepPopulation(*this);
    recomputeTotals();
    notify(kObservableChanged);
}

namespace {

// The totals, maxima and surplus marks over the active cells, added in array order (the chain's
// order), each species with its own running values.
struct TotalsSum {
    float total[kSpeciesCount] = {}, most[kSpeciesCount] = {};
    bool surplus[kSpeciesCount] = {};

    void add(int s, const SpeciesValues& v) {
        if (v.habitat == 0.0f) return;
        total[s] += v.value;
        most[s] = std::max(most[s], v.value);
        surplus[s] |= v.surplus != 0.0f;
    }
    void add(const MapCell& c) {
        if (!c.active()) return;
        add(kMusk, c.musk);
        add(kRoe, c.roe);
        add(kDeer, c.deer);
        add(kLeopard, c.leopard);
    }
};

} // namespace

void MapGrid::storeTotals(const float* total, const float* most, const bool* surplus) {
    for (int s = 0; s < kSpeciesCount; ++s) {
        totals_[s] = total[s];
        maxima_[s] = most[s];
        surplus_[s] = surplus[s];
    }
}

void MapGrid::recomputeTotals() {
    TotalsSum sum;
    const MapCell* cells = cells_.get();
    for (int i = 0; i < kGridCells; ++i) sum.add(cells[i]);
    storeTotals(sum.total, sum.most, sum.surplus);
}

void MapGrid::removeLeopard() {
    if (totals_[kLeopard] < 1.0f) return;
    // Fractions are gathered along the chain until they make one leopard. A cell that completes
    // the leopard gives only what is still missing, so exactly one leopard leaves the map even
    // when whole leopards follow gathered fractions.
    float gathered = 0.0f;
    for (MapCell* c = firstCell(); c; c = c->next) {
        float& v = c->leopard.value;
        if (!(v > 0.0f)) continue;
        if (gathered + v >= 1.0f) {
            v = gathered + v - 1.0f;
            break;
        }
        gathered += v;
        v = 0.0f;
    }
    recomputeTotals();
    notify(kObservableChanged);
}

SelectionStats MapGrid::selectionStats(bool fireTeamWorks) const {
    SelectionStats st;
    const PopulationModel& model = populationModel();
    float preyHabitat = 0.0f, netPoaching = 0.0f, protection = 0.0f, fire = 0.0f;
    for (const MapCell* c = firstCell(); c; c = c->next) {
        if (!(c->flags & kCellSelected)) continue;
        ++st.count;
        for (int s = 0; s < kSpeciesCount; ++s) {
            const SpeciesValues& v = c->species(Species(s));
            if (v.habitat != 0.0f) st.present[s] = true;
            st.sum[s] += v.value;
        }
        preyHabitat += c->musk.habitat + c->roe.habitat + c->deer.habitat;
        netPoaching += c->netPoaching;
        protection += c->protectionTotal;
        float f = fireTeamWorks ? 0.5f : 0.0f;
        if (c->flags & kCellFirBrk) f += 0.25f;
        if (c->flags & kCellFirPrp) f += 0.25f;
        fire += f;
    }
    const LeopardCounter* counter = LeopardCounter::instance();
    const float leopardTotal = totals_[kLeopard];
    if (counter && leopardTotal != 0.0f) st.sum[kLeopard] += counter->bonus() * st.sum[kLeopard] / leopardTotal;
    const float prey = st.sum[kMusk] + st.sum[kRoe] + st.sum[kDeer];
    st.preyFill = preyHabitat != 0.0f ? prey / preyHabitat : 0.0f;
    const float need = model.table().leo.req * st.sum[kLeopard];
    st.foodRatio = need > 0.0f ? prey / need : 0.0f;
    if (st.count > 0) {
        const float n = float(st.count);
        st.poachingLevel = model.poachingScale() > 0.0f ? netPoaching / n / model.poachingScale() : 0.0f;
        st.protectionLevel = model.protectionScale() > 0.0f ? protection / n / model.protectionScale() : 0.0f;
        st.fireProtection = fire / n;
    }
    st.area = float(st.count) * kCellHectares;
    return st;
}

namespace {

// The 38 four-byte fields of a cell in the order of the save file: flags and villages, then 36
// floats.
constexpr int kCellFields = 38;
constexpr size_t kCellBytes = kCellFields * 4;
static_assert(kGridSaveBytes == size_t(kGridCells) * kCellBytes);

// Where each field lies in a MapCell, in bytes from the cell's start, taken once from a cell.
const std::array<size_t, kCellFields>& cellFieldOffsets() {
    static const std::array<size_t, kCellFields> offsets = [] {
        static MapCell c;
        const void* fields[kCellFields] = {
            &c.flags,         &c.villages,       &c.musk.value,       &c.musk.habitat,   &c.musk.capacity,
            &c.musk.surplus,  &c.musk.fodder,    &c.musk.epizootic,   &c.roe.value,      &c.roe.habitat,
            &c.roe.capacity,  &c.roe.surplus,    &c.roe.fodder,       &c.roe.soy,        &c.roe.salt,
            &c.roe.epizootic, &c.deer.value,     &c.deer.habitat,     &c.deer.capacity,  &c.deer.surplus,
            &c.deer.fodder,   &c.deer.soy,       &c.deer.salt,        &c.deer.epizootic, &c.leopard.value,
            &c.leopard.habitat, &c.leopard.capacity, &c.leopard.surplus, &c.netPoaching, &c.patrol,
            &c.reserve,       &c.villageProtection, &c.hunting,       &c.poachingTotal,  &c.protectionTotal,
            &c.winterFactor,  &c.fireGrowthFactor, &c.fireCapacityFactor};
        std::array<size_t, kCellFields> r{};
        for (int f = 0; f < kCellFields; ++f)
            r[size_t(f)] = size_t(static_cast<const char*>(fields[f]) - reinterpret_cast<const char*>(&c));
        return r;
    }();
    return offsets;
}

// On a little-endian host whose cells hold the fields of the file in two unbroken runs (flags to
// the leopards' surplus, then netPoaching to the fire capacity factor), a cell moves as two
// copies; otherwise field by field.
struct CellRuns {
    bool direct = false;
    size_t first = 0, second = 0; // offsets of the two runs
};
constexpr int kFirstRun = 28;
const CellRuns& cellRuns() {
    static const CellRuns runs = [] {
        CellRuns r;
        const auto& o = cellFieldOffsets();
        bool direct = std::endian::native == std::endian::little;
        for (int f = 0; f < kCellFields; ++f) {
            const size_t base = f < kFirstRun ? o[0] + size_t(f) * 4 : o[kFirstRun] + size_t(f - kFirstRun) * 4;
            direct = direct && o[size_t(f)] == base;
        }
        r.direct = direct;
        r.first = o[0];
        r.second = o[kFirstRun];
        return r;
    }();
    return runs;
}

bool sane(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e9f; }

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Every float of every cell is finite and below 1e9 in size: without its sign, its bits lie
// below those of 1e9 (infinities and NaNs lie above). Adding 2^31 - limit to those bits carries
// into the top bit exactly when they reach the limit, and never past it, so one OR of the sums
// says whether any field did: one pass over the bytes, three operations a field, no branches.
bool saneCells(const uint8_t* bytes) {
    constexpr uint32_t kLimit = 0x4E6E6B28; // 1.0e9f
    constexpr uint32_t kBias = 0x80000000u - kLimit;
    uint32_t bad = 0;
    for (size_t i = 0; i < size_t(kGridCells); ++i) {
        const uint8_t* q = bytes + i * kCellBytes + 8;
        for (int f = 0; f < kCellFields - 2; ++f) bad |= (le32(q + 4 * f) & 0x7fffffffu) + kBias;
    }
    return (bad & 0x80000000u) == 0;
}

} // namespace

void MapGrid::serialize(SaveSlot& slot) {
    const size_t bytes = size_t(kGridCells) * kCellBytes;
    PopulationModel& model = populationModel();
    const std::array<size_t, kCellFields>& offsets = cellFieldOffsets();
    if (slot.saving()) {
        uint8_t* out = slot.grow(bytes);
        const CellRuns& runs = cellRuns();
        for (int i = 0; i < kGridCells; ++i) {
            const char* cell = reinterpret_cast<const char*>(&cells_[i]);
            if (runs.direct) {
                std::memcpy(out, cell + runs.first, kFirstRun * 4);
                std::memcpy(out + kFirstRun * 4, cell + runs.second, (kCellFields - kFirstRun) * 4);
                out += kCellBytes;
                continue;
            }
            for (int f = 0; f < kCellFields; ++f, out += 4) {
                uint32_t w;
                std::memcpy(&w, cell + offsets[size_t(f)], 4);
                out[0] = uint8_t(w);
                out[1] = uint8_t(w >> 8);
                out[2] = uint8_t(w >> 16);
                out[3] = uint8_t(w >> 24);
            }
        }
        float variant = model.leopardVariant(), deforestation = model.deforestation();
        slot.io(variant);
        slot.io(deforestation);
        return;
    }
    if (!slot.loading()) return;
    // The cells are read where they lie in the file; nothing is stored before the whole part,
    // with the model's two factors after it, has passed.
    const uint8_t* in = slot.take(bytes);
    float variant = 0.0f, deforestation = 0.0f;
    slot.io(variant);
    slot.io(deforestation);
    if (!in || slot.failed() || (!slot.verified() && !saneCells(in)) || !sane(variant) || !sane(deforestation)) {
        slot.fail();
        return;
    }
    if (!slot.storing()) return;
    model.setLeopardVariantFactor(variant);
    model.setDeforestationFactor(deforestation);
    // Links and the map's own poaching and zone stay as the build made them.
    const CellRuns& runs = cellRuns();
    const MathTable& table = model.table();
    const float deforestationFactor = model.deforestation();
    TotalsSum sum;
    for (int i = 0; i < kGridCells; ++i) {
        MapCell& c = cells_[i];
        char* cell = reinterpret_cast<char*>(&c);
        if (runs.direct) {
            std::memcpy(cell + runs.first, in, kFirstRun * 4);
            std::memcpy(cell + runs.second, in + kFirstRun * 4, (kCellFields - kFirstRun) * 4);
            in += kCellBytes;
        } else {
            for (int f = 0; f < kCellFields; ++f, in += 4) {
                const uint32_t w = le32(in);
                std::memcpy(cell + offsets[size_t(f)], &w, 4);
            }
        }
        recomputeFactors(c, table, deforestationFactor);
        recomputePressure(c);
        sum.add(c); // while the cell is still in the cache
    }
    storeTotals(sum.total, sum.most, sum.surplus);
    notify(kObservableChanged);
}
