// The scenes' backgrounds and static pictures: the map of Russia with the far east picked out, the
// painted map of the Hasan area, the habitat scheme, the four seasons of the taiga, the winter and
// spring panoramas of the outros, and the pictures of the lost outro. Landscapes are built from
// layers: a sky, distant ridges, a tree line, the ground and its near detail.
#include <cmath>
#include <string>
#include <vector>

#include "scene_paint.h"
#include "tg/font_face.h"
#include "region/region.h"
#include "screen/art_util.h"
#include "screen/map_painter.h"

namespace scenes_art {

using art::mixRgb;
using art::scale;
using tg::PointF;
using tg::Rgba;
using tg::rgb;

namespace {

constexpr float kPi = 3.14159265f;

// Dawn sits among the seasons because landscape() needs it as a separate palette. It also turns on
// the glow of the sun, which the other looks do not have.
enum class Season { Winter, Spring, Summer, Autumn, Dawn };

// lookOf() fills these by position, and all but the last have the same type, so changing the order
// here without changing every palette would swap colours without a compile error. accent colours
// the flowers; snow switches the ridge caps, the snowy trees, the drifts and the falling flakes
// together.
struct Look {
    Rgba skyTop, skyLow, ridgeFar, ridgeNear, conifer, leaf, ground, groundDark, accent;
    bool snow;
};

Look lookOf(Season s) {
    switch (s) {
    case Season::Winter:
        return {rgb(0x8FA8C8), rgb(0xE2E8F0), rgb(0xA8B4C8), rgb(0x7E8CA4), rgb(0x2E4A44), rgb(0x6A6460), rgb(0xF2F4F8),
                rgb(0xC8D2E2), rgb(0xFFFFFF), true};
    case Season::Spring:
        return {rgb(0x78A8DC), rgb(0xD8ECF4), rgb(0x90A8B8), rgb(0x5A7A6A), rgb(0x2A5236), rgb(0x86B848), rgb(0x7EA848),
                rgb(0x4E7A30), rgb(0xF4E0F0), false};
    case Season::Summer:
        return {rgb(0x5A94D8), rgb(0xC8E2F0), rgb(0x7C98A4), rgb(0x3E6A4A), rgb(0x1E4A2A), rgb(0x3E8A30), rgb(0x5E8E32),
                rgb(0x3A6220), rgb(0xF0E060), false};
    case Season::Autumn:
        return {rgb(0x7890B8), rgb(0xF0D8B0), rgb(0x9A8C8C), rgb(0x7A6050), rgb(0x2E4A3A), rgb(0xD0782A), rgb(0xA8884A),
                rgb(0x6E5630), rgb(0xE8B030), false};
    case Season::Dawn:
        return {rgb(0x4A6AA8), rgb(0xF8D0A0), rgb(0x9A90A8), rgb(0x6A7088), rgb(0x234236), rgb(0x7AA850), rgb(0x8AB058),
                rgb(0x567A34), rgb(0xFFF0C0), false};
    }
    // Reached only for a value outside the enumerators; the cases above return for each of them.
    return {};
}

// A ridge line across the canvas from value noise: y of the crest at every column.
std::vector<float> ridge(int width, float base, float amplitude, float wavelength, uint32_t seed) {
    // The second noise coordinate stays at 0.5, so the field is read along one line and
    // neighbouring columns join into a smooth crest. Since y grows downwards, a higher noise value
    // lifts the crest above base. The same arguments give the same crest again, which landscape()
    // needs for its snow caps.
    tg::ValueNoise n(seed);
    std::vector<float> y(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) y[size_t(x)] = base - amplitude * n.fractal(float(x) / wavelength, 0.5f, 4);
    return y;
}

// Paints each column from its crest down to bottomY, blending from top to bottom over that
// column's own height. The crest needs one entry for every column of the canvas.
void fillBelow(Canvas& c, const std::vector<float>& crest, Rgba top, Rgba bottom, int bottomY) {
    for (int x = 0; x < c.width(); ++x) {
        const float y0 = crest[size_t(x)];
        for (int y = std::max(0, int(y0)); y < std::min(bottomY, c.height()); ++y) {
            const float t = float(y - y0) / std::max(1.0f, float(bottomY) - y0);
            // The crest row is blended by how much of it lies below the line, which smooths the
            // edge: a crest at 100.25 gives row 100 an opacity of 0.75, and the rows under it are
            // solid.
            c.blendPixel(x, y, mixRgb(top, bottom, t), y == int(y0) ? 1.0f - (y0 - std::floor(y0)) : 1.0f);
        }
    }
}

// Builds the tree from four triangles, the lower ones first so that each higher tier overlaps the
// one beneath. base is the foot of the trunk. The top tier starts at 0.76 h and is 0.35 h tall, so
// the tip stands at 1.11 h: a tree of 280 reaches about 311 pixels above base.
void conifer(Canvas& c, float x, float base, float h, Rgba col, bool snow) {
    const float w = h * 0.32f;
    c.line(x, base, x, base - h * 0.15f, rgb(0x3A2A1E), std::max(1.5f, w * 0.12f));
    for (int k = 0; k < 4; ++k) {
        const float t0 = 0.1f + k * 0.22f, yTop = base - h * (t0 + 0.35f), yBot = base - h * t0;
        const float ww = w * (1.0f - k * 0.2f);
        c.fillPolygon({{x - ww, yBot}, {x + ww, yBot}, {x, yTop}}, scale(col, 0.9f + 0.05f * k));
        // The right half is painted again in a darker shade, so the light seems to come from the
        // left. The snow below leans to the left of the tier for the same reason.
        c.fillPolygon({{x, yBot}, {x + ww, yBot}, {x, yTop}}, scale(col, 0.75f));
        if (snow) c.fillPolygon({{x - ww * 0.5f, yBot - (yBot - yTop) * 0.45f}, {x + ww * 0.2f, yBot - (yBot - yTop) * 0.5f}, {x, yTop}},
                                rgb(0xF4F6FA, 220));
    }
}

// Draws a trunk, then either seven thin branches when bare, or a crown of nine overlapping discs.
// The seed sets the lean and the crown, so trees given different seeds differ in shape.
void broadleaf(Canvas& c, float x, float base, float h, Rgba leaf, bool bare, uint32_t seed) {
    tg::Random r(seed);
    const Rgba bark = rgb(0x4A3A2C);
    c.line(x, base, x + r.range(-3.0f, 3.0f), base - h * 0.55f, bark, std::max(2.0f, h * 0.05f));
    if (bare) {
        for (int k = 0; k < 7; ++k) {
            // Minus a quarter of a full circle's double, -pi/2, points straight up because y grows
            // downwards; the branches spread up to 0.9 radians to either side of it.
            const float a = -kPi / 2 + r.range(-0.9f, 0.9f), l = h * r.range(0.2f, 0.45f);
            const float sx = x, sy = base - h * r.range(0.35f, 0.55f);
            c.line(sx, sy, sx + std::cos(a) * l, sy + std::sin(a) * l, bark, 1.4f);
        }
        return;
    }
    for (int k = 0; k < 9; ++k) {
        const float cx = x + r.range(-h * 0.25f, h * 0.25f), cy = base - h * r.range(0.55f, 0.9f);
        const float rr = h * r.range(0.14f, 0.22f);
        c.fillCircle(cx, cy, rr, scale(leaf, r.range(0.75f, 1.0f)));
        // A smaller, lighter disc set up and to the left gives each clump a lit side that matches
        // the conifers.
        c.fillCircle(cx - rr * 0.3f, cy - rr * 0.3f, rr * 0.55f, tg::lighten(leaf, 0.12f));
    }
}

// A landscape of the season, width pixels wide (a panorama when wider than the screen).
Canvas landscape(int width, int height, Season season, uint32_t seed, float groundY) {
    // The layers go from far to near and later ones cover earlier ones, so their order matters.
    // Each layer takes its own offset from seed, which keeps the clouds, ridges and ground from
    // repeating one pattern. groundY is the horizon and must leave more than 10 rows above the
    // bottom edge, because the tufts are placed between groundY + 10 and height.
    const Look k = lookOf(season);
    Canvas c(width, height);
    c.gradientRect(0, 0, width, int(groundY), k.skyTop, k.skyLow);
    // The centre at 0.7 of the width is also where paintPicture() puts the caption for the dawn
    // panorama. Move one and the other has to follow.
    if (season == Season::Dawn) c.radialGradient(0, 0, width, int(groundY), width * 0.7f, groundY * 0.55f, 360, rgb(0xFFF4D0, 200), rgb(0xFFF4D0, 0));
    // Clouds.
    tg::ValueNoise cloud(seed + 1);
    for (int y = 0; y < int(groundY * 0.6f); ++y)
        for (int x = 0; x < width; ++x) {
            // The larger divisor across than down stretches the clouds sideways. Only noise above
            // 0.58 shows, and it thickens gradually: 0.68 gives 0.1 * 3 * 0.8 = 0.24 opacity, and
            // no cloud goes beyond 0.8.
            const float v = cloud.fractal(float(x) / 260.0f, float(y) / 70.0f, 4);
            if (v > 0.58f) c.blendPixel(x, y, rgb(0xFFFFFF), std::min(1.0f, (v - 0.58f) * 3.0f) * 0.8f);
        }
    fillBelow(c, ridge(width, groundY - 150, 120, 340, seed + 2), k.ridgeFar, mixRgb(k.ridgeFar, k.skyLow, 0.3f), int(groundY));
    if (k.snow) {
        // This must repeat the arguments of the far ridge just painted, seed included, or the snow
        // would float off its crest. The near ridge is painted afterwards and hides whatever part
        // of the snow it overlaps.
        const auto crest = ridge(width, groundY - 150, 120, 340, seed + 2);
        for (int x = 0; x < width; ++x)
            for (int d = 0; d < 14; ++d) c.blendPixel(x, int(crest[size_t(x)]) + d, rgb(0xFFFFFF), 0.7f * (1.0f - d / 14.0f));
    }
    fillBelow(c, ridge(width, groundY - 70, 80, 220, seed + 3), k.ridgeNear, mixRgb(k.ridgeNear, k.conifer, 0.5f), int(groundY) + 4);
    // The far tree line.
    tg::Random r(seed + 4);
    // The trees follow a crest of their own and stand 26 pixels below it, so a base can fall up to
    // about 6 rows under the horizon. The ground is painted later and covers those feet, which
    // plants the trees behind its edge.
    const auto treeLine = ridge(width, groundY - 20, 40, 160, seed + 5);
    for (float x = -20; x < width + 20; x += r.range(9.0f, 16.0f)) {
        // x runs from 20 pixels before the left edge to 20 past the right so that trees are cut by
        // the border instead of stopping short of it. The clamp keeps the lookup inside the crest
        // for those outer trees.
        const float base = treeLine[size_t(std::clamp(int(x), 0, width - 1))] + 26;
        if (r.unit() < 0.55f || season == Season::Winter) conifer(c, x, base, r.range(44.0f, 70.0f), scale(k.conifer, 0.8f), k.snow);
        else broadleaf(c, x, base, r.range(40.0f, 60.0f), scale(k.leaf, 0.8f), season == Season::Winter, r.next());
    }
    // The ground with its texture.
    tg::ValueNoise g(seed + 6);
    for (int y = int(groundY); y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float v = g.fractal(float(x) / 90.0f, float(y) / 30.0f, 4);
            // depth is about 0 at the horizon and nears 1 at the bottom row. Without snow it also
            // pulls the colour towards a darker shade, by up to 35 percent, so the foreground
            // looks heavier than the distance.
            const float depth = float(y - groundY) / float(height - groundY);
            Rgba col = mixRgb(k.ground, k.groundDark, v * 0.9f - depth * 0.25f);
            if (!k.snow) col = mixRgb(col, scale(k.groundDark, 0.8f), depth * 0.35f);
            // setPixel replaces what is there, so anything drawn earlier below the horizon is
            // lost. Details that should stand on the ground have to be drawn after this loop.
            c.setPixel(x, y, col);
        }
    // Grass tufts, flowers or snow drifts near the viewer.
    for (int i = 0; i < width / 6; ++i) {
        const float x = r.range(0.0f, float(width)), y = r.range(groundY + 10, float(height));
        // Perspective for the small details: the scale grows from about 0.4 at the horizon to 1.4
        // at the bottom edge, and sizes, blade heights and line widths are multiplied by it.
        const float s = 0.4f + (y - groundY) / (height - groundY);
        if (k.snow) {
            c.fillEllipse(x, y, 26 * s, 5 * s, rgb(0xFFFFFF, 150));
            c.fillEllipse(x + 4, y + 3 * s, 22 * s, 3 * s, rgb(0xB8C4D8, 90));
        } else {
            for (int b = 0; b < 5; ++b)
                c.line(x + b * 2 * s, y, x + (b - 2) * 4 * s, y - 14 * s, scale(k.leaf, 0.7f + 0.06f * b), 1.2f * s + 0.4f);
            if (r.unit() < 0.25f && season != Season::Autumn) c.fillCircle(x, y - 14 * s, 2.5f * s, k.accent);
            if (season == Season::Autumn && r.unit() < 0.5f) c.fillEllipse(x, y, 4 * s, 2 * s, rgb(0xC86020));
        }
    }
    // Near trees at the edges frame the scene.
    for (int side = 0; side < width / 512 + 1; ++side) {
        const float x = side * 512.0f + r.range(-40.0f, 40.0f) + (side % 2 ? 40.0f : -10.0f);
        if (k.snow || season == Season::Spring) conifer(c, x, groundY + 90, 280, k.conifer, k.snow);
        else broadleaf(c, x, groundY + 90, 300, k.leaf, false, r.next());
    }
    if (k.snow) {
        tg::Random flakes(seed + 9);
        // The count follows the area, so the snowfall is equally dense in all sizes: 314 flakes
        // for 1024 x 768 and 943 for a panorama three screens wide.
        for (int i = 0; i < width * height / 2500; ++i)
            c.fillCircle(flakes.range(0.0f, float(width)), flakes.range(0.0f, float(height)), flakes.range(0.8f, 2.2f), rgb(0xFFFFFF, 200));
    }
    if (season == Season::Autumn) {
        tg::Random leaves(seed + 10);
        for (int i = 0; i < 120; ++i)
            c.fillEllipse(leaves.range(0.0f, float(width)), leaves.range(0.0f, groundY), 3, 1.6f, rgb(0xD8702A, 200));
    }
    return c;
}

// Outlines on the 1024 x 768 map of Russia: the country from the Kola peninsula along the Arctic
// coast to Chukotka, down Kamchatka and the Okhotsk coast to the Hasan area in the far south-east,
// and back along the southern border; then the islands and the neighbours' coasts.
const float kRussia[][2] = {
    {40, 330},  {30, 280},  {50, 230},  {80, 160},  {120, 150}, {110, 190}, {150, 170}, {190, 150}, {230, 130},
    {300, 120}, {310, 80},  {330, 120}, {360, 110}, {420, 80},  {470, 50},  {520, 60},  {540, 90},  {600, 80},
    {660, 70},  {720, 80},  {780, 90},  {850, 90},  {920, 100}, {980, 120}, {1015, 150}, {1000, 190}, {960, 200},
    {940, 230}, {960, 260}, {985, 300}, {990, 350}, {975, 380}, {950, 330}, {930, 290}, {900, 300}, {870, 330},
    {860, 380}, {880, 420}, {900, 470}, {910, 520}, {905, 570}, {915, 610}, {905, 640}, {897, 652}, {886, 640},
    {880, 610}, {860, 580}, {830, 540}, {800, 520}, {760, 540}, {700, 510}, {650, 520}, {600, 500}, {540, 520},
    {480, 500}, {420, 510}, {360, 500}, {300, 520}, {250, 510}, {200, 480}, {150, 500}, {120, 470}, {100, 430},
    {80, 410},  {60, 380},
};
const float kSakhalin[][2] = {{945, 440}, {955, 430}, {962, 480}, {958, 550}, {950, 572}, {943, 520}};
const float kNovayaZemlya[][2] = {{250, 60}, {290, 30}, {300, 40}, {262, 78}};
const float kHokkaido[][2] = {{962, 585}, {990, 575}, {1000, 600}, {975, 612}};
const float kHonshu[][2] = {{955, 620}, {975, 630}, {968, 690}, {935, 745}, {915, 738}, {945, 690}};
const float kKorea[][2] = {{884, 662}, {898, 668}, {903, 705}, {888, 745}, {866, 738}, {872, 700}};
// The neighbours south of the border, as far as the map's edge.
const float kSouth[][2] = {{0, 400},  {60, 370},  {100, 410}, {150, 480}, {200, 460}, {250, 490}, {300, 500},
                           {360, 480}, {420, 490}, {480, 480}, {540, 500}, {600, 480}, {650, 500}, {700, 490},
                           {760, 520}, {800, 500}, {830, 520}, {860, 570}, {878, 620}, {882, 660}, {870, 700},
                           {840, 768}, {0, 768}};

// A closed outline with its edges roughened by fractal noise, so the coasts look drawn from a survey.
std::vector<PointF> coastline(const float (*pts)[2], size_t n, uint32_t seed, float amplitude, bool closed = true) {
    tg::ValueNoise noise(seed);
    std::vector<PointF> out;
    // The distance covered so far feeds the noise, so the roughness runs on across corners instead
    // of starting again with the same wiggle on each edge.
    float walked = 0;
    for (size_t i = 0; i < (closed ? n : n - 1); ++i) {
        const PointF a{pts[i][0], pts[i][1]}, b{pts[(i + 1) % n][0], pts[(i + 1) % n][1]};
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        const int steps = std::max(1, int(len / 4));
        // The lower limit on the length avoids a division by zero if two neighbouring points are
        // equal.
        const float nx = -(b.y - a.y) / std::max(len, 1.0f), ny = (b.x - a.x) / std::max(len, 1.0f);
        for (int k = 0; k < steps; ++k) {
            const float t = float(k) / steps;
            // The noise is taken as centred on 0.5, so the shift goes to both sides of the edge,
            // with amplitude as its reach in pixels.
            const float d = (noise.fractal((walked + t * len) / 40.0f, 0.5f, 4) - 0.5f) * 2 * amplitude;
            out.push_back({a.x + (b.x - a.x) * t + nx * d, a.y + (b.y - a.y) * t + ny * d});
        }
        walked += len;
    }
    return out;
}

template <size_t N>
std::vector<PointF> coastline(const float (&pts)[N][2], uint32_t seed, float amplitude) {
    // Takes the point count from the array's type, so points can be added to a table without a
    // count to keep in step. The extra argument selects the pointer version above.
    return coastline(pts, N, seed, amplitude);
}

// Joins the last point back to the first, so it suits closed shapes only; the rivers are drawn
// with loops of their own. An empty outline draws nothing.
void strokeOutline(Canvas& c, const std::vector<PointF>& pts, Rgba colour, float width) {
    for (size_t i = 0; i < pts.size(); ++i) {
        const PointF a = pts[i], b = pts[(i + 1) % pts.size()];
        c.line(a.x, a.y, b.x, b.y, colour, width);
    }
}

// Land shaded by relief: green lowlands, brown uplands, pale tundra towards the north.
void paintLand(Canvas& c, const std::vector<PointF>& outline, Rgba low, Rgba high, bool tundra, uint32_t seed) {
    // The outline is filled once on a separate canvas, and its alpha then serves as the coverage
    // of each pixel. That keeps the shading inside the coast and its edge smooth, and relies on a
    // new canvas starting out transparent.
    Canvas mask(c.width(), c.height());
    mask.fillPolygon(outline, rgb(0xFFFFFF));
    tg::ValueNoise relief(seed);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const float cov = mask.pixel(x, y).a / 255.0f;
            if (cov <= 0) continue;
            const float v = relief.fractal(x / 110.0f, y / 110.0f, 5);
            const float fine = relief.fractal(x / 18.0f, y / 18.0f, 2);
            // Stretches the noise so that both colours appear pure in places: up to about 0.28 the
            // land is all low, from about 0.91 all high, and 0.5 gives 0.35 of the way.
            Rgba col = mixRgb(low, high, std::clamp(v * 1.6f - 0.45f, 0.0f, 1.0f));
            // The paleness depends on the row alone: none from y = 260 down, half at 160, and the
            // full 0.85 from 90 upwards.
            if (tundra) col = mixRgb(col, rgb(0xD8DCD0), std::clamp((260.0f - y) / 200.0f, 0.0f, 0.85f));
            // The finer noise varies the brightness by about 8 percent either way, as grain on top
            // of the broad relief.
            col = scale(col, 0.92f + fine * 0.16f);
            c.blendPixel(x, y, col, cov);
        }
}

Canvas russiaMap() {
    Canvas c(1024, 768);
    c.gradientRect(0, 0, 1024, 768, rgb(0x234A6E), rgb(0x163452));
    // Shallow water along every coast.
    const auto south = coastline(kSouth, 11, 5.0f);
    const auto russia = coastline(kRussia, 12, 7.0f);
    // The order counts: the land colours below are chosen by index, so a new island belongs at the
    // end of the list or the tests on i must change with it.
    std::vector<std::vector<PointF>> islands = {coastline(kSakhalin, 13, 3.0f), coastline(kNovayaZemlya, 14, 3.0f),
                                                coastline(kHokkaido, 15, 3.0f), coastline(kHonshu, 16, 4.0f),
                                                coastline(kKorea, 17, 3.0f)};
    // These wide strokes are drawn before any land, which then hides their inner half and leaves a
    // band of shallow water about 7 pixels wide, or 5 round the islands.
    for (const auto* outline : {&south, &russia}) strokeOutline(c, *outline, rgb(0x3A6E94), 14.0f);
    for (const auto& isl : islands) strokeOutline(c, isl, rgb(0x3A6E94), 10.0f);
    // The southern land goes first and reaches under Russia, for instance to y = 500 at x = 300
    // where the border lies at 520. As the two outlines are roughened differently, this overlap
    // keeps sea from showing through between them.
    paintLand(c, south, rgb(0x8E8C70), rgb(0xA49876), false, 43);
    // The first two, Sakhalin and Novaya Zemlya, get the greener lowland, and only the second gets
    // the tundra.
    for (size_t i = 0; i < islands.size(); ++i) paintLand(c, islands[i], i < 2 ? rgb(0x5E8A4E) : rgb(0x9A9470), rgb(0x8A7A58), i == 1, 50 + i);
    paintLand(c, russia, rgb(0x4E8446), rgb(0x8A7650), true, 41);
    // The Caspian, the Black Sea's corner and Lake Baikal.
    c.fillEllipse(165, 585, 22, 48, rgb(0x2A5A82));
    c.fillEllipse(60, 470, 40, 26, rgb(0x2A5A82));
    c.line(612, 468, 656, 522, rgb(0x2A5A82), 7.0f);
    // Rivers running to the Arctic and the Amur to the east.
    const float rivers[][4] = {{280, 500, 300, 130}, {420, 505, 440, 90}, {560, 510, 580, 85}, {720, 520, 700, 90}};
    for (auto& r : rivers) {
        std::vector<PointF> pts;
        for (int i = 0; i <= 12; ++i) {
            const float t = i / 12.0f;
            // The start column also shifts the phase of the sine, so the four rivers bend
            // differently. The bends reach 14 pixels to each side of the straight line.
            pts.push_back({r[0] + (r[2] - r[0]) * t + std::sin(t * 9 + r[0]) * 14, r[1] + (r[3] - r[1]) * t});
        }
        for (size_t i = 0; i + 1 < pts.size(); ++i) c.line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, rgb(0x5A92C8), 2.2f - i * 0.1f);
    }
    for (int i = 0; i < 10; ++i) {
        const float t0 = i / 10.0f, t1 = (i + 1) / 10.0f;
        // An arch from (700, 540) over about (805, 490) to roughly (910, 557), which brings the
        // river out at the east coast.
        auto at = [](float t) { return PointF{700 + t * 210, 540 - std::sin(t * 3.1f) * 60 + t * 20}; };
        const PointF a = at(t0), b = at(t1);
        c.line(a.x, a.y, b.x, b.y, rgb(0x5A92C8), 2.0f);
    }
    // The borders.
    strokeOutline(c, russia, rgb(0xF0E2A8, 230), 2.2f);
    // Parallels and meridians, curved as on a conic projection.
    for (int k = 0; k < 7; ++k)
        for (int x = 0; x < 1024; x += 5) {
            // A parabola that hangs 60 pixels lower at the left and right edges than in the
            // middle: the top line passes y = 40 at x = 512 and y = 100 at x = 0. The step of 5
            // makes the lines dotted.
            const float y = 40 + k * 110 + std::pow((x - 512) / 512.0f, 2) * 60;
            c.blendPixel(x, int(y), rgb(0xFFFFFF), 0.28f);
        }
    for (int k = -5; k <= 5; ++k)
        for (int y = 0; y < 768; y += 5) {
            // The meridians spread towards the south, from 70 pixels apart at the top to 120 at
            // the bottom.
            const float x = 512 + k * 100 * (0.7f + y / 768.0f * 0.5f);
            c.blendPixel(int(x), y, rgb(0xFFFFFF), 0.28f);
        }
    // The Hasan area glows in the far south-east.
    c.radialGradient(840, 580, 120, 110, 897, 636, 46, rgb(0xF8D050, 190), rgb(0xF8D050, 0));
    c.fillCircle(897, 636, 5, rgb(0xFFE070));
    c.strokeEllipse(897, 636, 13, 13, rgb(0xFFE070), 2.0f);
    // A compass rose and a frame.
    c.fillPolygon({{90, 620}, {98, 660}, {90, 700}, {82, 660}}, rgb(0xF0E8C8));
    c.fillPolygon({{50, 660}, {90, 652}, {130, 660}, {90, 668}}, rgb(0xC8C0A0));
    c.fillPolygon({{90, 620}, {98, 660}, {90, 660}}, rgb(0xC8B888));
    c.strokeEllipse(90, 660, 30, 30, rgb(0xF0E8C8, 170), 1.5f);
    c.strokeRoundRect(6, 6, 1012, 756, 8, rgb(0xD8C898), 3.0f);
    c.strokeRoundRect(14, 14, 996, 740, 6, rgb(0xD8C898, 120), 1.0f);
    return c;
}

