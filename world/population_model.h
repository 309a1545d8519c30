// The population model: every tenth game day each active cell's prey (musk deer, roe deer, deer)
// and then its leopards grow towards capacities that habitat, fodder, weather, fire, epizootics
// and deforestation shape; poaching slows growth, protection offsets poaching, and what exceeds a
// cell's capacity moves to neighbours with room. Its coefficients come from math.cod.
#pragma once
#include <cstdint>
#include <functional>

#include "world/map_cell.h"

class MapGrid;
class ProfileFile;

struct PreyCoefficients {
    float dni = 0, dnm = 0; // initial and maximal density per 1000 hectares
    float fem = 0, chl = 0; // share of females, young per female
    float prd = 0;          // weight of predation
    float fod = 0, soy = 0, sol = 0;
    float dth = 0; // survival
};

struct MathTable {
    PreyCoefficients musk, roe, deer; // musk has no soy and salt factors
    struct {
        float fem = 0, chl = 0, req = 0, gnd = 0, gnu = 0, dth = 0;
    } leo;
    struct {
        float poa = 0, hun = 0, rsv = 0;
        float eduLec = 0, eduSch = 0, eduSmi = 0, eduSep = 0, eduScr = 0;
        float empAgr = 0, empFrs = 0, empEco = 0;
        float effArea = 0, maxArea = 0;
    } poa;
    float winterSnow = 0, winterFrost = 0;       // win k_wns, k_wnf
    float fireGrowth[3] = {}, fireCapacity[3] = {}; // fir k_fn1..3, k_fl1..3
    float deforestation = 0;                       // def k_def
    float epizootic1[3] = {}, epizootic2[3] = {}, shooting[3] = {}; // epz, by prey species
};

// Side of a cell in kilometres, and the areas derived from it.
inline constexpr float kCellSideKm = 2.8125f;
inline constexpr float kCellHectares = 791.015625f;

class PopulationModel {
public:
    // The coefficients as the table holds them; values that are missing or not finite read 0.
    void load(const ProfileFile& table);
    // Computes what derives from the coefficients; variant 0, deforestation off.
    void resetDerived();
    void setTable(const MathTable& table) {
        table_ = table;
        resetDerived();
    }
    const MathTable& table() const { return table_; }

    float growth(Species s) const { return growth_[s]; }
    float poachingScale() const { return poachingScale_; }
    float protectionScale() const { return protectionScale_; }
    float leopardVariant() const { return leopardVariant_; }
    float deforestation() const { return deforestation_; }
    void setLeopardVariantFactor(float f) { leopardVariant_ = f; }
    void setDeforestationFactor(float f) { deforestation_ = f; }
    // Thousands of hectares in a cell, and animals per 1000 hectares to animals per cell.
    float cellArea() const { return cellArea_; }
    float densityScale() const { return densityScale_; }

private:
    MathTable table_;
    float growth_[kSpeciesCount] = {};
    float poachingScale_ = 0;
    float protectionScale_ = 0.2f;
    float leopardVariant_ = 1.0f;
    float deforestation_ = 1.0f;
    float densityScale_ = 1000.0f / kCellHectares;
    float cellArea_ = 1.0f / (1000.0f / kCellHectares);
};

// Every coefficient of the table with its section and key in math.cod.
void forEachMathKey(MathTable& table, const std::function<void(const char* section, const char* key, float& value)>& f);

// The process-wide model.
PopulationModel& populationModel();

// Cell operations; each ends by recomputing the cell's factors and capacities.
void recomputeFactors(MapCell& cell);
// The same with the coefficients and the deforestation factor passed in, for a walk over many
// cells that reads them once.
inline void recomputeFactors(MapCell& c, const MathTable& t, float deforestation) {
    const uint32_t f = c.flags;
    // The musk deer's fodder field feeds the musk deer; the roe deer's feeds both grazers.
    c.musk.fodder = (f & kCellFodMus) ? t.musk.fod : 1.0f;
    c.roe.fodder = (f & kCellFodRoe) ? t.roe.fod : 1.0f;
    c.deer.fodder = (f & kCellFodRoe) ? t.deer.fod : 1.0f;
    c.roe.soy = (f & kCellFodSoy) ? t.roe.soy : 1.0f;
    c.deer.soy = (f & kCellFodSoy) ? t.deer.soy : 1.0f;
    c.roe.salt = (f & kCellFodSol) ? t.roe.sol : 1.0f;
    c.deer.salt = (f & kCellFodSol) ? t.deer.sol : 1.0f;
    c.musk.capacity = c.musk.epizootic * c.musk.habitat * c.musk.fodder * deforestation;
    c.roe.capacity = c.roe.epizootic * c.roe.habitat * c.fireCapacityFactor * c.winterFactor * c.roe.soy * c.roe.fodder;
    c.deer.capacity =
        c.deer.epizootic * c.deer.habitat * c.fireCapacityFactor * c.winterFactor * c.deer.soy * c.deer.fodder;
}
inline void recomputePressure(MapCell& c) {
    if (!c.active()) return;
    c.poachingTotal = c.hunting + c.poaching;
    c.protectionTotal = c.reserve + c.villageProtection + c.patrol;
    c.netPoaching = c.poachingTotal - c.protectionTotal;
}
void setVillageInfluence(MapCell& cell, uint32_t villageBit, uint32_t options, float weight);
void setReserve(MapCell& cell, uint32_t options);
void setPatrol(MapCell& cell, float protection);
void setFireStage(MapCell& cell, int32_t stage);
void setEpizootic(MapCell& cell, int32_t stage, uint32_t speciesBits);
void setWinter(MapCell& cell, bool on);
void setDeforestation(bool on);
void setLeopardVariant(int32_t variant);

// Leopards that the prey of a cell can feed: capacity 0 when the prey needed per leopard is not
// positive.
float leopardCapacity(float prey);
// How much of its full effect an anti-poaching team keeps on an area of that many cells (0..1).
float patrolAreaFactor(int32_t cellCount);

// One step over the grid's active cells in chain order: prey, then leopards, then migration.
// Raises the grid's surplus flags of the species that produced one.
void stepPopulation(MapGrid& grid);
