#include "region.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tg/noise.h"

namespace region {
namespace {

// The border river's gorge: in each of rows 7 to 15 it fills the columns between the two ends of
// that row's ford, so the fords are the only ways onto the eastern upland.
constexpr Ford kFords[9] = {{7, 43, 48},  {8, 44, 48},  {9, 44, 48},  {10, 43, 48}, {11, 42, 48},
                            {12, 43, 47}, {13, 42, 46}, {14, 42, 46}, {15, 41, 46}};

// Water by rows: the first and last column of the lake (rows 0 to 6) and of the bay (rows 16 to
// 21); from row 22 the open sea starts at the coast column and runs to the map's edge.
struct Span {
    int row, first, last;
};
constexpr Span kLake[7] = {{0, 44, 52}, {1, 43, 52}, {2, 43, 53}, {3, 44, 53}, {4, 44, 52}, {5, 45, 51}, {6, 45, 50}};
constexpr Span kBay[6] = {{16, 42, 62}, {17, 41, 62}, {18, 41, 62}, {19, 42, 62}, {20, 44, 62}, {21, 47, 62}};

int coastColumn(int row) {
    // The coast runs from the bay's mouth south-west to the map's lower edge.
    const float y = float(row);
    return int(std::lrint(58.0f - 0.5f * (y - 22.0f) + 1.2f * std::sin(0.55f * y)));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float smooth(float edge0, float edge1, float v) {
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float distToSegment(Vec p, Vec a, Vec b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    t = clamp01(t);
    const float qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
    return std::sqrt(qx * qx + qy * qy);
}

float distTo(Vec p, const Polyline& line) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < line.points.size(); ++i)
        best = std::min(best, distToSegment(p, line.points[i], line.points[i + 1]));
    return best;
}

float distTo(Vec p, const std::vector<Polyline>& lines) {
    float best = 1e9f;
    for (const Polyline& l : lines) best = std::min(best, distTo(p, l));
    return best;
}

float gauss(float dx, float dy, float sx2, float sy2) { return std::exp(-(dx * dx / sx2 + dy * dy / sy2)); }

std::vector<Polyline> makeRivers() {
    return {
        // The main river: from the northern mountains down its valley to the sea.
        {"Kedrovaya", {{10.5f, 0.0f}, {12.5f, 6.0f}, {15.5f, 12.0f}, {20.0f, 18.5f}, {23.0f, 26.0f}, {27.5f, 33.0f},
                       {32.0f, 39.5f}, {35.0f, 45.0f}, {37.5f, 51.0f}, {40.5f, 56.5f}, {42.0f, 58.5f}},
         0.35f},
        // Its western tributary out of the border hills.
        {"Medvezhya", {{0.0f, 39.5f}, {5.5f, 40.5f}, {11.0f, 42.5f}, {18.0f, 43.0f}, {25.0f, 44.5f}, {31.0f, 42.5f},
                       {33.5f, 42.5f}},
         0.22f},
        // A brook from the north-western range into the main river above the first villages.
        {"Sosnovy", {{30.5f, 2.0f}, {29.0f, 8.0f}, {25.0f, 13.5f}, {21.0f, 17.5f}}, 0.15f},
        // The border river: out of the lake, through the gorge, into the bay.
        {"Rubezhnaya", {{48.5f, 6.8f}, {46.0f, 8.5f}, {46.5f, 10.5f}, {45.5f, 12.0f}, {45.0f, 13.5f}, {44.0f, 15.0f},
                        {43.5f, 16.5f}},
         0.6f},
        // A stream across the eastern upland to the bay.
        {"Tigrovy", {{60.5f, 1.0f}, {58.0f, 6.0f}, {55.5f, 10.0f}, {54.0f, 13.5f}, {53.5f, 16.2f}}, 0.15f},
    };
}

std::vector<Village> makeVillages() {
    return {
        {"Kedrovka", {22.5f, 27.5f}, 180},  {"Zarechye", {27.5f, 34.5f}, 120}, {"Berezovka", {14.5f, 46.5f}, 90},
        {"Lipovets", {8.5f, 52.5f}, 140},   {"Ozernoye", {38.5f, 22.5f}, 70},  {"Rybachye", {51.5f, 27.5f}, 160},
        {"Kamenka", {31.5f, 49.5f}, 110},   {"Dubrava", {20.5f, 55.5f}, 130},  {"Polyana", {36.5f, 41.5f}, 60},
        {"Klyuchi", {12.5f, 30.5f}, 50},    {"Sosnovka", {29.5f, 12.5f}, 80},  {"Medvezhye", {5.5f, 37.5f}, 40},
        {"Kordon", {39.5f, 9.5f}, 20},
    };
}

std::vector<Polyline> makeRoads(const std::vector<Village>& v) {
    auto at = [&v](int i) { return v[size_t(i)].position; };
    return {
        // The trunk road from the western border along the south to the coast.
        {"trunk", {{0.0f, 50.5f}, at(3), {14.0f, 54.5f}, at(7), {26.0f, 53.0f}, at(6), {34.5f, 45.5f}, at(8),
                   {42.0f, 36.0f}, {47.0f, 31.0f}, at(5)},
         0.3f},
        // The valley road up the main river to the forest post by the lake.
        {"valley", {at(8), {32.0f, 38.5f}, at(1), {25.0f, 31.0f}, at(0), {24.5f, 20.0f}, {27.0f, 15.5f}, at(10),
                    {35.0f, 10.5f}, at(12)},
         0.25f},
        // The western road through the border hills.
        {"west", {at(0), {17.0f, 29.0f}, at(9), {8.0f, 33.5f}, at(11), {8.5f, 42.0f}, at(2), {11.5f, 49.5f}, at(3)},
         0.2f},
        // The coast road to the villages on the bay.
        {"coast", {at(5), {46.0f, 25.0f}, at(4), {33.0f, 25.5f}, at(0)}, 0.2f},
        // The forest track from Berezovka to Dubrava and the hills south of Zarechye.
        {"track", {at(2), {18.5f, 50.5f}, at(7)}, 0.12f},
    };
}

// The outline of rows of water spans: down the first columns, up the last ones.
std::vector<Vec> outline(const std::vector<Span>& spans) {
    std::vector<Vec> out;
    for (const Span& s : spans) {
        out.push_back({float(s.first), float(s.row)});
        out.push_back({float(s.first), float(s.row + 1)});
    }
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        out.push_back({float(it->last + 1), float(it->row + 1)});
        out.push_back({float(it->last + 1), float(it->row)});
    }
    return out;
}

Region build() {
    Region r;
    r.rivers = makeRivers();
    r.villages = makeVillages();
    r.roads = makeRoads(r.villages);
    r.fords.assign(std::begin(kFords), std::end(kFords));

    const tg::ValueNoise heightNoise(0x7a1a0001u), habitatNoise(0x7a1a0002u), animalNoise(0x7a1a0003u),
        poachNoise(0x7a1a0004u), fieldNoise(0x7a1a0005u);

    // Water, the gorge and the edge of the map first: everything else is measured from them.
    std::vector<Span> seaSpans(kBay, kBay + 6);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Cell& c = r.at(x, y);
            if (x >= kLandColumns || y >= kLandRows) {
                c.land = Land::Outside;
                continue;
            }
            c.land = Land::MixedForest; // decided below
            for (const Span& s : kLake)
                if (s.row == y && x >= s.first && x <= s.last) c.land = Land::Lake;
            for (const Span& s : kBay)
                if (s.row == y && x >= s.first && x <= s.last) c.land = Land::Sea;
            if (y >= 22 && x >= coastColumn(y)) c.land = Land::Sea;
            for (const Ford& f : kFords)
                if (f.row == y && x > f.west && x < f.east) c.land = Land::Gorge;
        }
    for (int y = 22; y < kLandRows; ++y) seaSpans.push_back({y, coastColumn(y), kLandColumns - 1});
    r.coast.push_back(outline(seaSpans));
    r.coast.push_back(outline(std::vector<Span>(kLake, kLake + 7)));

