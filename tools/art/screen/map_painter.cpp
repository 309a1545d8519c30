/*
 * Paints the region as one square canvas, a fixed number of pixels to a cell. Painter's
 * constructor turns the cells into fields that can be sampled between cell centres; paint() works
 * out a height for each pixel, decides between water, shore, gorge and land, and shades the result
 * from those heights. paintMap then lays rivers, roads and villages over that ground in this
 * order, greys what lies beyond the land and draws the border last. Seeds are constants or derive
 * from indices, so tree, parcel and house positions do not depend on the order in which pixels are
 * visited.
 */
#include "map_painter.h"

#include <array>
#include <cstdint>

namespace art {
namespace {

using region::Land;
constexpr int N = region::kSize;

// Tests the upper limits alone, so a negative coordinate counts as inside; cellField clamps before
// it asks.
bool outsideCell(int x, int y) { return x >= region::kLandColumns || y >= region::kLandRows; }

// A cell's value with the off-map cells taking the nearest cell of the map.
template <class F>
float cellField(int x, int y, F f) {
    x = std::clamp(x, 0, N - 1);
    y = std::clamp(y, 0, N - 1);
    // The min leaves a coordinate that is still in range as it was: past the last column in row 10
    // the value comes from the last column of row 10, past both limits from the corner cell.
    // Fields thus run on smoothly over the border, with no false cliff or shore there.
    if (outsideCell(x, y)) {
        x = std::min(x, region::kLandColumns - 1);
        y = std::min(y, region::kLandRows - 1);
    }
    return f(x, y);
}

// A 64 by 64 field sampled smoothly (Catmull-Rom in both directions) at cell units (u, v), where
// cell centres lie at half units.
struct Field {
    std::array<float, N * N> v{};
    // Row by row, with both indices clamped, so the samplers below may reach past the grid and get
    // the edge cell repeated.
    float at(int x, int y) const { return v[size_t(std::clamp(y, 0, N - 1)) * N + size_t(std::clamp(x, 0, N - 1))]; }
    float bilinear(float u, float w) const {
        // Moves cell centres onto whole numbers: u = 3.5 becomes 3.0, fx is 0 and the sample is
        // exactly cell 3.
        u -= 0.5f;
        w -= 0.5f;
        // floor, not a plain cast, because the first half cell is negative here: u = 0.2 gives
        // -0.3, so x = -1 and fx = 0.7. A cast would give x = 0 and a negative fraction.
        const int x = int(std::floor(u)), y = int(std::floor(w));
        const float fx = u - x, fy = w - y;
        const float a = at(x, y) + (at(x + 1, y) - at(x, y)) * fx;
        const float b = at(x, y + 1) + (at(x + 1, y + 1) - at(x, y + 1)) * fx;
        return a + (b - a) * fy;
    }
    float cubic(float u, float w) const {
        u -= 0.5f;
        w -= 0.5f;
        const int x = int(std::floor(u)), y = int(std::floor(w));
        const float fx = u - x, fy = w - y;
        // Runs through p1 at t = 0 and p2 at t = 1, but may overshoot between them. That suits
        // heights; the 0 or 1 masks go through bilinear, which stays within the values of its four
        // cells.
        auto cr = [](float p0, float p1, float p2, float p3, float t) {
            return p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
        };
        float rows[4];
        for (int j = 0; j < 4; ++j)
            rows[j] = cr(at(x - 1, y - 1 + j), at(x, y - 1 + j), at(x + 1, y - 1 + j), at(x + 2, y - 1 + j), fx);
        return cr(rows[0], rows[1], rows[2], rows[3], fy);
    }
};

// Colours of the land.
constexpr Rgba kSeaDeep = rgb(0x1C4A78), kSeaShallow = rgb(0x4F93BF), kLake = rgb(0x3978A8), kShore = rgb(0xD9CB98);
constexpr Rgba kRiver = rgb(0x3F83B8), kRiverBank = rgb(0x2E5A3A);
constexpr Rgba kRoad = rgb(0xD8C08A), kRoadCasing = rgb(0x5E4A30);
constexpr Rgba kMeadow = rgb(0x98BE62), kGrassDry = rgb(0xB5BE6A);
constexpr Rgba kOak = rgb(0x5F9138), kMixed = rgb(0x467E3A), kConifer = rgb(0x2D5E3B), kAlpine = rgb(0x8D9868);
constexpr Rgba kRock = rgb(0x8C8576), kGorgeRock = rgb(0x6F6455);
// fieldColour picks an entry with h % 6, so the count here and that modulus must change together.
constexpr Rgba kFields[6] = {rgb(0xCDBA6C), rgb(0xA9B85C), rgb(0xD9C77E), rgb(0x91A84F), rgb(0xBFA563), rgb(0x9DB56E)};

struct Crowns {
    // Spacing and radius are in pixels; density is the share of grid points that carry a tree, 0
    // to 1.
    float spacing, radius, density;
};

// The canopy at a pixel: how much of a tree crown covers it and how its surface faces the light
// from the north-west. Trees stand on a jittered grid, one hash per grid point.
struct Canopy {
    float cover = 0; // 0 no crown, 1 the crown's middle
    float light = 0; // -1 shaded side .. 1 lit side
    bool conifer = false;
};

Canopy canopyAt(float px, float py, const Crowns& c, uint32_t seed, float coniferShare) {
    Canopy best;
    // Looking one grid point to each side is enough while the largest crown, 1.2 times radius,
    // stays under 1.15 times spacing: the jitter keeps a trunk at least 0.15 inside its square.
    // For oaks that is 5.04 against 7.48 at 36 pixels a cell. Larger crowns would be cut off along
    // the grid.
    const int gx = int(std::floor(px / c.spacing)), gy = int(std::floor(py / c.spacing));
    float bestD = 1e9f;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const uint32_t h = tg::hash2d(gx + i, gy + j, seed);
            if (float(h & 0xFFFF) / 65535.0f > c.density) continue;
            const float jx = float((h >> 16) & 0xFF) / 255.0f, jy = float((h >> 24) & 0xFF) / 255.0f;
            const float cx = (gx + i + 0.15f + 0.7f * jx) * c.spacing, cy = (gy + j + 0.15f + 0.7f * jy) * c.spacing;
            const float r = c.radius * (0.8f + 0.4f * float((h >> 8) & 0xFF) / 255.0f);
            const float dx = px - cx, dy = py - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            // Distance is measured in the crown's own radii, so where crowns overlap the pixel
            // goes to the one whose middle is relatively nearer.
            if (d < 1.0f && d < bestD) {
                bestD = d;
                best.cover = 1.0f - d * d;
                // y grows downwards, so a pixel up and left of the trunk comes out positive. 1.4
                // is close to the square root of 2, which puts the rim on that diagonal at about
                // 1.
                best.light = std::clamp((-dx - dy) / (r * 1.4f), -1.0f, 1.0f);
                // Hashed once more, so that the kind of tree does not follow from the bits already
                // spent on position and size.
                best.conifer = float(tg::hash32(h) & 0xFF) / 255.0f < coniferShare;
            }
        }
    return best;
}

Rgba forestColour(Rgba base, const Canopy& t, float grain) {
    if (t.cover <= 0) return scale(base, 0.62f + 0.1f * grain); // the shade between the trees
    // A broadleaf crown's middle has light 0 and cover 1, giving 0.96; its shaded rim falls
    // towards 0.58. Conifers get a fifth more contrast.
    float f = 0.86f + 0.28f * t.light * (t.conifer ? 1.2f : 1.0f) + 0.1f * t.cover;
    Rgba c = t.conifer ? mixRgb(base, kConifer, 0.55f) : base;
    return scale(c, f + 0.06f * (grain - 0.5f));
}

struct Painter {
    // Held by reference: the region must outlive the painter.
    const region::Region& r;
    int cell;
    int size;
    Field elevation, water, lake, gorge, depth, outside;
    tg::ValueNoise warpA{0x5C0E0001u}, warpB{0x5C0E0002u}, detail{0x5C0E0003u}, shoreNoise{0x5C0E0004u},
        grain{0x5C0E0005u}, waves{0x5C0E0007u};
    // The region's own noise for its fields, so the farmland lies where its cells have it.
    tg::ValueNoise fieldNoise{0x7a1a0005u};

