// Where the villages and reserves of the game lie on the region: each one's cells (its mask), made
// from the region's description so that they match the map. The keys are those of geo_enum.ini.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "region/region.h"

namespace objects {

struct Cell {
    int x, y;
};

struct Place {
    std::string key;
    std::vector<Cell> cells;
    int centreX = 0, centreY = 0;
};

// A cell on land that has prey (what the game counts as active).
inline bool landCell(const region::Region& r, int x, int y) {
    if (x < 0 || y < 0 || x >= region::kSize || y >= region::kSize) return false;
    const region::Cell& c = r.at(x, y);
    return !region::isWater(c.land) && c.land != region::Land::Outside &&
           (region::level6(c.muskHabitat) > 0 || region::level6(c.roeHabitat) > 0 || region::level6(c.deerHabitat) > 0);
}

// The village keys in the order of the region's villages.
inline const char* const kVillageKeys[13] = {"v_ovchn", "v_anane", "v_gorna", "v_filip", "v_suhrk", "v_nezhn", "v_veniv",
                                            "v_tihoe", "v_kroun", "v_zanad", "v_bezve", "v_andre", "v_gvozd"};

// A reserve: an ellipse of forest, without the farmland and the cells next to a village.
struct ReserveShape {
    const char* key;
    float cx, cy, rx, ry;
};
inline const ReserveShape kReserves[4] = {
    {"r_borisov", 5.5f, 46.0f, 3.5f, 5.0f},  // the border hills, the south-western stronghold
    {"r_kedrpad", 22.5f, 45.0f, 4.0f, 3.0f}, // the valley of the Medvezhya, between the villages
    {"r_gorny", 56.5f, 8.5f, 4.0f, 4.5f},    // the eastern upland beyond the gorge
    {"r_lesnoy", 6.0f, 25.0f, 2.5f, 5.0f},   // the corridor in the north-western hills
};

inline std::vector<Place> places() {
    const region::Region& r = region::theRegion();
    std::vector<Place> out;
    for (size_t i = 0; i < r.villages.size() && i < 13; ++i) {
        const region::Village& v = r.villages[i];
        // A village reaches further the more homes it has.
        const float reach = 1.6f + float(v.homes) / 90.0f;
        Place p{kVillageKeys[i], {}, int(v.position.x), int(v.position.y)};
        for (int y = 0; y < region::kSize; ++y)
            for (int x = 0; x < region::kSize; ++x)
                if (landCell(r, x, y) && std::hypot(float(x) + 0.5f - v.position.x, float(y) + 0.5f - v.position.y) <= reach)
                    p.cells.push_back({x, y});
        out.push_back(std::move(p));
    }
    for (const ReserveShape& s : kReserves) {
        Place p{s.key, {}, int(s.cx), int(s.cy)};
        for (int y = 0; y < region::kSize; ++y)
            for (int x = 0; x < region::kSize; ++x) {
                const float dx = (float(x) + 0.5f - s.cx) / s.rx, dy = (float(y) + 0.5f - s.cy) / s.ry;
                if (dx * dx + dy * dy > 1.0f || !landCell(r, x, y) || r.at(x, y).land == region::Land::Farmland) continue;
                bool nearVillage = false;
                for (const region::Village& v : r.villages)
                    nearVillage = nearVillage || std::hypot(float(x) + 0.5f - v.position.x, float(y) + 0.5f - v.position.y) < 2.5f;
                if (!nearVillage) p.cells.push_back({x, y});
            }
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace objects