    // The eastern upland: rows above the bay, east of the lake and of the gorge.
    for (int y = 0; y <= 15; ++y) {
        int barrier = -1;
        for (int x = 0; x < kLandColumns; ++x)
            if (r.at(x, y).land == Land::Lake || r.at(x, y).land == Land::Gorge) barrier = x;
        for (int x = barrier + 1; barrier >= 0 && x < kLandColumns; ++x) r.at(x, y).eastern = true;
    }

    // Distance of every cell to open water, in cells.
    std::vector<float> waterDist(size_t(kSize) * kSize, 1e9f);
    for (int y = 0; y < kLandRows; ++y)
        for (int x = 0; x < kLandColumns; ++x) {
            float best = 1e9f;
            for (int v = 0; v < kLandRows; ++v)
                for (int u = 0; u < kLandColumns; ++u) {
                    const Land l = r.at(u, v).land;
                    if (l != Land::Sea && l != Land::Lake) continue;
                    best = std::min(best, std::hypot(float(u - x), float(v - y)));
                }
            waterDist[size_t(y) * kSize + size_t(x)] = best;
        }

    const Polyline& mainRiver = r.rivers[0];
    const Polyline& trunk = r.roads[0];
    const Polyline& valleyRoad = r.roads[1];
    const Polyline northRange{"", {{8.0f, 5.0f}, {18.0f, 3.5f}, {28.0f, 6.0f}, {36.0f, 10.0f}, {40.0f, 15.0f}}, 0};