    Painter(const region::Region& region, int cellPixels) : r(region), cell(cellPixels), size(N * cellPixels) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const size_t i = size_t(y) * N + size_t(x);
                elevation.v[i] = cellField(x, y, [&](int a, int b) { return r.at(a, b).elevation; });
                // Masks of 0 and 1. Sampled bilinearly, their 0.5 level runs midway between
                // neighbouring water and land centres, which is where paint() puts the shore
                // before the noise moves it.
                water.v[i] = cellField(x, y, [&](int a, int b) {
                    const Land l = r.at(a, b).land;
                    return l == Land::Sea || l == Land::Lake ? 1.0f : 0.0f;
                });
                lake.v[i] = cellField(x, y, [&](int a, int b) { return r.at(a, b).land == Land::Lake ? 1.0f : 0.0f; });
                gorge.v[i] = cellField(x, y, [&](int a, int b) { return r.at(a, b).land == Land::Gorge ? 1.0f : 0.0f; });
                outside.v[i] = outsideCell(x, y) ? 1.0f : 0.0f;
            }
        // Cells from the nearest land, for the depth of the sea.
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Both the cap and the reach of the search window, in cells. paint() treats 7
                // cells as fully deep, so a wider search would not change the picture.
                float best = 12.0f;
                // Reads the finished water and gorge fields, hence the second pass. Gorge cells
                // are not counted as land, so they do not make the water beside them shallow.
                if (water.at(x, y) > 0.5f)
                    for (int v = std::max(0, y - 12); v < std::min(N, y + 13); ++v)
                        for (int u = std::max(0, x - 12); u < std::min(N, x + 13); ++u)
                            if (water.at(u, v) < 0.5f && gorge.at(u, v) < 0.5f) best = std::min(best, std::hypot(float(u - x), float(v - y)));
                depth.v[size_t(y) * N + size_t(x)] = water.at(x, y) > 0.5f ? best : 0.0f;
            }
    }

    // The land under a pixel by the region's own rules, applied at the pixel instead of the cell
    // centre: the same heights, rivers, villages and roads give the same kinds of land, so the
    // picture agrees with the cells while its edges follow the land instead of the grid.
    struct Place {
        Land land;
        int village; // nearest village
        float villageDist;
    };
    // u and v are in cells and e is the height at the pixel. Later rules overwrite earlier ones:
    // forest by height, meadow by the first river, farmland, then the village core. The region
    // must have at least one river and one road, as index 0 is read unchecked.
    Place classify(float u, float v, float e) const {
        const int cx = std::clamp(int(u), 0, region::kLandColumns - 1), cy = std::clamp(int(v), 0, region::kLandRows - 1);
        const bool eastern = r.at(cx, cy).eastern;
        const region::Vec p{u, v};
        // Without villages the index stays 0 and the distance 1e9, so both village tests fail.
        // fieldColour merely hashes the index and does not look the village up.
        Place out{Land::MixedForest, 0, 1e9f};
        for (size_t i = 0; i < r.villages.size(); ++i) {
            const float d = std::hypot(r.villages[i].position.x - u, r.villages[i].position.y - v);
            if (d < out.villageDist) {
                out.villageDist = d;
                out.village = int(i);
            }
        }
        if (e >= 0.84f) out.land = Land::Subalpine;
        else if (e >= 0.60f) out.land = Land::ConiferForest;
        else if (e >= 0.38f) out.land = Land::MixedForest;
        else out.land = Land::OakForest;
        // Shifts the limits below, in cells. Noise of 0.5 changes nothing; 0.9 adds 0.2, so the
        // meadow then reaches 1.3 cells from the river instead of 1.1.
        const float wander = (warpA.fractal(u * 2.0f, v * 2.0f, 3) - 0.5f) * 0.5f;
        if (distToLine(p, r.rivers[0]) < 1.1f + wander && e < 0.44f) out.land = Land::Meadow;
        const float fields = fieldNoise.fractal(u / 3.0f, v / 3.0f, 2);
        if (!eastern && e < 0.55f &&
            (out.villageDist < 1.5f + 1.2f * fields + wander || (distToLine(p, r.roads[0]) < 0.8f + wander * 0.5f && e < 0.34f)))
            out.land = Land::Farmland;
        // The core is farmland whatever its height and on the eastern side too, unlike the wider
        // ring above.
        if (out.villageDist < 0.75f) out.land = Land::Farmland;
        return out;
    }

    static float distToLine(region::Vec p, const region::Polyline& line) {
        float best = 1e9f;
        // Writing i + 1 keeps the unsigned size from wrapping on an empty line. Fewer than two
        // points leave 1e9, so such a line is near nothing.
        for (size_t i = 0; i + 1 < line.points.size(); ++i) {
            const region::Vec a = line.points[i], b = line.points[i + 1];
            const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            // The clamp holds the nearest point within the segment; a segment of zero length uses
            // its start instead of dividing by zero.
            const float t = len2 > 0 ? clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2) : 0.0f;
            best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        }
        return best;
    }

    Rgba fieldColour(float px, float py, int village) const {
        // Parcels on a grid turned by the village's own angle, hedges between them, furrows in some.
        const uint32_t vh = tg::hash32(uint32_t(village) * 7919u + 17u);
        // Between -0.7 and 0.7 radians, about 40 degrees either way.
        const float angle = (float(vh & 0xFF) / 255.0f - 0.5f) * 1.4f;
        const float ca = std::cos(angle), sa = std::sin(angle);
        const float k = float(cell) / 36.0f;
        // Parcels measure 26 by 15 pixels at 36 pixels a cell, and 13 by 7.5 at 18, so they keep
        // their size relative to the land.
        const float a = (px * ca + py * sa) / (26.0f * k), b = (-px * sa + py * ca) / (15.0f * k);
        const int ib = int(std::floor(b));
        // Rows of parcels are offset against each other, as strips of land are.
        const float as = a + float(tg::hash2d(ib, village, 0xF1E1D6u) & 0xFF) / 255.0f;
        const int ia = int(std::floor(as));
        const uint32_t h = tg::hash2d(ia, ib, 0xF1E1D5u + uint32_t(village));
        Rgba c = kFields[h % 6];
        const float fa = as - ia, fb = b - ib;
        // The two fractions differ because the sides do: 0.05 of 26 is 1.3 pixels and 0.08 of 15
        // is 1.2, so hedges look equally thick both ways.
        if (fa < 0.05f || fb < 0.08f) return scale(mixRgb(c, kMixed, 0.6f), 0.78f);
        // One hash bit decides, independent of the colour's table; furrowed parcels get nine waves
        // across their short side.
        if ((h >> 8) & 1) c = scale(c, 0.93f + 0.07f * std::sin(fb * 9.0f * 6.2832f));
        return scale(c, 0.95f + 0.1f * detail.at(px / 6.0f, py / 6.0f));
    }

    Rgba terrain(int px, int py, float u, float v, float e, float gn, float& shadeWeight) const {
        const Place place = classify(u, v, e);
        // Handed back to paint(): open ground takes about half the hill shading, so the parcels
        // stay readable on slopes.
        shadeWeight = place.land == Land::Farmland || place.land == Land::Meadow ? 0.55f : 1.0f;
        const float fx = float(px), fy = float(py);
        const float k = float(cell) / 36.0f;
        // Large patches of lighter and darker forest, and lowland greens that are warmer.
        const float patch = 0.9f + 0.2f * detail.fractal(u / 3.0f + 40.0f, v / 3.0f, 3);
        // Warms the base below a height of 0.45: at 0.2 the mix is 0.25 times 0.6, or 0.15. Higher
        // up the patch brightness alone applies.
        auto tint = [&](Rgba base) { return scale(mixRgb(base, rgb(0x7A9A3A), clamp01(0.45f - e) * 0.6f), patch); };
        switch (place.land) {
        case Land::Farmland: return fieldColour(fx, fy, place.village);
        case Land::Meadow: {
            const Rgba g = mixRgb(kMeadow, kGrassDry, detail.fractal(u * 3.0f, v * 3.0f, 3));
            const Canopy t = canopyAt(fx, fy, Crowns{9 * k, 3.2f * k, 0.14f}, 0xB05Eu, 0.2f);
            // The bare case is handled here because forestColour would paint a pixel without a
            // crown as dark forest floor. Subalpine ground does the same.
            return t.cover > 0 ? forestColour(kOak, t, gn) : scale(g, 0.95f + 0.1f * gn);
        }
        case Land::OakForest:
            return forestColour(tint(kOak), canopyAt(fx, fy, Crowns{6.5f * k, 4.2f * k, 0.95f}, 0x0A4Bu, 0.08f), gn);
        case Land::ConiferForest:
            return forestColour(tint(kConifer), canopyAt(fx, fy, Crowns{4.6f * k, 3.0f * k, 0.97f}, 0xC0F1u, 0.9f), gn);
        case Land::Subalpine: {
            const float rock = detail.fractal(u * 2.5f, v * 2.5f, 4);
            const Rgba g = rock > 0.6f ? mixRgb(kAlpine, kRock, (rock - 0.6f) * 3.0f) : kAlpine;
            const Canopy t = canopyAt(fx, fy, Crowns{7 * k, 2.6f * k, 0.3f}, 0x5A1Bu, 0.9f);
            return t.cover > 0 ? forestColour(kConifer, t, gn) : scale(g, 0.92f + 0.14f * gn);
        }
        // Of the kinds classify returns, this is left for mixed forest; sea, lake and gorge were
        // settled in paint().
        default:
            return forestColour(tint(kMixed), canopyAt(fx, fy, Crowns{5.5f * k, 3.6f * k, 0.95f}, 0x3A1Cu, 0.45f), gn);
        }
    }

    Canvas paint() const {
        Canvas out(size, size, rgb(0));
        // Heights at every pixel first: the shading needs the neighbours.
        std::vector<float> height(size_t(size) * size_t(size));
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px) {
                const float u = (px + 0.5f) / cell, v = (py + 0.5f) / cell;
                height[size_t(py) * size + size_t(px)] =
                    elevation.cubic(u, v) + (detail.fractal(u * 0.9f, v * 0.9f, 3) - 0.5f) * 0.06f;
            }
        // The height of the highest ridge in pixels, exaggerated so the hills read.
        const float relief = 460.0f * float(cell) / 36.0f;
        for (int py = 0; py < size; ++py) {
            Rgba* row = out.row(py);
            for (int px = 0; px < size; ++px) {
                const float u = (px + 0.5f) / cell, v = (py + 0.5f) / cell;
                const float gn = grain.at(px * 0.5f, py * 0.5f);
                // One wobble moves both the water's and the gorge's edge, so the two shift
                // together where they meet.
                const float wobble = (shoreNoise.fractal(u * 1.1f, v * 1.1f, 4) - 0.5f) * 0.42f;
                const float w = water.bilinear(u, v) + wobble;
                const float g = gorge.bilinear(u, v) + wobble * 0.6f;
                Rgba c;
                bool flat = false;
                float shadeWeight = 1.0f;
                if (w > 0.5f) {
                    const bool isLake = lake.bilinear(u, v) > 0.5f;
                    const float d = clamp01(depth.bilinear(u, v) / 7.0f);
                    // The root darkens the sea quickly near land: 1.75 cells out, d is 0.25 but
                    // the mix is already 0.5.
                    c = isLake ? mixRgb(kLake, scale(kLake, 0.7f), d) : mixRgb(kSeaShallow, kSeaDeep, std::sqrt(d));
                    const float wave = waves.fractal(u * 6.0f, v * 14.0f, 2);
                    c = scale(c, 0.95f + 0.1f * wave);
                    if (w < 0.56f) c = mixRgb(c, rgb(0x8CC3DC), 0.6f); // surf along the shore
                    // Heights run on under water and beach, so without this flag hills would be
                    // shaded into them.
                    flat = true;
                } else if (w > 0.44f && g < 0.5f) {
                    c = scale(kShore, 0.93f + 0.1f * gn);
                    flat = true;
                } else if (g > 0.5f) {
                    // The gorge: rock walls falling to the river.
                    const float deep = clamp01((g - 0.5f) * 2.2f);
                    // deep is 0 at the gorge's rim and reaches 1 at a g of about 0.95, turning the
                    // rock darker inwards.
                    c = scale(mixRgb(kRock, kGorgeRock, deep), 0.8f + 0.3f * detail.fractal(u * 5.0f, v * 5.0f, 3) - 0.25f * deep);
                } else {
                    c = terrain(px, py, u, v, height[size_t(py) * size + size_t(px)], gn, shadeWeight);
                }
                if (!flat) {
                    const size_t i = size_t(py) * size + size_t(px);
                    // At the canvas edge the pixel stands in for its missing neighbour, which
                    // keeps the index in range.
                    const float hx = height[px + 1 < size ? i + 1 : i] - height[px > 0 ? i - 1 : i];
                    const float hy = height[py + 1 < size ? i + size_t(size) : i] - height[py > 0 ? i - size_t(size) : i];
                    // The surface's normal with the heights exaggerated, lit from the north-west.
                    const float nx = -hx * relief * 0.5f, ny = -hy * relief * 0.5f;
                    // The light's direction has a length of about 1, and level ground gives 0.63.
                    // Dividing by 0.63 below therefore leaves flat land at its own colour, with
                    // slopes held between 0.55 and 1.3 times it.
                    const float lit = (nx * -0.55f + ny * -0.55f + 0.63f) / std::sqrt(nx * nx + ny * ny + 1.0f);
                    c = scale(c, 1.0f + (std::clamp(lit / 0.63f, 0.55f, 1.3f) - 1.0f) * shadeWeight);
                }
                row[px] = c;
            }
        }
        return out;
    }
};

