// The 64 by 64 cells of the reserve map. Built at a new game from thirteen pictures, stepped by
// the population model on every tenth game day, with the species totals kept up to date.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/observable.h"
#include "app/service.h"
#include "world/map_cell.h"
#include "world/world_types.h"

inline constexpr int32_t kGridSize = 64;
inline constexpr int32_t kGridCells = kGridSize * kGridSize;
// The grid's part of a save file: 38 four-byte fields a cell.
inline constexpr size_t kGridSaveBytes = size_t(kGridCells) * 38 * 4;

// The pictures the grid is built from, in this order, each 64 by 64 in 5-6-5 colour.
enum GridPicture : int {
    kPicLeopardValue,
    kPicLeopardHabitat,
    kPicMuskValue,
    kPicMuskHabitat,
    kPicRoeValue,
    kPicRoeHabitat,
    kPicDeerValue,
    kPicDeerHabitat,
    kPicPoaching,
    kPicFire1,
    kPicFire2,
    kPicSoy,
    kPicZones,
    kGridPictureCount
};
const char* gridPictureFile(GridPicture p);

// Pixels of one picture, row by row; an empty picture (missing or unusable) reads 0 everywhere.
struct GridPixels {
    std::vector<uint16_t> pixels;
    uint16_t at(int x, int y) const { return pixels.empty() ? 0 : pixels[size_t(y) * kGridSize + size_t(x)]; }
};
using GridPictures = std::array<GridPixels, kGridPictureCount>;

// The thirteen pictures from the graphics pack. A picture that is missing, not 16-bit or smaller
// than the grid reads 0 where it has no pixel.
GridPictures loadGridPictures();

// The nine crossings: cells of one row that are each other's partner (row, first, second column).
struct Crossing {
    int32_t row, first, second;
};
inline constexpr Crossing kCrossings[9] = {{7, 43, 48},  {8, 44, 48},  {9, 44, 48},  {10, 43, 48}, {11, 42, 48},
                                           {12, 43, 47}, {13, 42, 46}, {14, 42, 46}, {15, 41, 46}};

// What the terrain information shows of the selected cells.
struct SelectionStats {
    bool present[kSpeciesCount] = {};
    float sum[kSpeciesCount] = {};
    float preyFill = 0;
    float foodRatio = 0;
    float poachingLevel = 0;
    float protectionLevel = 0;
    float fireProtection = 0;
    float area = 0; // hectares
    int32_t count = 0;
};

class MapGrid : public Service<MapGrid>, public Listener, public Observable, public Serializable {
public:
    MapGrid();
    ~MapGrid() override;
    MapGrid(const MapGrid&) = delete;
    MapGrid& operator=(const MapGrid&) = delete;

    // A new game's grid from the pack's pictures; reset does the same.
    void build();
    void build(const GridPictures& pictures);
    void reset() { build(); }

    // On every tenth day: totals, the population step, totals, and listeners get kObservableChanged.
    void notify(Observable* source, int code) override;
    using Observable::notify;
    void step();

    MapCell* row(int32_t y) { return rows_[size_t(y)]; }
    MapCell& cell(int32_t x, int32_t y) { return rows_[size_t(y)][x]; }
    const MapCell& cell(int32_t x, int32_t y) const { return rows_[size_t(y)][x]; }
    // The cell, or null outside the grid.
    MapCell* cellAt(int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < kGridSize && y < kGridSize ? &rows_[size_t(y)][x] : nullptr;
    }
    MapCell* firstCell() { return cells_.get(); }
    const MapCell* firstCell() const { return cells_.get(); }
    int32_t width() const { return kGridSize; }
    int32_t height() const { return kGridSize; }

    void recomputeTotals();
    float total(Species s) const { return totals_[s]; }
    float maximum(Species s) const { return maxima_[s]; }
    bool surplusRaised(Species s) const { return surplus_[s]; }
    void raiseSurplus(Species s) { surplus_[s] = true; }

    // The boat chase was lost: one leopard leaves the map.
    void removeLeopard();
    // Over the cells with the selection mark. fireTeamWorks: the fire team works somewhere.
    SelectionStats selectionStats(bool fireTeamWorks = false) const;

    void serialize(SaveSlot& slot) override;

private:
    void linkNeighbours();
    void storeTotals(const float* total, const float* most, const bool* surplus);

    std::unique_ptr<MapCell[]> cells_;
    std::array<MapCell*, kGridSize> rows_{};
    float totals_[kSpeciesCount] = {};
    float maxima_[kSpeciesCount] = {};
    bool surplus_[kSpeciesCount] = {};
};