    for (int y = 0; y < kLandRows; ++y)
        for (int x = 0; x < kLandColumns; ++x) {
            Cell& c = r.at(x, y);
            const Vec p{float(x) + 0.5f, float(y) + 0.5f};
            const float dWater = waterDist[size_t(y) * kSize + size_t(x)];
            const float dRiver = distTo(p, mainRiver);
            float dVillage = 1e9f;
            for (size_t i = 0; i < r.villages.size(); ++i) {
                const Vec v = r.villages[i].position;
                dVillage = std::min(dVillage, std::hypot(v.x - p.x, v.y - p.y));
                if (int(v.x) == x && int(v.y) == y) c.village = int32_t(i);
            }
            const float dRoad = distTo(p, r.roads);

            // Height: the western border ridge, the northern range, the eastern upland, lowered in
            // the river valley and towards the coast, roughened by noise.
            float e = 0.30f;
            e += 0.58f * smooth(11.0f, 0.0f, p.x);
            e += 0.16f * gauss(p.x - 16.0f, p.y - 45.0f, 160.0f, 100.0f);
            e += 0.55f * std::exp(-std::pow(distTo(p, northRange), 2.0f) / 20.0f);
            if (c.eastern) e += 0.30f + 0.18f * gauss(p.x - 57.0f, p.y - 5.0f, 30.0f, 30.0f);
            e -= 0.20f * std::exp(-dRiver * dRiver / 6.0f);
            e -= 0.22f * smooth(7.0f, 0.0f, dWater);
            e += (heightNoise.fractal(p.x / 6.0f, p.y / 6.0f, 4) - 0.5f) * 0.32f;
            c.elevation = clamp01(e);

            if (c.land == Land::Sea || c.land == Land::Lake || c.land == Land::Gorge) {
                c.zone = 1;
                continue;
            }
            if (c.elevation >= 0.84f) c.land = Land::Subalpine;
            else if (c.elevation >= 0.60f) c.land = Land::ConiferForest;
            else if (c.elevation >= 0.38f) c.land = Land::MixedForest;
            else c.land = Land::OakForest;
            if (dRiver < 1.1f && c.elevation < 0.44f) c.land = Land::Meadow;
            const float fields = fieldNoise.fractal(p.x / 3.0f, p.y / 3.0f, 2);
            if (!c.eastern && c.elevation < 0.55f &&
                (dVillage < 1.5f + 1.2f * fields || (distTo(p, trunk) < 0.8f && c.elevation < 0.34f)))
                c.land = Land::Farmland;
            if (c.village >= 0) c.land = Land::Farmland;

            // Habitat of the three prey species by land, varied a little from cell to cell.
            float musk = 0, roe = 0, deer = 0;
            switch (c.land) {
            case Land::Farmland: roe = 0.30f, deer = 0.12f; break;
            case Land::Meadow: roe = 0.65f, deer = 0.45f; break;
            case Land::OakForest: musk = 0.05f, roe = 0.90f, deer = 0.75f; break;
            case Land::MixedForest: musk = 0.35f, roe = 0.60f, deer = 0.90f; break;
            case Land::ConiferForest: musk = 0.85f, roe = 0.30f, deer = 0.50f; break;
            case Land::Subalpine: musk = 0.70f, roe = 0.10f, deer = 0.20f; break;
            default: break;
            }
            const float h = 0.85f + 0.3f * habitatNoise.fractal(p.x / 4.0f, p.y / 4.0f, 3);
            c.muskHabitat = clamp01(musk * h);
            c.roeHabitat = clamp01(roe * h);
            c.deerHabitat = clamp01(deer * (1.15f - 0.3f * (h - 0.85f) / 0.3f));

            // Poaching: along the roads and around the villages, less on the remote upland, where
            // the poachers come in over the fords.
            const float jitter = (poachNoise.fractal(p.x / 5.0f, p.y / 5.0f, 3) - 0.5f) * 0.2f;
            float poach;
            if (c.eastern) {
                float dFord = 1e9f;
                for (const Ford& f : kFords) dFord = std::min(dFord, std::hypot(float(f.east) + 0.5f - p.x, float(f.row) + 0.5f - p.y));
                poach = 0.40f + 0.30f * std::exp(-dFord * dFord / 8.0f) + jitter;
            } else {
                poach = 0.42f + 0.40f * std::exp(-dRoad * dRoad / 6.0f) + 0.25f * std::exp(-dVillage * dVillage / 8.0f) + jitter;
            }
            c.poaching = clamp01(poach);

            // The animals at the start: prey below what the land could hold, fewest where they are
            // hunted most.
            const float fill = 0.55f + 0.3f * animalNoise.fractal(p.x / 5.0f, p.y / 5.0f, 3) - 0.3f * c.poaching;
            c.muskValue = clamp01(c.muskHabitat * fill);
            c.roeValue = clamp01(c.roeHabitat * fill);
            c.deerValue = clamp01(c.deerHabitat * fill);

            // Leopards roam every forest and floodplain; today they hold out in the south-western
            // hills along the border and on the eastern upland, with a thin corridor between.
            c.leopardHabitat = c.land != Land::Farmland;
            if (c.leopardHabitat) {
                const float sw = gauss(p.x - 15.0f, p.y - 47.0f, 95.0f, 55.0f);
                const float east = c.eastern ? 0.95f * gauss(p.x - 56.0f, p.y - 9.0f, 40.0f, 30.0f) : 0.0f;
                const float corridor = 0.32f * gauss(p.x - 8.0f, p.y - 27.0f, 30.0f, 140.0f);
                float v = std::max({sw, east, corridor}) * (1.0f - 0.45f * c.poaching);
                v *= 0.66f + 0.3f * animalNoise.fractal(p.x / 3.0f + 17.0f, p.y / 3.0f, 2);
                c.leopardValue = v < 0.1f ? 0.0f : clamp01(v);
            }

            c.soy = c.land == Land::Farmland;
            c.fireZone1 = !c.eastern && p.y > 36.0f && p.x < 33.0f && c.elevation < 0.5f &&
                          (c.land == Land::OakForest || c.land == Land::Meadow || c.land == Land::MixedForest);
            c.fireZone2 = !c.fireZone1 && !c.eastern && distTo(p, valleyRoad) < 3.0f &&
                          (c.land == Land::OakForest || c.land == Land::MixedForest || c.land == Land::ConiferForest);

            if (c.land == Land::Farmland || dVillage < 1.5f) c.zone = 2;
            else if (dWater < 1.6f || dRiver < 0.8f) c.zone = 1;
            else c.zone = 0;
        }
    // The gorge's banks sound of water too.
    for (const Ford& f : kFords)
        for (int x = f.west; x <= f.east; ++x)
            if (r.at(x, f.row).zone == 0) r.at(x, f.row).zone = 1;
    return r;
}

} // namespace