std::vector<PointF> toPixels(const std::vector<region::Vec>& pts, int cell) {
    std::vector<PointF> out;
    for (const region::Vec& p : pts) out.push_back(PointF{p.x * cell, p.y * cell});
    return out;
}

// A line drawn as round-capped segments of the given width.
void drawPath(Canvas& c, const std::vector<PointF>& pts, float width, Rgba colour) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) c.line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, colour, width);
    // Discs at the points round off the ends and fill the notches at bends; a single point gives
    // just a dot.
    for (const PointF& p : pts) c.fillCircle(p.x, p.y, width * 0.5f, colour);
}

// The polyline with a gentle meander across its direction.
std::vector<PointF> meander(const std::vector<PointF>& pts, float amplitude, uint32_t seed) {
    const tg::ValueNoise n(seed);
    std::vector<PointF> out = pts;
    float along = 0;
    // The first and last points stay put, so a river still starts and ends where the region says.
    for (size_t i = 1; i + 1 < out.size(); ++i) {
        // Taken from the untouched pts, so that one shifted point does not bend the direction of
        // the next.
        const float dx = pts[i + 1].x - pts[i - 1].x, dy = pts[i + 1].y - pts[i - 1].y;
        const float len = std::sqrt(dx * dx + dy * dy);
        along += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        // Equal neighbours give no direction to shift across; the point stays, though its distance
        // has been counted.
        if (len <= 0) continue;
        const float off = (n.fractal(along / 40.0f, 0.5f, 3) - 0.5f) * 2.0f * amplitude;
        out[i].x += -dy / len * off;
        out[i].y += dx / len * off;
    }
    return out;
}