Canvas hasanMap() {
    Canvas c(1024, 768);
    c.gradientRect(0, 0, 1024, 768, rgb(0x2A4A66), rgb(0x1E3A54));
    Canvas map = art::paintMap(region::theRegion(), 12);
    // Centres the map on the screen whatever size paintMap() returns; the shadow and the frame
    // follow the same offsets.
    const int ox = (1024 - map.width()) / 2, oy = (768 - map.height()) / 2;
    c.fillRect(ox + 8, oy + 8, map.width(), map.height(), rgb(0x000000, 90));
    c.blit(map, ox, oy);
    c.strokeRoundRect(ox - 3, oy - 3, map.width() + 6, map.height() + 6, 2.0f, rgb(0xE8DCA8), 3.0f);
    // The leopards' range, lightly outlined where the zoom is to fall.
    c.strokeEllipse(440, 460, 70, 60, rgb(0xF0C040, 150), 2.0f);
    return c;
}

Canvas schemeMap() {
    // A parchment of the area: the habitat's zones as soft fields and the paths between the places.
    Canvas c(1024, 768);
    c.gradientRect(0, 0, 1024, 768, rgb(0xEAD8B0), rgb(0xD8C090));
    tg::ValueNoise n(77);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const float v = n.fractal(x / 60.0f, y / 60.0f, 4);
            c.blendPixel(x, y, rgb(0x8A6A3A), (v - 0.4f) * 0.25f);
        }
    // paths below refers to these places by index, so reordering them would rewire the paths. The
    // forest zones and the rings are drawn from the same table.
    const float nodes[13][2] = {{514, 97}, {304, 341}, {514, 407}, {721, 340}, {52, 462}, {132, 552}, {237, 614},
                                {398, 667}, {514, 677}, {629, 662}, {790, 610}, {888, 547}, {968, 463}};
    // Forest zones round the places.
    for (auto& p : nodes) c.radialGradient(int(p[0]) - 90, int(p[1]) - 90, 180, 180, p[0], p[1], 90, rgb(0x5A8A4A, 120), rgb(0x5A8A4A, 0));
    // The sea along the bottom right and a river.
    c.fillPolygon({{700, 768}, {1024, 600}, {1024, 768}}, rgb(0x6A9AB8, 180));
    // Each piece ends where the next begins, at 300 + (i + 1) * 40, so the twelve lines form one
    // unbroken wave from x = 300 to 780.
    for (int i = 0; i < 12; ++i) c.line(300 + i * 40.0f, 200 + std::sin(i * 0.9f) * 30, 340 + i * 40.0f, 200 + std::sin((i + 1) * 0.9f) * 30, rgb(0x4A7AA8), 3.0f);
    // Paths: the corridor from the north down to the central place, the arc of the southern ones.
    const int paths[][2] = {{0, 2}, {1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12}, {3, 12}, {2, 8}};
    for (auto& e : paths) {
        const float* a = nodes[e[0]];
        const float* b = nodes[e[1]];
        const float len = std::hypot(b[0] - a[0], b[1] - a[1]);
        // Dashes of 6 pixels with gaps of 6. The clamp stops the last one at the place itself: the
        // path from 1 to 2 is about 220 long, so the dash starting at 216 is cut there and not at
        // 222.
        for (float t = 0; t < len; t += 12) {
            const float u = t / len;
            c.line(a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u, a[0] + (b[0] - a[0]) * std::min(1.0f, u + 6 / len),
                   a[1] + (b[1] - a[1]) * std::min(1.0f, u + 6 / len), rgb(0x7A5A30), 2.0f);
        }
    }
    for (auto& p : nodes) c.strokeEllipse(p[0], p[1], 26, 26, rgb(0x7A5A30, 160), 1.5f);
    c.strokeRoundRect(10, 10, 1004, 748, 10, rgb(0x7A5A30), 4.0f);
    c.strokeRoundRect(20, 20, 984, 728, 8, rgb(0x7A5A30, 120), 1.5f);
    return c;
}