bool isWater(Land land) { return land == Land::Sea || land == Land::Lake || land == Land::Gorge; }

bool isForest(Land land) {
    return land == Land::OakForest || land == Land::MixedForest || land == Land::ConiferForest || land == Land::Subalpine;
}

const char* landName(Land land) {
    switch (land) {
    case Land::Outside: return "outside";
    case Land::Sea: return "sea";
    case Land::Lake: return "lake";
    case Land::Gorge: return "gorge";
    case Land::Farmland: return "farmland";
    case Land::Meadow: return "meadow";
    case Land::OakForest: return "oak forest";
    case Land::MixedForest: return "mixed forest";
    case Land::ConiferForest: return "conifer forest";
    case Land::Subalpine: return "subalpine";
    }
    return "?";
}

const Region& theRegion() {
    static const Region r = build();
    return r;
}

int level6(float fraction) { return int(std::lrint(clamp01(fraction) * 63.0f)); }

std::vector<std::string> validate(const Region& r) {
    std::vector<std::string> errors;
    auto say = [&errors](const char* fmt, int a, int b) {
        char buf[160];
        std::snprintf(buf, sizeof buf, fmt, a, b);
        errors.emplace_back(buf);
    };
    // What the game sees: a cell is land only where a prey species has habitat at picture level.
    auto active = [&r](int x, int y) {
        const Cell& c = r.at(x, y);
        return level6(c.muskHabitat) > 0 || level6(c.roeHabitat) > 0 || level6(c.deerHabitat) > 0;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Cell& c = r.at(x, y);
            if ((x >= kLandColumns || y >= kLandRows) && (active(x, y) || c.leopardValue > 0 || c.poaching > 0))
                say("cell %d,%d lies off the map but holds land", x, y);
            if (isWater(c.land) && active(x, y)) say("water cell %d,%d has habitat", x, y);
            if (!isWater(c.land) && c.land != Land::Outside && !active(x, y)) say("land cell %d,%d has no habitat", x, y);
            if (c.leopardValue > 0 && !c.leopardHabitat) say("cell %d,%d has leopards but no leopard habitat", x, y);
        }
    for (const Ford& f : r.fords) {
        if (!active(f.west, f.row) || !active(f.east, f.row)) say("a ford end in row %d (column %d) is not land", f.row, f.west);
        if (r.at(f.west, f.row).eastern || !r.at(f.east, f.row).eastern) say("the ford of row %d does not cross the gorge (%d)", f.row, f.east);
    }
    // Walking from the west over land, without the fords, must never reach the eastern upland.
    std::vector<uint8_t> seen(size_t(kSize) * kSize, 0);
    std::vector<std::pair<int, int>> todo;
    for (int y = 0; y < kLandRows && todo.empty(); ++y)
        for (int x = 0; x < kLandColumns && todo.empty(); ++x)
            if (active(x, y) && !r.at(x, y).eastern) todo.push_back({x, y});
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= kSize || y >= kSize || seen[size_t(y) * kSize + size_t(x)] || !active(x, y)) continue;
        seen[size_t(y) * kSize + size_t(x)] = 1;
        if (r.at(x, y).eastern) {
            say("the eastern upland is reached by land at %d,%d", x, y);
            break;
        }
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) todo.push_back({x + dx, y + dy});
    }
    if (r.villages.size() != 13) say("%d villages instead of %d", int(r.villages.size()), 13);
    for (size_t i = 0; i < r.villages.size(); ++i) {
        const Vec v = r.villages[i].position;
        const int x = int(v.x), y = int(v.y);
        if (x < 0 || y < 0 || x >= kLandColumns || y >= kLandRows || !active(x, y) || r.at(x, y).eastern)
            say("village %d is not on western land (row %d)", int(i), y);
    }
    return errors;
}

} // namespace region