void drawVillage(Canvas& c, const region::Region& r, const region::Village& v, int cell, uint32_t seed) {
    // Houses share one sequence of random numbers, so an added or removed draw below moves the
    // houses that follow.
    tg::Random rnd(seed);
    const float k = float(cell) / 36.0f;
    // A village of 70 homes gets 20 houses, spread over about 0.73 of a cell.
    const int houses = 10 + v.homes / 7;
    const float reach = (0.5f + v.homes / 300.0f) * cell;
    for (int i = 0; i < houses; ++i) {
        // The root spreads houses evenly over the disc; a plain random distance would crowd them
        // in the middle.
        const float a = rnd.range(0.0f, 6.2832f), d = std::sqrt(rnd.unit()) * reach;
        const float x = v.position.x * cell + std::cos(a) * d, y = v.position.y * cell + std::sin(a) * d;
        const int cx = int(x / cell), cy = int(y / cell);
        // The range test has to come before r.at. A rejected house is not placed elsewhere, so a
        // village by the water shows fewer.
        if (cx < 0 || cy < 0 || cx >= N || cy >= N || region::isWater(r.at(cx, cy).land)) continue;
        const float w = (6.0f + rnd.range(0.0f, 2.5f)) * k, h = (4.5f + rnd.range(0.0f, 1.5f)) * k;
        // A garden plot, the house's shadow, its roof and the roof's ridge.
        c.fillRect(int(x - w), int(y - h * 0.2f), int(w * 2.2f), int(h * 1.9f), rgb(0x7FA24A, 150));
        c.fillRect(int(x + 1), int(y + 1), int(w), int(h), rgb(0x2A2418, 170));
        // The second draw splits the remaining 0.35, so grey and blue roofs come up about 0.175 of
        // the time each.
        const Rgba roof = rnd.unit() < 0.65f ? rgb(0x9E4630) : (rnd.unit() < 0.5f ? rgb(0x6F6A66) : rgb(0x4F6A86));
        // At 9 pixels a cell the smallest house would be 1.5 pixels wide; the minimum keeps it
        // visible.
        c.fillRect(int(x), int(y), int(std::max(2.0f, w)), int(std::max(2.0f, h)), roof);
        c.fillRect(int(x), int(y), int(std::max(2.0f, w)), std::max(1, int(h * 0.35f)), lighten(roof, 0.25f));
    }
}

} // namespace

