/*
 * Grows, culls and moves the prey and leopards of the map cells, with coefficients read from a
 * table file. One shared model holds that table and the values derived from it. The setters write
 * the influence of villages, reserves, patrols, fire, disease and winter into a cell and then
 * recompute its factors, so a step finds them ready. stepPopulation first updates the active cells
 * one by one, which records what exceeds each capacity as surplus, and then lets the surplus flow
 * into neighbouring cells with room. The model's table must be loaded before the setters or the
 * step give meaningful results.
 */
#include "world/population_model.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/profile_file.h"
#include "world/map_grid.h"
#include "world/village.h"

namespace {

// Option bits of a village that carry its programmes.
constexpr uint32_t kVillageBits = 0x1fff;
// Index 0 is musk, 1 roe and 2 deer, in these arrays as well as in the table's epizootic columns
// and the index stepCell hands to settlePrey. Changing the order in one place means changing it in
// all.
constexpr uint32_t kEpizooticBits[3] = {kCellMuskEpizootic, kCellRoeEpizootic, kCellDeerEpizootic};
// A prey species keeps its at-capacity bit off while it is sick or just was.
constexpr uint32_t kFullBits[3] = {kCellMuskFull, kCellRoeFull, kCellDeerFull};
// Two bits per species; either one alone is enough to stop settlePrey from setting the full bit.
constexpr uint32_t kFullBlockers[3] = {0x12000000, 0x24000000, 0x48000000};

// The destination points into the caller's table, so a row is valid only as long as that table
// lives.
struct Row {
    float* destination;
    const char* section;
    const char* key;
};

} // namespace

PopulationModel& populationModel() {
    static PopulationModel model;
    return model;
}

// The single list that ties table fields to section and key. f gets each value by reference and
// may overwrite it, which is how load fills a table. A new field needs a row here, or load leaves
// it at its default.
void forEachMathKey(MathTable& t, const std::function<void(const char* section, const char* key, float& value)>& f) {
    const Row rows[] = {
        {&t.musk.dni, "mus", "k_dni"}, {&t.musk.dnm, "mus", "k_dnm"}, {&t.musk.fem, "mus", "k_fem"},
        {&t.musk.chl, "mus", "k_chl"}, {&t.musk.prd, "mus", "k_prd"}, {&t.musk.fod, "mus", "k_fod"},
        {&t.musk.dth, "mus", "k_dth"},
        {&t.roe.dni, "roe", "k_dni"}, {&t.roe.dnm, "roe", "k_dnm"}, {&t.roe.fem, "roe", "k_fem"},
        {&t.roe.chl, "roe", "k_chl"}, {&t.roe.prd, "roe", "k_prd"}, {&t.roe.fod, "roe", "k_fod"},
        {&t.roe.soy, "roe", "k_soy"}, {&t.roe.sol, "roe", "k_sol"}, {&t.roe.dth, "roe", "k_dth"},
        {&t.deer.dni, "der", "k_dni"}, {&t.deer.dnm, "der", "k_dnm"}, {&t.deer.fem, "der", "k_fem"},
        {&t.deer.chl, "der", "k_chl"}, {&t.deer.prd, "der", "k_prd"}, {&t.deer.fod, "der", "k_fod"},
        {&t.deer.soy, "der", "k_soy"}, {&t.deer.sol, "der", "k_sol"}, {&t.deer.dth, "der", "k_dth"},
        {&t.leo.fem, "leo", "k_fem"}, {&t.leo.chl, "leo", "k_chl"}, {&t.leo.req, "leo", "k_req"},
        {&t.leo.gnd, "leo", "k_gnd"}, {&t.leo.gnu, "leo", "k_gnu"}, {&t.leo.dth, "leo", "k_dth"},
        {&t.poa.poa, "poa", "k_poa"}, {&t.poa.hun, "poa", "k_hun"}, {&t.poa.rsv, "poa", "k_rsv"},
        {&t.poa.eduLec, "poa", "k_edu_lec"}, {&t.poa.eduSch, "poa", "k_edu_sch"}, {&t.poa.eduSmi, "poa", "k_edu_smi"},
        {&t.poa.eduSep, "poa", "k_edu_sep"}, {&t.poa.eduScr, "poa", "k_edu_scr"}, {&t.poa.empAgr, "poa", "k_emp_agr"},
        {&t.poa.empFrs, "poa", "k_emp_frs"}, {&t.poa.empEco, "poa", "k_emp_eco"}, {&t.poa.effArea, "poa", "k_eff_are"},
        {&t.poa.maxArea, "poa", "k_max_are"},
        {&t.winterSnow, "win", "k_wns"}, {&t.winterFrost, "win", "k_wnf"},
        {&t.fireGrowth[0], "fir", "k_fn1"}, {&t.fireGrowth[1], "fir", "k_fn2"}, {&t.fireGrowth[2], "fir", "k_fn3"},
        {&t.fireCapacity[0], "fir", "k_fl1"}, {&t.fireCapacity[1], "fir", "k_fl2"}, {&t.fireCapacity[2], "fir", "k_fl3"},
        {&t.deforestation, "def", "k_def"},
        {&t.epizootic1[0], "epz", "k_mus_ep1"}, {&t.epizootic2[0], "epz", "k_mus_ep2"}, {&t.shooting[0], "epz", "k_mus_sho"},
        {&t.epizootic1[1], "epz", "k_roe_ep1"}, {&t.epizootic2[1], "epz", "k_roe_ep2"}, {&t.shooting[1], "epz", "k_roe_sho"},
        {&t.epizootic1[2], "epz", "k_der_ep1"}, {&t.epizootic2[2], "epz", "k_der_ep2"}, {&t.shooting[2], "epz", "k_der_sho"},
    };
    for (const Row& row : rows) f(row.section, row.key, *row.destination);
}