// The four arms stop at the inner ring, 12 pixels from the centre, so the spot being marked stays
// visible through the transparent middle.
Canvas shotMark() {
    Canvas c(72, 72);
    const Rgba red = rgb(0xE02020);
    c.strokeEllipse(36, 36, 26, 26, red, 4.0f);
    c.strokeEllipse(36, 36, 12, 12, red, 3.0f);
    c.line(36, 2, 36, 24, red, 3.0f);
    c.line(36, 48, 36, 70, red, 3.0f);
    c.line(2, 36, 24, 36, red, 3.0f);
    c.line(48, 36, 70, 36, red, 3.0f);
    return c;
}

// A flattened disc that grows with the smaller side: for 200 x 200 the half width is 94 and the
// half height 67. The shadow comes first so that the gradient and the rim cover most of it.
Canvas badge(int w, int h) {
    Canvas c(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f + 4, r = std::min(w, h) * 0.47f;
    c.fillEllipse(cx + 3, cy + 4, r, r * 0.5f + 20, rgb(0x000000, 60));
    c.radialGradient(0, 0, w, h, cx, cy - 10, r, rgb(0xFFF2C8, 230), rgb(0xE8B050, 120));
    c.strokeEllipse(cx, cy, r - 3, r * 0.5f + 18, rgb(0xB07A28, 200), 3.0f);
    return c;
}

// The lost outro: the forest as it stays, empty, with a trail of pug marks ending in the snow.
Canvas emptyForest() {
    Canvas c = landscape(1024, 768, Season::Winter, 575, 470);
    // The greying comes before the trail, so the marks keep their bluish tint.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) c.setPixel(x, y, art::greyed(c.pixel(x, y), 0.75f));
    for (int i = 0; i < 9; ++i) {
        // The marks step up the picture from y = 700 to 524, in two rows 14 pixels apart, while
        // they shrink to 0.44 and their alpha falls from 200 to 56. The last one still lies below
        // the horizon at 470.
        const float x = 200 + i * 70.0f, y = 700 - i * 22.0f + (i % 2) * 14;
        const float s = 1.0f - i * 0.07f;
        c.fillEllipse(x, y, 9 * s, 7 * s, rgb(0x8A96A8, 200 - i * 18));
        for (int k = 0; k < 4; ++k) c.fillCircle(x - 8 * s + k * 5 * s, y - 9 * s, 2.6f * s, rgb(0x8A96A8, 200 - i * 18));
    }
    return c;
}

// What stays on screen at the lost outro's end, while the mascot says goodbye in the dark corner
// at the bottom right: the empty forest at nightfall, darkening toward that corner, and two lines.
Canvas forestAtNightfall() {
    Canvas c = emptyForest();
    const Rgba night = rgb(0x0C1422);
    tg::Random grain(5750);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            // A little grain in the darkening, or the 16-bit screen shows it as rings.
            const float d = std::hypot((x - 260.0f) / 1024.0f, (y - 220.0f) / 768.0f);
            const float dark = std::clamp(0.45f + d * 0.75f + grain.range(-0.03f, 0.03f), 0.0f, 1.0f);
            c.setPixel(x, y, mixRgb(c.pixel(x, y), night, dark));
        }
    tg::Random r(575);
    for (int i = 0; i < 70; ++i) {
        const float x = r.range(0.0f, 1024.0f), y = r.range(0.0f, 230.0f);
        // Leaves the right half below row 160 without stars. They are drawn after the darkening,
        // so they keep their brightness.
        if (x > 512 && y > 160) continue;
        c.fillCircle(x, y, r.range(0.6f, 1.4f), rgb(0xE8EEF8, uint8_t(r.range(90, 220))));
    }
    const std::string dir = SCENE_FONT_DIR;
    const auto title = tg::FontFace::open(dir + "/DejaVuSans-Bold.ttf", 30);
    const auto text = tg::FontFace::open(dir + "/DejaVuSans.ttf", 20);
    // If a font does not open, its lines are left out and the picture is still returned. The dark
    // copy goes first, 2 pixels off, as a shadow for the title.
    if (title) {
        title->drawTextCentred(c, 514, 92, "The last leopard of the Hasan forests is gone.", rgb(0x02040A));
        title->drawTextCentred(c, 512, 90, "The last leopard of the Hasan forests is gone.", rgb(0xF2E6CC));
    }
    if (text) {
        text->drawTextCentred(c, 512, 140, "The deer still graze, the snow still falls; only the hunter's tracks", rgb(0xC8CCD4));
        text->drawTextCentred(c, 512, 168, "are missing. Perhaps another fund will bring them back one day.", rgb(0xC8CCD4));
    }
    return c;
}

