// One cell of the 64 by 64 reserve map: its animals of four species, its poaching and protection,
// its fire and epizootic state and the flags of the deals that may run or run on it.
#pragma once
#include <cstdint>

#include "world/world_types.h"

// Cell flags.
enum CellFlag : uint32_t {
    kCellActive = 0x1, // habitat for at least one prey species
    kCellSelected = 0x2,
    kCellBurning = 0x4,
    kCellFireZone1 = 0x8,
    kCellFireZone2 = 0x10,
    kCellPoa = 0x20,
    kCellFodSoy = 0x40,
    kCellFodSol = 0x80,
    kCellFodRoe = 0x100,
    kCellFodMus = 0x200,
    kCellFirPrp = 0x400,
    kCellFirBrk = 0x800,
    kCellRei = 0x1000,
    kCellPoaAllowed = 0x4000,
    kCellFodSoyAllowed = 0x8000,
    kCellFodSolAllowed = 0x10000,
    kCellFodRoeAllowed = 0x20000,
    kCellFodMusAllowed = 0x40000,
    kCellFirPrpAllowed = 0x80000,
    kCellFirBrkAllowed = 0x100000,
    kCellReiAllowed = 0x200000,
    kCellMuskFull = 0x400000,
    kCellRoeFull = 0x800000,
    kCellDeerFull = 0x1000000,
    kCellMuskEpizootic = 0x2000000,
    kCellRoeEpizootic = 0x4000000,
    kCellDeerEpizootic = 0x8000000,
    // The herds that the vaccination reached; an ended epizootic clears them with its own bits.
    kCellMuskVaccinated = 0x10000000,
    kCellRoeVaccinated = 0x20000000,
    kCellDeerVaccinated = 0x40000000,
};
inline constexpr uint32_t kCellEpizootic = kCellMuskEpizootic | kCellRoeEpizootic | kCellDeerEpizootic;
inline constexpr uint32_t kCellVaccinated = kCellMuskVaccinated | kCellRoeVaccinated | kCellDeerVaccinated;
// What every cell with prey habitat gets when the grid is built: active and the allowed bits of
// the deals that need no picture (the soy fields' bit comes from their picture).
inline constexpr uint32_t kCellBuiltActive = kCellActive | kCellPoaAllowed | kCellFodSolAllowed | kCellFodRoeAllowed |
                                             kCellFodMusAllowed | kCellFirPrpAllowed | kCellFirBrkAllowed |
                                             kCellReiAllowed;
static_assert(kCellBuiltActive == 0x3f4001, "the build's flags are stored in every save");

// The four numbers that every species has in a cell.
struct SpeciesValues {
    float value = 0.0f;    // animals in the cell (fractions allowed)
    float habitat = 0.0f;  // the most the cell holds under neutral factors
    float capacity = 0.0f; // recomputed by the model
    float surplus = 0.0f;  // what exceeded the capacity in the last step
};

struct MuskValues : SpeciesValues {
    float fodder = 1.0f;
    float epizootic = 1.0f;
};

struct GrazerValues : SpeciesValues { // roe deer and deer
    float fodder = 1.0f;
    float soy = 1.0f;
    float salt = 1.0f;
    float epizootic = 1.0f;
};

enum Direction8 : int { kNorth, kNorthEast, kEast, kSouthEast, kSouth, kSouthWest, kWest, kNorthWest };

struct MapCell {
    MapCell* neighbours[8] = {}; // N, NE, E, SE, S, SW, W, NW: only existing, active cells
    MapCell* partner = nullptr;  // the other end of a crossing
    MapCell* next = nullptr;     // row-major successor
    uint32_t flags = 0;
    uint32_t villages = 0; // bit v while village v influences the cell
    MuskValues musk;
    GrazerValues roe;
    GrazerValues deer;
    SpeciesValues leopard;
    float poaching = 0.0f; // base pressure from the map
    float netPoaching = 0.0f;
    float patrol = 0.0f;
    float reserve = 0.0f;
    float villageProtection = 0.0f;
    float hunting = 0.0f;
    float poachingTotal = 0.0f;
    float protectionTotal = 0.0f;
    float winterFactor = 1.0f;
    float fireGrowthFactor = 1.0f;
    float fireCapacityFactor = 1.0f;
    int32_t zone = 0;

    bool active() const { return flags & kCellActive; }
    SpeciesValues& species(Species s) {
        switch (s) {
        case kMusk: return musk;
        case kRoe: return roe;
        case kDeer: return deer;
        default: return leopard;
        }
    }
    const SpeciesValues& species(Species s) const { return const_cast<MapCell*>(this)->species(s); }
};