void PopulationModel::load(const ProfileFile& file) {
    MathTable t;
    // Decoding is switched on in a copy because the caller's file is const.
    ProfileFile reader = file;
    reader.setDecoding(true);
    forEachMathKey(t, [&reader](const char* section, const char* key, float& value) {
        const float v = reader.readFloat(section, key);
        // A value the float cannot hold (a corrupt table) would poison every cell it touches.
        value = std::isfinite(v) ? v : 0.0f;
    });
    // The table is handed over only once every key has been read, so the model doesn't hold a
    // half-filled one.
    setTable(t);
}

void PopulationModel::resetDerived() {
    const PreyCoefficients* prey[3] = {&table_.musk, &table_.roe, &table_.deer};
    // Yearly growth is births on top of the present stock, times the k_dth factor: with fem 0.5,
    // chl 0.8 and dth 0.9 it is (1 + 0.4) * 0.9 = 1.26.
    for (int s = 0; s < 3; ++s) growth_[s] = (1.0f + prey[s]->fem * prey[s]->chl) * prey[s]->dth;
    growth_[kLeopard] = (1.0f + table_.leo.fem * table_.leo.chl) * table_.leo.dth;
    poachingScale_ = table_.poa.hun + table_.poa.poa;
    protectionScale_ = table_.poa.rsv + 0.2f;
    // Both switches return to neutral here, so setLeopardVariant and setDeforestation have to be
    // called again after this.
    leopardVariant_ = 1.0f;
    deforestation_ = 1.0f;
}

void recomputeFactors(MapCell& c) {
    const PopulationModel& m = populationModel();
    recomputeFactors(c, m.table(), m.deforestation());
}

void setVillageInfluence(MapCell& c, uint32_t villageBit, uint32_t options, float weight) {
    const MathTable& t = populationModel().table();
    if (options & kVilNoInfluence) {
        c.villages &= ~villageBit;
        // While another village still reaches the cell, the protection and hunting last written
        // stay in force; they drop to zero only with the last village bit.
        if (!(c.villages & kVillageBits)) {
            c.villageProtection = 0.0f;
            c.hunting = 0.0f;
        }
    } else {
        const float education[5] = {t.poa.eduLec, t.poa.eduSch, t.poa.eduSmi, t.poa.eduSep, t.poa.eduScr};
        const float employment[3] = {t.poa.empAgr, t.poa.empFrs, t.poa.empEco};
        float edu = 0.0f, emp = 0.0f;
        for (int i = 0; i < 5; ++i)
            if (options & kVilEducationBits[i]) edu += education[i];
        for (int i = 0; i < 3; ++i)
            if (options & kVilEmploymentBits[i]) emp += employment[i];
        c.villages |= villageBit;
        // The last village applied decides the protection.
        c.villageProtection = (edu + emp) * weight;
        c.hunting = t.poa.hun;
    }
    // Villages, reserves and patrols change the inputs of the pressure, so their setters recompute
    // it before the factors. Fire, disease and winter recompute the factors alone.
    recomputePressure(c);
    recomputeFactors(c);
}

void setReserve(MapCell& c, uint32_t options) {
    if (options & kObjWorking) c.reserve = populationModel().table().poa.rsv;
    recomputePressure(c);
    recomputeFactors(c);
}

void setPatrol(MapCell& c, float protection) {
    c.patrol = protection;
    recomputePressure(c);
    recomputeFactors(c);
}