Canvas memorial(int w, int h) {
    // A sepia portrait of a leopard's face in an oval frame.
    Canvas c(w, h);
    const float cx = w / 2.0f, cy = h / 2.0f;
    // The two ovals scale with the picture, but the face is drawn in fixed pixels. Its half width
    // of 86 fits inside the inner oval only from a width of about 205.
    c.fillEllipse(cx, cy, w * 0.46f, h * 0.48f, rgb(0x5A4028));
    c.fillEllipse(cx, cy, w * 0.42f, h * 0.44f, rgb(0xC8A878));
    const Rgba fur = rgb(0x9A7044), dark = rgb(0x3A2614);
    c.fillCircle(cx - 58, cy - 62, 22, fur);
    c.fillCircle(cx + 58, cy - 62, 22, fur);
    c.fillEllipse(cx, cy, 86, 80, fur);
    c.fillEllipse(cx, cy + 34, 40, 28, rgb(0xD8C098));
    tg::Random r(5);
    for (int i = 0; i < 40; ++i) {
        // The spots keep at least 30 pixels from their centre horizontally scaled, flattened to
        // 0.8 vertically, and come before the eyes and nose so that these stay on top.
        const float a = r.range(0.0f, 2 * kPi), d = r.range(30.0f, 78.0f);
        c.fillCircle(cx + std::cos(a) * d, cy - 10 + std::sin(a) * d * 0.8f, r.range(3.0f, 5.0f), dark);
    }
    for (float ex : {-30.0f, 30.0f}) {
        c.fillEllipse(cx + ex, cy - 10, 14, 9, rgb(0xE8D8A0));
        c.fillEllipse(cx + ex, cy - 10, 4, 8, dark);
    }
    c.fillPolygon({{cx - 14, cy + 22}, {cx + 14, cy + 22}, {cx, cy + 36}}, rgb(0x6A3A2A));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = c.pixel(x, y);
            // Greying comes last to mute all the colours together. Fully transparent pixels are
            // skipped, so the area outside the oval is left as it was.
            if (p.a) c.setPixel(x, y, art::greyed(p, 0.5f));
        }
    return c;
}