Canvas paintMap(const region::Region& r, int cell) {
    Painter painter(r, cell);
    Canvas map = painter.paint();
    const float k = float(cell) / 36.0f;

    for (size_t i = 0; i < r.rivers.size(); ++i) {
        const region::Polyline& river = r.rivers[i];
        // Meander moves inner points alone, so it follows a first smoothing, and the second rounds
        // off the shifts. The index in the seed gives each river its own bends.
        std::vector<PointF> pts = smoothLine(meander(smoothLine(toPixels(river.points, cell), 4), 5.0f * k, 0xA17E0u + uint32_t(i)), 3);
        const float w = std::max(2.0f, river.width * cell * 0.55f);
        // Widest first: the water covers the middle of the bank and the pale streak the middle of
        // the water.
        drawPath(map, pts, w + 2.5f * k, withAlpha(kRiverBank, 200));
        drawPath(map, pts, w, kRiver);
        drawPath(map, pts, std::max(1.0f, w * 0.35f), lighten(kRiver, 0.18f));
    }
    for (const region::Polyline& road : r.roads) {
        std::vector<PointF> pts = smoothLine(toPixels(road.points, cell), 6);
        const float w = std::max(1.5f, road.width * cell * 0.32f);
        drawPath(map, pts, w + 2.0f * k, withAlpha(kRoadCasing, 210));
        drawPath(map, pts, w, kRoad);
    }
    for (size_t i = 0; i < r.villages.size(); ++i) drawVillage(map, r, r.villages[i], cell, 0x7111A6Eu + uint32_t(i));

    // Beyond the reserve's borders: the land fades into the haze of the neighbouring country, and
    // the border runs as a dashed line along the edge of the map's land.
    const int right = region::kLandColumns * cell, bottom = region::kLandRows * cell;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            // Runs after the rivers, roads and villages so that their parts beyond the land fade
            // as well, and before the border so that it keeps its red.
            if (x < right && y < bottom) continue;
            Rgba c = map.pixel(x, y);
            c = mixRgb(scale(greyed(c, 0.65f), 0.8f), rgb(0xC8CCD0), 0.18f);
            // Diagonal hatching, a line every 8 pixels at 36 pixels a cell and never closer than
            // 4.
            if ((x + y) % int(std::max(4.0f, 8 * k)) == 0) c = scale(c, 0.8f);
            map.setPixel(x, y, c);
        }
    const float dash = 10 * k;
    // Dashes and gaps are equally long; the min cuts the last dash off at the land's corner.
    for (float t = 0; t < bottom; t += dash * 2) map.line(float(right), t, float(right), std::min(float(bottom), t + dash), rgb(0x7A1E1E, 220), 2.0f * k);
    for (float t = 0; t < right; t += dash * 2) map.line(t, float(bottom), std::min(float(right), t + dash), float(bottom), rgb(0x7A1E1E, 220), 2.0f * k);
    return map;
}

} // namespace art