// Stages 1 to 3 pick the table's factors, 0 and 4 end the fire, and any other stage leaves the
// fire values as they are. The burning flag is only cleared here, not set.
void setFireStage(MapCell& c, int32_t stage) {
    const MathTable& t = populationModel().table();
    if (stage >= 1 && stage <= 3) {
        c.fireGrowthFactor = t.fireGrowth[stage - 1];
        c.fireCapacityFactor = t.fireCapacity[stage - 1];
    } else if (stage == 0 || stage == 4) {
        c.fireGrowthFactor = 1.0f;
        c.fireCapacityFactor = 1.0f;
        c.flags &= ~uint32_t(kCellBurning);
    }
    recomputeFactors(c);
}

// speciesBits may name several species at once. Stage 1 marks them sick, stage 2 changes only
// their factors, and stages 0 and 3 clear the marks and restore 1.0. Species not named keep their
// factor.
void setEpizootic(MapCell& c, int32_t stage, uint32_t speciesBits) {
    const MathTable& t = populationModel().table();
    float* factors[3] = {&c.musk.epizootic, &c.roe.epizootic, &c.deer.epizootic};
    // The mask keeps bits that aren't epizootic flags from reaching the cell's flags.
    if (stage == 1) c.flags |= speciesBits & kCellEpizootic;
    if (stage == 0 || stage == 3) c.flags &= ~(speciesBits | kCellVaccinated);
    for (int s = 0; s < 3; ++s) {
        if (!(speciesBits & kEpizooticBits[s])) continue;
        if (stage == 1) *factors[s] = t.epizootic1[s];
        else if (stage == 2) *factors[s] = t.epizootic2[s];
        else if (stage == 0 || stage == 3) *factors[s] = 1.0f;
    }
    recomputeFactors(c);
}

void setWinter(MapCell& c, bool on) {
    const MathTable& t = populationModel().table();
    // Starting from 1.0 keeps repeated calls from compounding. With snow 0.8 and frost 0.9, a cell
    // without fodder gets 0.72, one with soy only 0.9, and one with both 1.0. The fodder flags are
    // read only now, so a later change of fodder needs another call.
    c.winterFactor = 1.0f;
    if (on) {
        // Soy fodder takes the snow's bite away, roe fodder the frost's.
        if (!(c.flags & kCellFodSoy)) c.winterFactor = t.winterSnow;
        if (!(c.flags & kCellFodRoe)) c.winterFactor *= t.winterFrost;
    }
    recomputeFactors(c);
}

// A cell takes the new factor up when its own factors are next recomputed.
void setDeforestation(bool on) {
    PopulationModel& m = populationModel();
    m.setDeforestationFactor(on ? m.table().deforestation : 1.0f);
}

// 1 selects gnd, 2 selects gnu and anything else is neutral. stepCell reads the factor directly,
// so cells need no recomputing.
void setLeopardVariant(int32_t variant) {
    PopulationModel& m = populationModel();
    const auto& leo = m.table().leo;
    m.setLeopardVariantFactor(variant == 1 ? leo.gnd : variant == 2 ? leo.gnu : 1.0f);
}

// req is the prey one leopard needs: 300 prey at a req of 150 carry 2 leopards. A req of zero or
// less gives no capacity instead of a division by zero.
float leopardCapacity(float prey) {
    const float req = populationModel().table().leo.req;
    return req > 0.0f ? prey / req : 0.0f;
}

float patrolAreaFactor(int32_t cellCount) {
    const auto& poa = populationModel().table().poa;
    const float area = float(cellCount) * kCellHectares;
    if (area == 0.0f) return 0.0f;
    if (area <= poa.effArea) return 1.0f;
    if (area >= poa.maxArea) return 0.0f;
    // Falls in a straight line from 1 at effArea to 0 at maxArea: with 100 and 300, an area of 200
    // gives -100 / 200 + 1 = 0.5. The tests above leave only areas strictly between the two, so
    // the divisor is positive.
    return std::min(1.0f, (poa.effArea - area) / (poa.maxArea - poa.effArea) + 1.0f);
}