Canvas pawsFading(int w, int h) {
    // Pug marks leading away and fading, the last one half there.
    Canvas c(w, h);
    for (int i = 0; i < 6; ++i) {
        const float x = w * 0.2f + (i % 2) * w * 0.25f, y = h - 30 - i * (h - 60) / 6.0f;
        // Falls from 230 to 50 over the six marks. The value has to stay positive: an eighth mark
        // would come to -22 and wrap round to a nearly opaque 234.
        const uint8_t a = uint8_t(230 - i * 36);
        const Rgba col = rgb(0xE8DCC0, a);
        c.fillEllipse(x, y, 18, 15, col);
        // The offset by distance from 1.5 raises the two middle toes 3 pixels above the outer
        // ones, which sets the four in an arc.
        for (int k = 0; k < 4; ++k) c.fillCircle(x - 16 + k * 10.5f, y - 20 + std::abs(k - 1.5f) * 3, 5.5f, col);
    }
    return c;
}

// The won outro ends with the view on the sunrise: two lines in the sky above the sun, so the last
// thing the player sees says what was won.
void dawnCaption(Canvas& c, float sunX) {
    const std::string dir = SCENE_FONT_DIR;
    const auto title = tg::FontFace::open(dir + "/DejaVuSans-Bold.ttf", 30);
    const auto text = tg::FontFace::open(dir + "/DejaVuSans.ttf", 20);
    // sunX counts from the left of the whole panorama, not of a tile. With three tiles it is 2150,
    // about 100 pixels past the seam at 2048, so the text runs across two tiles and must be drawn
    // before the panorama is cut.
    const int x = int(sunX);
    if (title) {
        title->drawTextCentred(c, x + 2, 72, "The leopards of Hasan have a future.", rgb(0xFFF6E0, 200));
        title->drawTextCentred(c, x, 70, "The leopards of Hasan have a future.", rgb(0x3A2440));
    }
    if (text) {
        text->drawTextCentred(c, x + 1, 119, "Their forest is safe, and their number grows again.", rgb(0xFFF6E0, 200));
        text->drawTextCentred(c, x, 118, "Their forest is safe, and their number grows again.", rgb(0x3A2440));
    }
}

