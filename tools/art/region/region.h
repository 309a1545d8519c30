// The one description of the reserve region: 64 by 64 cells with their land, height, habitat,
// animals, poaching, fire zones and ambience zone, and a coarse vector map (rivers, roads, water
// and villages) in the same cell units. The grid pictures are made from it now; the painted map
// and its overview are to be drawn from it too, so rivers, forests, villages and roads match the
// cells the game computes with. Everything is deterministic: the same build gives the same region.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace region {

inline constexpr int kSize = 64;
// Only columns 0..62 and rows 0..59 hold land; the rest of the grid is off the map.
inline constexpr int kLandColumns = 63;
inline constexpr int kLandRows = 60;

enum class Land : uint8_t {
    Outside,  // off the map
    Sea,      // the sea and its bay
    Lake,     // the lake in the north
    Gorge,    // the border river's gorge, crossed only at the fords
    Farmland, // fields and pastures around the villages
    Meadow,   // open river floodplain
    OakForest,     // dry broadleaf lowland forest
    MixedForest,   // broadleaf and conifer slopes
    ConiferForest, // cedar and fir uplands
    Subalpine,     // open ridge tops
};

bool isWater(Land land);
bool isForest(Land land);
const char* landName(Land land);

// A point in cell units: (0, 0) is the top-left corner of cell (0, 0), (64, 64) the bottom-right
// corner of the grid. A map painter scales by its cell size (36 pixels on the map, 12 on the
// overview).
struct Vec {
    float x = 0;
    float y = 0;
};

struct Polyline {
    std::string name;
    std::vector<Vec> points;
    float width = 0; // in cells, as drawn
};

struct Village {
    std::string name;
    Vec position;     // the village centre
    int32_t homes = 0; // households, for the village programmes
};

// The two ends of a ford across the gorge: cells of one row.
struct Ford {
    int32_t row, west, east;
};

// Everything the pictures need of one cell. Fractions are 0..1 of the scale the game gives the
// picture (a habitat of 1 holds the table's maximal density, a value of 1 its initial density).
struct Cell {
    Land land = Land::Outside;
    float elevation = 0; // 0 at the sea, 1 on the highest ridges
    float muskHabitat = 0, roeHabitat = 0, deerHabitat = 0;
    float muskValue = 0, roeValue = 0, deerValue = 0;
    bool leopardHabitat = false;
    float leopardValue = 0; // of 0.2156 leopards, the most a cell holds at the start
    float poaching = 0;     // of the table's full poaching pressure
    bool fireZone1 = false; // the grass-fire belt of the south-western lowlands
    bool fireZone2 = false; // the forests along the valley road
    bool soy = false;       // fields where soy can be sown for the deer
    int32_t zone = 0;       // ambience: 0 forest, 1 water, 2 settlements
    int32_t village = -1;   // the village whose centre lies in the cell
    bool eastern = false;   // on the eastern upland, beyond the gorge
    bool hasPrey() const { return muskHabitat > 0 || roeHabitat > 0 || deerHabitat > 0; }
};

struct Region {
    std::array<Cell, kSize * kSize> cells;
    std::vector<Polyline> rivers;
    std::vector<Polyline> roads;
    std::vector<Village> villages;
    std::vector<std::vector<Vec>> coast; // outlines of the sea and of the lake, closed
    std::vector<Ford> fords;

    const Cell& at(int x, int y) const { return cells[size_t(y) * kSize + size_t(x)]; }
    Cell& at(int x, int y) { return cells[size_t(y) * kSize + size_t(x)]; }
};

// The region, built once.
const Region& theRegion();

// A fraction as a 6-bit picture level (0..63), rounded to the nearest.
int level6(float fraction);

// Checks that the region holds together as the game needs it; the messages name what is wrong.
std::vector<std::string> validate(const Region& region);

} // namespace region