namespace {

// After a prey update: the part above the capacity becomes surplus.
inline void settlePrey(MapCell& c, SpeciesValues& s, int index, bool& surplusRaised) {
    // The surplus is replaced at each step, not added up: 43 animals at a capacity of 40 leave 40
    // and a surplus of 3. surplusRaised is only ever set, since one flag gathers the result of
    // many cells.
    if (s.value > s.capacity) {
        s.surplus = s.value - s.capacity;
        s.value = s.capacity;
        surplusRaised = true;
        if (!(c.flags & kFullBlockers[index])) c.flags |= kFullBits[index];
    } else {
        c.flags &= ~kFullBits[index];
        if (s.value < 0.0f) s.value = 0.0f;
        s.surplus = 0.0f;
    }
}

void stepCell(MapCell& c, const PopulationModel& m, bool raised[kSpeciesCount]) {
    const MathTable& t = m.table();
    // Prey and pressure are taken before any species changes, so the order of the prey blocks
    // below doesn't affect the result. Pressure is the share of the prey the leopards need: req
    // 100, 0.5 leopards and 200 prey give 0.25.
    const float prey = c.musk.value + c.roe.value + c.deer.value;
    const float pressure = prey != 0.0f ? t.leo.req * c.leopard.value / prey : 0.0f;
    const float unpoached = 1.0f - c.netPoaching;
    // The division by 36 spreads a yearly rate over the 36 tenth-day steps of a year.
    if (c.musk.habitat != 0.0f) {
        // The rate is a yearly factor where 1 means no change: a rate of 1.18 multiplies the stock
        // by 1 + 0.18 / 36 = 1.005 in this step.
        const float rate = unpoached * m.growth(kMusk) - pressure * t.musk.prd;
        c.musk.value = c.musk.value * (1.0f + (rate - 1.0f) / 36.0f);
        settlePrey(c, c.musk, 0, raised[kMusk]);
    }
    if (c.roe.habitat != 0.0f) {
        const float rate = unpoached * c.fireGrowthFactor * c.roe.salt * m.growth(kRoe) - pressure * t.roe.prd;
        c.roe.value = c.roe.value * (1.0f + (rate - 1.0f) / 36.0f);
        settlePrey(c, c.roe, 1, raised[kRoe]);
    }
    if (c.deer.habitat != 0.0f) {
        const float rate = unpoached * c.fireGrowthFactor * c.deer.salt * m.growth(kDeer) - pressure * t.deer.prd;
        c.deer.value = c.deer.value * (1.0f + (rate - 1.0f) / 36.0f);
        settlePrey(c, c.deer, 2, raised[kDeer]);
    }
    // Leopards come last because their capacity follows from the prey left after this step's
    // growth and capping.
    if (c.leopard.habitat != 0.0f) {
        SpeciesValues& l = c.leopard;
        l.value = l.value * (1.0f + (unpoached * m.leopardVariant() * m.growth(kLeopard) - 1.0f) / 36.0f);
        if (l.value < 0.0f) l.value = 0.0f;
        l.capacity = leopardCapacity(c.musk.value + c.roe.value + c.deer.value);
        if (l.capacity < l.value) {
            l.surplus = l.value - l.capacity;
            l.value = l.capacity;
            raised[kLeopard] = true;
        } else {
            l.surplus = 0.0f;
        }
    }
}

// Shares each cell's surplus among its eight neighbours and its partner. Targets are filled in
// place, so cells later in the list see the room already reduced.
void migrate(MapCell* first, Species s) {
    MapCell* targets[9];
    float rooms[9];
    for (MapCell* c = first; c; c = c->next) {
        if (!c->active()) continue;
        const float surplus = c->species(s).surplus;
        if (surplus == 0.0f) continue;
        int n = 0;
        float total = 0.0f;
        for (int k = 0; k < 9; ++k) {
            MapCell* to = k < 8 ? c->neighbours[k] : c->partner;
            if (!to) continue;
            const SpeciesValues& v = to->species(s);
            if (v.habitat == 0.0f) continue;
            const float room = v.capacity - v.value;
            // Admitting only positive room means total is above zero whenever a target was found,
            // which the division below relies on.
            if (!(room > 0.0f)) continue;
            targets[n] = to;
            rooms[n] = room;
            total += room;
            ++n;
        }
        if (n == 0) continue;
        // What finds no room is lost; the source keeps its surplus recorded.
        const float moving = std::min(surplus, total);
        // Each target gets a share in proportion to its room: a surplus of 6 with rooms of 2 and 6
        // moves 1.5 and 4.5. As moving never exceeds total, no target is filled beyond its
        // capacity, apart from rounding.
        for (int k = 0; k < n; ++k) targets[k]->species(s).value += moving * rooms[k] / total;
    }
}

} // namespace

// All active cells are stepped before anything migrates, so the room offered by a neighbour
// already reflects this step.
void stepPopulation(MapGrid& grid) {
    const PopulationModel& m = populationModel();
    bool raised[kSpeciesCount] = {};
    for (MapCell* c = grid.firstCell(); c; c = c->next)
        if (c->active()) stepCell(*c, m, raised);
    for (int s = 0; s < kSpeciesCount; ++s)
        if (raised[s]) grid.raiseSurplus(Species(s));
    // The grid's flag is asked, not the local array, and a species without a raised surplus skips
    // the walk over the cells.
    for (int s = 0; s < kSpeciesCount; ++s)
        if (grid.surplusRaised(Species(s))) migrate(grid.firstCell(), Species(s));
}