// The ledge the summer leopard rests on: a mossy granite outcrop at the left, its top at the
// height where the cat lies.
void restingRock(Canvas& c, float left, float top) {
    const std::vector<PointF> rock = {{left, top + 70}, {left + 10, top + 14}, {left + 50, top - 4}, {left + 130, top - 8},
                                      {left + 200, top + 2}, {left + 236, top + 30}, {left + 250, top + 76}};
    // Painted from the back forwards: the shadow on the grass, the whole rock, its lit top, the
    // darker right face, then moss and cracks. The top and the right face reuse corners of the
    // outline, so those points have to be changed together.
    c.fillEllipse(left + 130, top + 76, 140, 16, rgb(0x1E3A14, 120));
    c.fillPolygon(rock, rgb(0x8A8A84));
    c.fillPolygon({{left + 10, top + 14}, {left + 50, top - 4}, {left + 130, top - 8}, {left + 200, top + 2}, {left + 190, top + 12},
                   {left + 60, top + 10}},
                  rgb(0xA8A8A0));
    c.fillPolygon({{left + 160, top + 20}, {left + 236, top + 30}, {left + 250, top + 76}, {left + 170, top + 76}}, rgb(0x6E6E6A));
    tg::Random r(336);
    for (int i = 0; i < 40; ++i) {
        const float x = left + r.range(20.0f, 230.0f), y = top + r.range(0.0f, 60.0f);
        c.fillEllipse(x, y, r.range(3.0f, 9.0f), r.range(1.5f, 3.0f), rgb(0x5E7A3A, 160));
    }
    for (int i = 0; i < 5; ++i) c.line(left + 40 + i * 40.0f, top + 20, left + 50 + i * 38.0f, top + 60, rgb(0x5A5A56), 1.2f);
}

} // namespace

// Chooses the painter by the picture's name and puts the result in out. An unknown name returns
// false and leaves out untouched. The maps, the shot mark and the two forest pictures come at
// their own fixed size; width and height count for the tiles, the black picture, the badge, the
// portrait and the paw marks.
bool paintPicture(const std::string& name, int width, int height, Canvas& out) {
    auto tileOf = [&](const std::string& prefix, Season s, int across, uint32_t seed, float ground) {
        // "<prefix>.t<i>0": column i of a panorama across tiles wide.
        static std::string lastKey;
        // Keeps the last panorama between calls, so asking for its tiles one after another paints
        // it once. Switching between panoramas repaints each time. The cache is shared by all
        // calls, so they must not run at the same time.
        static Canvas whole;
        // Season, seed and ground are not part of the key, so each prefix has to be used with one
        // fixed set of them, as in the calls below.
        const std::string key = prefix + std::to_string(across);
        if (key != lastKey) {
            whole = landscape(1024 * across, 768, s, seed, ground);
            if (prefix == "su") restingRock(whole, 10, 410);
            if (prefix == "ow") dawnCaption(whole, float(1024 * across) * 0.7f);
            lastKey = key;
        }
        // The digit after ".t" is the column: "wp.t20" gives 2 and is cut from x = 2048. The name
        // must be long enough to have that digit, and the digit must be below across.
        const int i = name[prefix.size() + 2] - '0';
        out = whole.crop(i * 1024, 0, width, height);
        return true;
    };
    if (name == "tp.t00") {
        out = Canvas(width, height, rgb(0x000000));
        return true;
    }
    if (name == "ru.t00") return out = russiaMap(), true;
    if (name == "hs.t00") return out = hasanMap(), true;
    if (name == "sc.t00") return out = schemeMap(), true;
    if (name == "sc_shot.qib") return out = shotMark(), true;
    if (name == "msc_badge.qib") return out = badge(width, height), true;
    if (name == "ol.t00") return out = forestAtNightfall(), true;
    if (name == "ol_photo.qib") return out = emptyForest(), true;
    if (name == "ol_left.qib") return out = memorial(width, height), true;
    if (name == "ol_right.qib") return out = pawsFading(width, height), true;
    if (name.rfind("w1.", 0) == 0) return tileOf("w1", Season::Winter, 1, 337, 470);
    if (name.rfind("w2.", 0) == 0) return tileOf("w2", Season::Winter, 1, 338, 480);
    if (name.rfind("sp.", 0) == 0) return tileOf("sp", Season::Spring, 1, 334, 430);
    // With the ground at 400, the rock placed at 410 has its highest edge at 402, just under the
    // horizon. Changing either number moves the ledge against the landscape.
    if (name.rfind("su.", 0) == 0) return tileOf("su", Season::Summer, 1, 336, 400);
    if (name.rfind("au.", 0) == 0) return tileOf("au", Season::Autumn, 1, 335, 440);
    if (name.rfind("wp.", 0) == 0) return tileOf("wp", Season::Winter, 3, 339, 450);
    if (name.rfind("ow.", 0) == 0) return tileOf("ow", Season::Dawn, 3, 572, 450);
    return false;
}

} // namespace scenes_art
