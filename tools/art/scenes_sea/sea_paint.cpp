/*
 * Draws the pictures and animation frames of a boat chase at sea from code, with no image files
 * behind them. Two entry points at the end take a name, pick the painter by its prefix, read the
 * numbers in it and hand over a new canvas. The painters work back to front, so the order of their
 * calls decides what covers what. Noise and random generators start from constants or from the
 * number in the name, so that a name keeps its picture from run to run. The painters with
 * lettering share one set of fonts, opened on first use.
 */
#include "sea_paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tg/font_face.h"
#include "tg/noise.h"

namespace sea_art {

using tg::Canvas;
using tg::PointF;
using tg::Rgba;
using tg::rgb;

namespace {

constexpr float kPi = 3.14159265f;
// The horizon of the chase's projection: (1/r + 0.0002) x 9615.38 + 210 for r far away.
constexpr int kHorizon = 212;

// Rounds to the nearest integer and limits it to a byte. Without the clamp a brightened channel
// would wrap round: 200 x 1.5 = 300 gives 255 here, not 44.
uint8_t u8(float v) { return uint8_t(std::clamp(std::lrint(v), 0L, 255L)); }
// Scales brightness and leaves alpha as it was; factors above 1 are fine, since u8 stops at 255.
Rgba shade(Rgba c, float f) { return Rgba{u8(c.r * f), u8(c.g * f), u8(c.b * f), c.a}; }
// t = 0 gives a, t = 1 gives b, and the alpha comes from a alone. The clamp matters to paintBow,
// whose grain can push t a little below 0 or above 1.
Rgba mixRgb(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Rgba{u8(a.r + (b.r - a.r) * t), u8(a.g + (b.g - a.g) * t), u8(a.b + (b.b - a.b) * t), a.a};
}

// A pointer is null when its face could not be opened, so each painter tests the one it needs
// before drawing with it.
struct Fonts {
    std::unique_ptr<tg::FontFace> title, text, small;
};

// DejaVu at the banners' sizes, opened once; a missing face leaves its texts out.
const Fonts& fonts() {
    // The lambda runs once, on the first call; later calls get the same object, so the reference
    // stays valid until the program ends.
    static Fonts f = [] {
        Fonts made;
        const std::string dir = SEA_FONT_DIR;
        made.title = tg::FontFace::open(dir + "/DejaVuSans-Bold.ttf", 30);
        made.text = tg::FontFace::open(dir + "/DejaVuSans.ttf", 20);
        made.small = tg::FontFace::open(dir + "/DejaVuSans-Bold.ttf", 13);
        return made;
    }();
    return f;
}

// Searching backwards from position 0 can match at index 0 alone, so the rest of the string isn't
// scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The numbers after the prefix, separated by '_' and ending at ".qib" or ".t00".
std::vector<int> numbersAfter(const std::string& name, size_t from) {
    // Cuts the text between from and the last dot at the underscores: "sea_bow_-5_2.qib" from 8
    // leaves "-5_2" and gives {-5, 2}. Empty parts are dropped, and a part that is no number
    // counts as 0. The callers check how many numbers came back. A from beyond the end of the name
    // makes substr throw.
    std::vector<int> out;
    const size_t dot = name.rfind('.');
    std::string rest = name.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    size_t at = 0;
    // The test is <= so that a trailing underscore, which puts at on the very end, still ends
    // through the break with an empty part.
    while (at <= rest.size()) {
        const size_t us = rest.find('_', at);
        const std::string part = rest.substr(at, us == std::string::npos ? std::string::npos : us - at);
        if (!part.empty()) out.push_back(std::atoi(part.c_str()));
        if (us == std::string::npos) break;
        at = us + 1;
    }
    return out;
}

// ---- Sea and sky ----

void paintSea(Canvas& c) {
    const int w = c.width(), h = c.height();
    // Sky: deep blue overhead to a hazy pale band at the horizon.
    c.gradientRect(0, 0, w, kHorizon, rgb(0x2E5F99), rgb(0xBFD6E4));
    tg::ValueNoise clouds(31);
    for (int y = 0; y < kHorizon; ++y) {
        const float t = float(y) / kHorizon;
        for (int x = 0; x < w; ++x) {
            const float n = clouds.fractal(x / 150.0f, y / (40.0f + 60.0f * t), 4);
            // Noise below 0.55 leaves clear sky. The second factor thins the clouds overhead: n =
            // 0.75 halfway down gives 0.2 x 3 = 0.6, times 0.7, a cover of 0.42; at the top the
            // limit is 0.8 x 0.4 = 0.32.
            const float cover = std::clamp((n - 0.55f) * 3.0f, 0.0f, 0.8f) * (0.4f + 0.6f * t);
            if (cover > 0) c.blendPixel(x, y, rgb(0xF4F6F8), cover);
        }
    }
    // A low sun to the right, with its glow.
    c.radialGradient(0, 0, w, kHorizon + 20, 800, 120, 260, rgb(0xFFF2C8, 150), rgb(0xFFF2C8, 0));
    c.fillCircle(800, 120, 22, rgb(0xFFF8E0));
    // The far haze where sea meets sky.
    c.gradientRect(0, kHorizon - 12, w, 12, rgb(0xC8DCE6, 0), rgb(0xC8DCE6, 200));
    // Sea: light at the horizon, dark and green-blue in front of the boat.
    c.gradientRect(0, kHorizon, w, h - kHorizon, rgb(0x6E9CB4), rgb(0x1D4660));
    tg::Random rnd(294);
    for (int i = 0; i < 5200; ++i) {
        // The power pulls values towards 0, the horizon: a draw of 0.5 becomes about 0.33, and the
        // stroke is then 2 + 0.109 x 60, about 8.5 pixels long.
        const float t = std::pow(rnd.unit(), 1.6f); // more strokes near the horizon, where they are small
        const float y = kHorizon + 2 + t * (h - kHorizon);
        const float size = 2.0f + t * t * 60.0f;
        // Strokes may start 40 pixels outside the picture, so that long ones run in from the left
        // and the edge doesn't look bare.
        const float x = rnd.range(-40.0f, float(w) + 40.0f);
        const bool crest = rnd.unit() < 0.45f;
        // Light crests and dark troughs both grow stronger towards the viewer, crests from alpha
        // 60 to 150 and troughs from 50 to 130.
        const Rgba col = crest ? rgb(0xD8ECF4, u8(60 + 90 * t)) : rgb(0x0E3048, u8(50 + 80 * t));
        c.line(x, y, x + size, y + (crest ? -0.4f : 0.4f) * (1 + t * 3), col, 0.6f + t * 3.0f);
    }
    // The sun's glitter on the water below it.
    for (int i = 0; i < 900; ++i) {
        // Squaring crowds the glints under the horizon: half of them fall in the first quarter of
        // the 260 rows. The path widens from 20 to 180 pixels either side of the sun's x of 800 as
        // it comes nearer.
        const float t = std::pow(rnd.unit(), 2.0f);
        const float y = kHorizon + 1 + t * 260;
        const float spread = 20 + t * 160;
        const float x = 800 + rnd.range(-spread, spread);
        c.line(x, y, x + 2 + t * 14, y, rgb(0xFFF4D0, u8(200 - 150 * t)), 0.8f + t * 1.5f);
    }
    // The time bar's dial: the chase draws its bar, a faint tint, over (130, 40)-(330, 47), so a
    // white track on a dark plate lets it read against the sky; a tick marks each of the four
    // minutes the chase lasts.
    c.fillRoundRect(122, 33, 216, 26, 6.0f, rgb(0x1C2630, 170));
    c.fillRect(130, 40, 201, 8, rgb(0xF4F8FA));
    for (int m = 0; m <= 4; ++m) {
        // Ticks stand 50 pixels apart on pixel centres, from 130.5 to 330.5. The last one needs
        // the track to be 201 wide rather than 200. Odd ticks are 3 pixels shorter.
        const float x = 130.5f + 50.0f * float(m);
        c.line(x, 50, x, m % 2 ? 53.0f : 56.0f, rgb(0xF4F8FA), 1.5f);
    }
}

// ---- Islands ----

struct Tree {
    // The foot of the trunk and the height, in pixels; base is a y coordinate, so a larger base is
    // nearer to the viewer.
    float x, base, height;
};

// Trunk first, then three tiers from the bottom up, each narrower and lapping over the one below:
// the lowest spans 0.12 to 0.55 of the height, the next 0.38 to 0.82. The top tier ends at 1.09,
// so a tree stands slightly taller than its height says. The light slice on the left of each tier
// gives it a sunlit side.
void conifer(Canvas& c, float x, float base, float height, Rgba dark, Rgba light) {
    const float half = height * 0.28f;
    c.line(x, base, x, base - height * 0.2f, rgb(0x3A2A1A), std::max(1.0f, height * 0.05f));
    for (int tier = 0; tier < 3; ++tier) {
        const float top = base - height * (0.45f + 0.27f * tier) - height * 0.1f;
        const float bottom = base - height * (0.12f + 0.26f * tier);
        const float hw = half * (1.0f - 0.22f * tier);
        c.fillPolygon({{x, top}, {x + hw, bottom}, {x - hw, bottom}}, dark);
        c.fillPolygon({{x, top}, {x - hw, bottom}, {x - hw * 0.15f, bottom}}, light);
    }
}

// Kind 0 is a rounded island, 1 a cliff and 2 a long low one. The rock is textured before anything
// else is painted, because that step reworks whatever pixels are already there; beach, trees and
// foam follow.
void paintIsland(Canvas& c, int kind) {
    const int w = c.width(), h = c.height();
    // The ten rows below the waterline are kept for the foam and the reflection.
    const float water = float(h - 10);
    const float cx = w / 2.0f, hw = w * 0.46f;
    tg::ValueNoise n(400 + kind);
    const float height = kind == 2 ? h * 0.35f : kind == 1 ? h * 0.72f : h * 0.55f;
    // The y of the skyline at x, which the rock, cliff face, beach, trees and hut all follow.
    // Beyond the shore it returns the waterline, which also keeps pow from a negative base and a
    // NaN. The smaller exponent makes steep shores: at u = 0.9 the cliff still has 0.56 of its
    // height, the others 0.31.
    auto top = [&](float x) {
        const float u = (x - cx) / hw;
        if (std::fabs(u) >= 1) return water;
        float shape = std::pow(1 - u * u, kind == 1 ? 0.35f : 0.7f);
        if (kind == 1) shape *= 0.75f + 0.25f * (u + 1) / 2; // a cliff that rises to the right
        const float bumps = 0.85f + 0.3f * n.fractal(x / 40.0f, 0.5f, 3);
        return water - height * shape * bumps;
    };
    // Rock.
    std::vector<PointF> rock;
    for (float x = cx - hw; x <= cx + hw; x += 2) rock.push_back({x, top(x)});
    // Two corners on the waterline, right then left, close the skyline into a polygon that doesn't
    // cross itself.
    rock.push_back({cx + hw, water});
    rock.push_back({cx - hw, water});
    c.fillPolygon(rock, rgb(0x6A6258));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba p = c.pixel(x, y);
            // Skips the empty background, so that the texture stays within the rock's outline.
            if (p.a < 10) continue;
            const float v = n.fractal(x / 12.0f, y / 6.0f, 3);
            // Light falls from the left: the factor goes from 1.10 at the left edge to 0.75 at the
            // right, before the noise roughens it.
            const float lit = 0.75f + 0.35f * (1 - float(x) / w) + (v - 0.5f) * 0.5f;
            // Rises from 0 to 1 over the 20 rows above the water, where the rock darkens as if
            // wet; blue loses 25% against 30% for the others, which makes it cooler.
            const float low = std::clamp((y - (water - 20)) / 20.0f, 0.0f, 1.0f);
            c.setPixel(x, y, Rgba{u8(p.r * lit * (1 - 0.3f * low)), u8(p.g * lit * (1 - 0.3f * low)),
                                  u8(p.b * lit * (1 - 0.25f * low)), p.a});
        }
    if (kind == 1) {
        // A pale cliff face on the seaward side.
        std::vector<PointF> face;
        // Starting 6 pixels under the skyline leaves a dark edge of rock above the pale face.
        for (float x = cx + hw * 0.15f; x <= cx + hw * 0.9f; x += 2) face.push_back({x, top(x) + 6});
        face.push_back({cx + hw * 0.8f, water - 4});
        face.push_back({cx + hw * 0.2f, water - 4});
        c.fillPolygon(face, rgb(0xA89E8E, 200));
        for (int i = 0; i < 12; ++i) {
            const float x = cx + hw * (0.2f + 0.06f * i);
            c.line(x, top(x) + 10, x - 4, water - 6, rgb(0x5A5248, 150), 1.5f);
        }
    }
    // A sand and shingle rim at the water.
    std::vector<PointF> beach;
    // Taking the larger y keeps the beach at most 7 pixels high and, where the island tapers off
    // lower than that, stops sand from standing above the rock.
    for (float x = cx - hw; x <= cx + hw; x += 2) beach.push_back({x, std::max(top(x), water - 7.0f)});
    beach.push_back({cx + hw, water});
    beach.push_back({cx - hw, water});
    c.fillPolygon(beach, rgb(0xCDB98E));
    // Taiga: dark conifers on the slopes, denser on the lower parts.
    tg::Random rnd(500 + kind);
    std::vector<Tree> trees;
    // These are attempts, not trees: the two tests in the loop drop some of them.
    const int count = kind == 1 ? 40 : kind == 2 ? 70 : 120;
    for (int i = 0; i < count; ++i) {
        const float x = rnd.range(cx - hw * 0.9f, cx + hw * 0.9f);
        // Four in five of the trees that land on the cliff's side are dropped, so that the pale
        // face stays visible.
        if (kind == 1 && x > cx + hw * 0.1f && rnd.unit() < 0.8f) continue;
        const float t = top(x);
        // The foot lies at least 4 pixels under the skyline and at most 80% of the way down: with
        // 108 pixels of slope that is 4 to 80. The inner max keeps the range from turning round
        // near the shores, where the slope runs out; a foot too close to the water is then
        // rejected.
        const float base = t + rnd.range(4.0f, std::max(6.0f, (water - 8 - t) * 0.8f));
        if (base > water - 6) continue;
        trees.push_back({x, base, rnd.range(22.0f, 48.0f) * (kind == 2 ? 0.8f : 1.0f)});
    }
    // Trees further down the slope are nearer, so they have to be drawn later to cover those
    // behind.
    std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.base < b.base; });
    for (const Tree& t : trees) {
        const float tone = rnd.range(0.8f, 1.1f);
        conifer(c, t.x, t.base, t.height, shade(rgb(0x1F3E22), tone), shade(rgb(0x3C6A38), tone));
    }
    // Comes after the trees, so that none of them covers the hut.
    if (kind == 2) {
        // A small wooden hut on the long island.
        const float x = cx - hw * 0.3f, b = top(x) + 10;
        c.fillRect(int(x - 14), int(b - 16), 28, 16, rgb(0x6E4A2A));
        c.fillPolygon({{x - 18, b - 15}, {x, b - 28}, {x + 18, b - 15}}, rgb(0x4A3020));
        c.fillRect(int(x - 3), int(b - 10), 6, 10, rgb(0x2A1A10));
    }
    // Foam where the waves break on the rim, and a darker reflection under it.
    for (float x = cx - hw; x <= cx + hw; x += 3)
        c.line(x, water + 1, x + 4, water + 1, rgb(0xF0F6F8, u8(150 + rnd.range(0.0f, 100.0f))), 1.5f);
    c.fillEllipse(cx, water + 5, hw * 0.95f, 3.5f, rgb(0x183448, 150));
}

// The id seeds the three small discs, which have the main ellipse's colour and so break up its
// outline. The picture must be wider and higher than 6 pixels for their ranges to hold.
void paintRadarIsland(Canvas& c, int id) {
    const float w = float(c.width()), h = float(c.height());
    tg::Random rnd{uint32_t(id)};
    c.fillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 2, rgb(0xB8D080));
    for (int i = 0; i < 3; ++i)
        c.fillCircle(rnd.range(3.0f, w - 3), rnd.range(3.0f, h - 3), rnd.range(1.5f, 3.0f), rgb(0xB8D080));
    c.fillEllipse(w / 2 - 1, h / 2 - 1, w / 4, h / 4, rgb(0x6E8A40));
}

// ---- The poachers' boat ----

struct V3 {
    float x, y, z;
};
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A vector of length zero comes back unchanged, which avoids a division by zero.
V3 norm(V3 a) {
    const float l = std::sqrt(dot(a, a));
    return l > 0 ? V3{a.x / l, a.y / l, a.z / l} : a;
}

// The points run round the edge of the face in either direction, since drawFaces turns the normal
// outwards itself. The colour is the one before lighting.
struct Face {
    std::vector<V3> points; // boat coordinates: x forward, y to the left, z up
    Rgba colour;
};

// A box of faces from its two corners.
void box(std::vector<Face>& out, V3 a, V3 b, Rgba col, Rgba top) {
    // Corners 0 to 3 are the bottom and 4 to 7 lie above them in the same order, so a must be the
    // lower corner. Face 1 in the table below is then the top and takes its own colour.
    const V3 p[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                     {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    const int f[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (int i = 0; i < 6; ++i)
        out.push_back({{p[f[i][0]], p[f[i][1]], p[f[i][2]], p[f[i][3]]}, i == 1 ? top : col});
}

// The boat seen along the line of sight, its course at the angle from the sight line, the bow to
// the right (toRight) or left of the picture.
void paintBoat(Canvas& c, float angle, bool toRight) {
    // The boat's forward and left axes, each split into a part to the right of the picture and a
    // part away from the viewer. At angle 0 forward is all depth and the stern faces us; towards
    // 90 degrees the boat lies broadside.
    const float fr = toRight ? std::sin(angle) : -std::sin(angle), fd = std::cos(angle);
    const float lr = -fd, ld = toRight ? std::sin(angle) : -std::sin(angle);
    constexpr float kElev = 0.2f; // seen from a little above
    const V3 viewer{0, -std::cos(kElev), std::sin(kElev)};
    // Given in view coordinates, up and to the left on the viewer's side, so the light stays put
    // while the boat turns.
    const V3 light = norm(V3{-0.5f, -0.6f, 0.8f});
    // From boat to view coordinates: x to the right, y away from the viewer, z still up.
    auto toView = [&](V3 p) { return V3{p.x * fr + p.y * lr, p.x * fd + p.y * ld, p.z}; };

    // Hull: deck outline and waterline from the stern to the bow.
    const int n = 9;
    // Nine stations 25 units apart. Up to x = 10 the deck edge is 30 from the middle and 24 high;
    // from there it closes to a point and rises to 36. At x = 75, u is 0.72, which gives a half
    // width of about 23.7 and a height of 30.3. The max around each root guards against a slightly
    // negative value from rounding.
    std::vector<V3> deckL, deckR, waterL, waterR;
    for (int i = 0; i < n; ++i) {
        const float x = -100.0f + 200.0f * i / (n - 1);
        const float u = std::max(0.0f, (x - 10.0f) / 90.0f);
        const float half = 30.0f * std::sqrt(std::max(0.0f, 1 - u * u * u));
        const float sheer = 24.0f + 12.0f * u * u;
        // The waterline stops at 86 while the deck edge goes on to 100, which gives the bow its
        // forward slope.
        const float wx = std::min(x, 86.0f);
        const float uw = std::max(0.0f, (wx - 10.0f) / 76.0f);
        const float halfW = 26.0f * std::sqrt(std::max(0.0f, 1 - uw * uw * uw));
        deckL.push_back({x, half, sheer});
        deckR.push_back({x, -half, sheer});
        waterL.push_back({wx, halfW, 0});
        waterR.push_back({wx, -halfW, 0});
    }
    const Rgba hull = rgb(0x4E6A3C), stripe = rgb(0x8A3A22), deck = rgb(0xBFAE88);
    std::vector<Face> hullFaces;
    for (int i = 0; i + 1 < n; ++i) {
        for (int side = 0; side < 2; ++side) {
            const auto& d = side ? deckR : deckL;
            const auto& w = side ? waterR : waterL;
            // Points 7 below the deck edge split each side into a narrow stripe above and the hull
            // colour below.
            const V3 m0{d[i].x, d[i].y, d[i].z - 7}, m1{d[i + 1].x, d[i + 1].y, d[i + 1].z - 7};
            hullFaces.push_back({{d[i], d[i + 1], m1, m0}, stripe});
            hullFaces.push_back({{m0, m1, w[i + 1], w[i]}, hull});
        }
    }
    // Closes the hull across the stern, a little darker than the sides.
    hullFaces.push_back({{deckL[0], deckR[0], waterR[0], waterL[0]}, shade(hull, 0.9f)});
    Face top;
    for (const V3& p : deckL) top.points.push_back(p);
    for (int i = n - 1; i >= 0; --i) top.points.push_back(deckR[size_t(i)]);
    top.colour = deck;
    // What stands on the deck: the console with its windscreen, the outboard motor and two men.
    std::vector<std::vector<Face>> parts;
    {
        std::vector<Face> console;
        box(console, {-26, -14, 24}, {2, 14, 40}, rgb(0xD8D2C0), rgb(0xE8E2D0));
        console.push_back({{{2, 13, 40}, {2, -13, 40}, {8, -13, 52}, {8, 13, 52}}, rgb(0x486C86)});
        parts.push_back(console);
        std::vector<Face> motor;
        // Hangs behind the stern, which ends at x = -100, and reaches below the deck edge.
        box(motor, {-111, -6, 10}, {-100, 6, 36}, rgb(0x22262A), rgb(0x4A4E54));
        parts.push_back(motor);
        for (int m = 0; m < 2; ++m) {
            std::vector<Face> man;
            // Both men stand where the deck edge is level at 24, so their boxes start at that
            // height.
            const float mx = m ? -70.0f : -44.0f, my = m ? 8.0f : -6.0f;
            box(man, {mx - 6, my - 7, 24}, {mx + 6, my + 7, 46}, rgb(0x3E4A2E), rgb(0x4E5A3C));
            box(man, {mx - 4, my - 4, 46}, {mx + 4, my + 4, 55}, rgb(0xC89A78), rgb(0x2A2420));
            parts.push_back(man);
        }
    }
    // Projection into the picture, the waterline's nearest point near the bottom.
    const float cxp = c.width() / 2.0f, base = c.height() - 14.0f;
    auto project = [&](V3 p) {
        const V3 v = toView(p);
        return PointF{cxp + v.x, base - v.z * std::cos(kElev) - v.y * std::sin(kElev) * 0.6f};
    };
    // Draws one convex body: drops the faces turned away, lights the others and paints them from
    // far to near. The list is taken by value because the lighting overwrites its colours. The
    // centre is a point inside the body, in boat coordinates.
    auto drawFaces = [&](std::vector<Face> faces, V3 centre) {
        std::vector<std::pair<float, size_t>> order;
        for (size_t i = 0; i < faces.size(); ++i) {
            V3 mid{0, 0, 0};
            for (const V3& p : faces[i].points) mid = {mid.x + p.x, mid.y + p.y, mid.z + p.z};
            const float k = 1.0f / float(faces[i].points.size());
            mid = {mid.x * k, mid.y * k, mid.z * k};
            V3 nrm = norm(cross(sub(toView(faces[i].points[1]), toView(faces[i].points[0])),
                                sub(toView(faces[i].points[2]), toView(faces[i].points[0]))));
            // The faces are wound in no fixed direction, so a normal that points towards the
            // centre is reversed to face outwards.
            if (dot(nrm, sub(toView(mid), toView(centre))) < 0) nrm = {-nrm.x, -nrm.y, -nrm.z};
            if (dot(nrm, viewer) <= 0.01f) continue;
            order.push_back({toView(mid).y, i});
            // Brightness runs from 0.5 in shadow to 1.1 where a face looks straight into the
            // light.
            faces[i].colour = shade(faces[i].colour, 0.5f + 0.6f * std::max(0.0f, dot(nrm, light)));
        }
        // View y grows with distance, so descending order puts the farthest face first.
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& [d, i] : order) {
            std::vector<PointF> pts;
            for (const V3& p : faces[i].points) pts.push_back(project(p));
            c.fillPolygon(pts, faces[i].colour);
        }
    };
    // A little wash along the hull and behind the stern.
    for (int i = 0; i < n; i += 2) {
        // The foam goes down before the hull, which then hides whatever lies behind it.
        const PointF a = project(waterL[size_t(i)]), b = project(waterR[size_t(i)]);
        c.fillEllipse(a.x, a.y + 1, 6, 2.5f, rgb(0xE8F2F6, 170));
        c.fillEllipse(b.x, b.y + 1, 6, 2.5f, rgb(0xE8F2F6, 170));
    }
    const PointF stern = project({-112, 0, 0});
    c.fillEllipse(stern.x, stern.y + 2, 18, 4, rgb(0xF4F8FA, 200));
    drawFaces(hullFaces, {0, 0, 12});
    drawFaces({top}, {0, 0, 0});
    // The bodies are ordered by the depth of their centres, each then drawn as a whole, so they
    // must not interlock.
    std::vector<std::pair<float, size_t>> partOrder;
    for (size_t i = 0; i < parts.size(); ++i) {
        V3 mid{0, 0, 0};
        for (const Face& f : parts[i])
            for (const V3& p : f.points) mid = {mid.x + p.x, mid.y + p.y, mid.z + p.z};
        // Counts on four points in each face; a part with another kind of face would need its
        // points counted.
        const float k = 1.0f / float(parts[i].size() * 4);
        partOrder.push_back({toView({mid.x * k, mid.y * k, mid.z * k}).y, i});
    }
    std::sort(partOrder.begin(), partOrder.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [d, i] : partOrder) {
        // The same centre again, this time left in boat coordinates, as drawFaces expects it.
        V3 mid{0, 0, 0};
        for (const Face& f : parts[i])
            for (const V3& p : f.points) mid = {mid.x + p.x / 4, mid.y + p.y / 4, mid.z + p.z / 4};
        const float k = 1.0f / float(parts[i].size());
        drawFaces(parts[i], {mid.x * k, mid.y * k, mid.z * k});
    }
}

// ---- Clock and banners ----

void paintClock(Canvas& c, const Fonts& fonts) {
    const float cx = 26, cy = 30, r = 21;
    c.fillRect(int(cx - 4), int(cy - r - 6), 8, 6, rgb(0x8C9096));
    c.fillCircle(cx, cy, r + 2, rgb(0x2A2E34));
    c.radialGradient(0, 0, 56, 56, cx - 6, cy - 6, r * 1.6f, rgb(0xFFFFFF), rgb(0xC8CED4));
    // Only the dial keeps the gradient.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < 56; ++x) {
            // Clears what lies more than 23.5 from the dial's centre, except for the 8 columns of
            // the knob on top. This has to come before the lettering, which starts at x = 54 and
            // would lose its first columns.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > r + 2.5f && !(y < cy - r && std::fabs(x + 0.5f - cx) < 4)) c.setPixel(x, y, tg::kTransparent);
        }
    c.strokeEllipse(cx, cy, r, r, rgb(0x2A2E34), 2.0f);
    for (int k = 0; k < 12; ++k) {
        // Steps of 30 degrees clockwise from twelve o'clock; since y grows downwards, the cosine
        // is subtracted. For k = 3 the mark runs from x = 42 to 45 at the height of the centre.
        const float a = k * kPi / 6;
        c.line(cx + std::sin(a) * (r - 5), cy - std::cos(a) * (r - 5), cx + std::sin(a) * (r - 2), cy - std::cos(a) * (r - 2),
               rgb(0x2A2E34), 1.5f);
    }
    c.line(cx, cy, cx + 11, cy - 9, rgb(0xB02020), 2.0f);
    c.fillCircle(cx, cy, 2.5f, rgb(0x2A2E34));
    if (fonts.small) {
        // A dark copy one pixel lower and to the right goes first, so that the light text reads on
        // a bright background too.
        fonts.small->drawText(c, 55, 17, "TIME", rgb(0x1C2630));
        fonts.small->drawText(c, 54, 16, "TIME", rgb(0xF4F8FA));
    }
}

void paintOver(Canvas& c, const Fonts& fonts) {
    const int w = c.width(), h = c.height();
    c.gradientRect(0, 0, w, h - 6, rgb(0x10263A), rgb(0x1E4660));
    c.gradientRect(0, h - 6, w, 6, rgb(0xC8A050), rgb(0x7A5A20));
    // Studs along the middle of the 6-pixel strip, starting half a step in from the left edge.
    for (int x = 0; x < w; x += 64) c.fillCircle(float(x + 32), float(h - 3), 1.5f, rgb(0xFFF0C0));
    if (fonts.title) {
        fonts.title->drawTextCentred(c, w / 2 + 2, 22, "PATROL REPORT", rgb(0x061018));
        fonts.title->drawTextCentred(c, w / 2, 20, "PATROL REPORT", rgb(0xF0E6C8));
    }
}

void paintBanner(Canvas& c, const Fonts& fonts, bool won) {
    const int w = c.width(), h = c.height();
    // The side margins leave room for the ribbon ends, which reach 40 pixels beyond the panel.
    const int x0 = 112, x1 = w - 112, y0 = 20, y1 = h - 20;
    const Rgba face = won ? rgb(0x2E6A3A) : rgb(0x7A2626);
    const Rgba edge = won ? rgb(0xE0C060) : rgb(0xE8B0A0);
    // The ribbon ends come before the panel, which covers their inner 10 pixels. The fifth point
    // lies 20 further in, midway between top and bottom, and cuts the notch.
    c.fillPolygon({{float(x0 - 40), float(y0 + 30)}, {float(x0 + 10), float(y0 + 30)}, {float(x0 + 10), float(y1 + 10)},
                   {float(x0 - 40), float(y1 + 10)}, {float(x0 - 20), float((y0 + y1) / 2 + 20)}},
                  shade(face, 0.6f));
    c.fillPolygon({{float(x1 + 40), float(y0 + 30)}, {float(x1 - 10), float(y0 + 30)}, {float(x1 - 10), float(y1 + 10)},
                   {float(x1 + 40), float(y1 + 10)}, {float(x1 + 20), float((y0 + y1) / 2 + 20)}},
                  shade(face, 0.6f));
    // The panel is painted twice, the second time 4 pixels smaller on each side, which leaves a
    // border in the edge colour.
    c.fillRoundRect(x0, y0, x1 - x0, y1 - y0, 10, edge);
    c.fillRoundRect(x0 + 4, y0 + 4, x1 - x0 - 8, y1 - y0 - 8, 8, face);
    c.gradientRect(x0 + 4, y0 + 4, x1 - x0 - 8, (y1 - y0) / 2, rgb(0xFFFFFF, 40), rgb(0xFFFFFF, 0));
    const char* head = won ? "Caught! The poachers are under arrest." : "Wrong boat! The poachers got away.";
    const char* line1 = won ? "Their skins and traps go to the reserve's office." : "You rammed another boat and lost the trail.";
    const char* line2 = won ? "Click or press Space to sail home" : "Click or press Space to start the engine again, Esc to give up";
    if (fonts.title) {
        fonts.title->drawTextCentred(c, w / 2 + 2, y0 + 26, head, rgb(0x101010));
        fonts.title->drawTextCentred(c, w / 2, y0 + 24, head, rgb(0xFFF6DC));
    }
    if (fonts.text) {
        fonts.text->drawTextCentred(c, w / 2, y0 + 78, line1, rgb(0xF0E8D8));
        fonts.text->drawTextCentred(c, w / 2, y0 + 116, line2, edge);
    }
}

// ---- The bow of the patrol boat ----

// 1024 x 360, drawn at heel (tenths of a degree, positive to the right) and lifted by shake pixels.
void paintBow(Canvas& c, int heel, int shake) {
    // Heel 50 is 5 degrees, or 0.087 radians.
    const float a = heel / 10.0f * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
    const float px = 494, py = 300;
    // Turns a point about (494, 300). At heel 50 a point 100 to the right of the pivot drops by
    // about 8.7 pixels. The shake is added before the turn, so it acts along the boat's own
    // upright axis. Shapes have to go through here to move with the boat.
    auto P = [&](float x, float y) {
        const float dx = x - px, dy = y - py + shake;
        return PointF{px + dx * ca - dy * sa, py + dx * sa + dy * ca};
    };
    auto poly = [&](std::vector<PointF> pts, Rgba col) {
        for (PointF& p : pts) p = P(p.x, p.y);
        c.fillPolygon(pts, col);
    };
    auto line = [&](float x0, float y0, float x1, float y1, Rgba col, float wdt) {
        const PointF p = P(x0, y0), q = P(x1, y1);
        c.line(p.x, p.y, q.x, q.y, col, wdt);
    };
    // Hull and deck run on to y = 420 and past both sides of the 1024 x 360 picture, so that a
    // moderate heel doesn't bare their lower corners.
    const float tipX = 494, tipY = 110;
    // Hull sides below the deck edge, seen as a dark band, then the deck.
    poly({{tipX, tipY - 2}, {1090, 420}, {-66, 420}}, rgb(0x2A3440));
    {
        // The deck, lit towards the bow and darker under the helm.
        Canvas mask(c.width(), c.height());
        // The polygon fill takes a single colour, so the deck's shape goes into a mask first and
        // its alpha then weights the shading pixel by pixel, soft edges included.
        std::vector<PointF> pts{{tipX, tipY + 6}, {1060, 420}, {-36, 420}};
        for (PointF& p : pts) p = P(p.x, p.y);
        mask.fillPolygon(pts, tg::kWhite);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const uint8_t m = mask.pixel(x, y).a;
                // A little grain keeps the 8-bit palette's steps from showing as bands.
                const float grain = (float(tg::hash2d(x, y, 295) & 255) / 255.0f - 0.5f) * 0.05f;
                if (m)
                    c.blendPixel(x, y, mixRgb(rgb(0xCDD3D8), rgb(0x8E969E), float(y) / float(c.height()) + grain), m / 255.0f);
            }
    }
    poly({{tipX, tipY + 60}, {tipX + 190, 420}, {tipX - 190, 420}}, rgb(0x9EA6AE));
    tg::Random rnd(295);
    for (int i = 0; i < 1800; ++i) {
        const float y = rnd.range(tipY + 70, 420.0f);
        // Half the width of the middle panel at this row, so that the specks stay on it: at y =
        // 300 it is 130 x 0.76, about 99.
        const float half = (y - tipY - 60) * (190.0f / (420.0f - tipY - 60));
        const float x = tipX + rnd.range(-half, half);
        const PointF p = P(x, y);
        c.blendPixel(int(p.x), int(p.y), rgb(0x707880), 0.7f);
    }
    line(tipX, tipY + 60, tipX, 420, rgb(0x6E767E), 2);
    // The anchor hatch and two cleats.
    poly({{tipX - 55, 236}, {tipX + 55, 236}, {tipX + 66, 296}, {tipX - 66, 296}}, rgb(0x8A929A));
    poly({{tipX - 51, 240}, {tipX + 51, 240}, {tipX + 60, 292}, {tipX - 60, 292}}, rgb(0xA8B0B8));
    line(tipX - 28, 268, tipX + 28, 268, rgb(0x5A6068), 4);
    for (int s = -1; s <= 1; s += 2) {
        line(tipX + s * 120, 215, tipX + s * 145, 225, rgb(0x3A4048), 7);
        line(tipX + s * 120, 213, tipX + s * 145, 223, rgb(0xC8D0D8), 2);
    }
    // Rails of steel tube along both edges, with their stanchions.
    for (int s = -1; s <= 1; s += 2) {
        const float x0 = tipX, y0 = tipY - 22, x1 = tipX + s * 600, y1 = 392;
        for (int k = 1; k <= 4; ++k) {
            const float t = k / 4.5f;
            // The foot sits on the deck's edge, which runs from (494, 116) to 566 further out at y
            // = 420. For k = 4, t is 0.89 and the foot is 503 out at y = 386.
            const float bx = tipX + s * (t * 566), by = tipY + 6 + t * (414 - tipY);
            line(bx, by, bx, by - 26 - 14 * t, rgb(0x4A5058), 3 + 4 * t);
        }
        // Drawn after the posts, so that the thick tube covers their upper ends.
        line(x0, y0, x1, y1, rgb(0x3C424A), 10);
        line(x0, y0 - 1, x1, y1 - 3, rgb(0xE6ECF2), 4);
    }
    // Navigation lights and the fund's pennant at the tip.
    for (int s = -1; s <= 1; s += 2) {
        // Only the centre needs turning, since a disc looks the same at any angle. Red is on the
        // left and green on the right, as usual on ships.
        const PointF p = P(tipX + s * 26, tipY + 26);
        c.fillCircle(p.x, p.y, 6, rgb(0x2A2E34));
        c.fillCircle(p.x, p.y, 4, s < 0 ? rgb(0xE03030) : rgb(0x30D050));
    }
    line(tipX, tipY + 4, tipX, tipY - 30, rgb(0x4A5058), 3);
    // Follows from shake alone, so frames with the same shake show the same pennant; at 0 it hangs
    // without any swing.
    const float flap = std::sin(float(shake) * 1.3f) * 4;
    poly({{tipX + 1, tipY - 30}, {tipX + 30, tipY - 24 + flap}, {tipX + 1, tipY - 16}}, rgb(0x2E8A46));
}

// ---- The pilot's hand ----

// 220 x 420, the grip at (110, 130); the sleeve reaches down out of the picture.
void paintHand(Canvas& c, bool pointing, float dy, float wag) {
    const Rgba glove = rgb(0xE07A22), gloveDark = rgb(0xA4501A), sleeve = rgb(0x1E2E4A), cuff = rgb(0x2E4468);
    // Wag is in degrees, clockwise on the screen when positive.
    const float a = wag * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
    // The sleeve ends 320 below the grip, at y = 450 when dy is 0 and so 30 under the 420-high
    // picture. Lifting the hand by more than that would show its cut end.
    const float ox = 110, oy = 130 + dy;
    auto P = [&](float x, float y) { return PointF{ox + x * ca - y * sa, oy + x * sa + y * ca}; };
    auto poly = [&](std::vector<PointF> pts, Rgba col) {
        for (PointF& p : pts) p = P(p.x, p.y);
        c.fillPolygon(pts, col);
    };
    auto circle = [&](float x, float y, float r, Rgba col) {
        const PointF p = P(x, y);
        c.fillCircle(p.x, p.y, r, col);
    };
    // Sleeve from below.
    poly({{-44, 40}, {40, 40}, {70, 320}, {-70, 320}}, sleeve);
    poly({{-30, 50}, {-10, 50}, {-20, 320}, {-50, 320}}, rgb(0x2A3C5C));
    poly({{-48, 28}, {44, 28}, {46, 56}, {-50, 56}}, cuff);
    // The fist seen from behind: the back of the hand, four curled fingers with their creases,
    // and the thumb wrapped round the side.
    circle(0, 4, 42, gloveDark);
    circle(-2, 0, 38, glove);
    const PointF shine = P(-14, -8);
    c.fillEllipse(shine.x, shine.y, 18, 12, rgb(0xF6A858, 120));
    // Knuckles 19 apart, from x = -28 to 29. Three creases separate the four, hence the test on k.
    for (int k = 0; k < 4; ++k) {
        const float fx = -28 + k * 19;
        circle(fx, -30, 12.5f, gloveDark);
        circle(fx - 1, -32, 11, k % 2 ? glove : shade(glove, 0.94f));
        circle(fx - 3, -36, 4.5f, rgb(0xF6B070, 170));
        if (k < 3) {
            const PointF p0 = P(fx + 9.5f, -38), p1 = P(fx + 8.5f, -18);
            c.line(p0.x, p0.y, p1.x, p1.y, rgb(0x7A3A12, 200), 2.0f);
        }
    }
    circle(-40, 8, 15, gloveDark);
    circle(-41, 6, 13, glove);
    {
        const PointF p0 = P(-48, -2), p1 = P(-30, 14);
        c.line(p0.x, p0.y, p1.x, p1.y, rgb(0x7A3A12, 160), 2.0f);
    }
    // The glove's strap across the wrist.
    poly({{-36, 26}, {34, 22}, {36, 34}, {-34, 38}}, rgb(0x2A2A2E));
    circle(24, 28, 4, rgb(0xB8BCC4));
    // Comes last, so that the stretched finger lies over the curled one at x = 10, where it
    // starts.
    if (pointing) {
        poly({{10, -44}, {88, -52}, {92, -38}, {14, -26}}, glove);
        circle(90, -45, 8, glove);
        poly({{14, -42}, {86, -50}, {87, -46}, {16, -38}}, rgb(0xF6B070, 200));
    }
}

// ---- The spotted seal ----

// 160 x 90, the water line at y 80: frame k of 32 of a seal that surfaces, looks round and dives.
void paintSeal(Canvas& c, int k) {
    // Frames 0 to 3 are rings before it comes up, 4 to 17 the head above water, 18 to 27 the dive,
    // and from 28 on the rings it leaves.
    const float wl = 80, cx = 80;
    const Rgba fur = rgb(0x8E8A80), dark = rgb(0x4A463E), belly = rgb(0xC8C0B0);
    auto ripple = [&](float r, float alpha) {
        // The fading strength can reach zero or less: from frame 33 on, 170 - 5 x 40 is negative
        // and nothing is drawn.
        if (alpha <= 0) return;
        c.strokeEllipse(cx, wl, r, r * 0.22f, rgb(0xE4F0F4, u8(alpha)), 2.0f);
    };
    // Draws the body on a layer of its own, wipes that from the waterline down and lays the rest
    // over the picture. The submerged part disappears without harm to what the picture already
    // holds.
    auto above = [&](auto&& draw) {
        Canvas layer(c.width(), c.height());
        draw(layer);
        for (int y = int(wl); y < layer.height(); ++y)
            for (int x = 0; x < layer.width(); ++x) layer.setPixel(x, y, tg::kTransparent);
        c.blit(layer, 0, 0);
    };
    auto spots = [&](Canvas& l, float x, float y, float r) {
        // A new generator with the same seed on each call keeps the spots in one pattern, so they
        // travel with the body instead of flickering.
        tg::Random rnd(423);
        for (int i = 0; i < 9; ++i) l.fillCircle(x + rnd.range(-r, r) * 0.7f, y + rnd.range(-r, r) * 0.6f, 2.2f, dark);
    };
    if (k < 4) {
        ripple(10 + k * 8, 200 - k * 30);
        return;
    }
    if (k < 18) {
        // Reaches 1 at frame 9, which lifts the head's centre from y = 100, wholly under water, to
        // 56.
        const float rise = std::min(1.0f, (k - 4) / 5.0f);
        // From frame 10 the head swings 6 pixels either way over eight frames: fully right at 12,
        // back to the middle at 14, fully left at 16.
        const float look = k >= 10 ? std::sin((k - 10) * kPi / 4) * 6 : 0;
        const float hy = wl + 20 - rise * 44;
        above([&](Canvas& l) {
            l.fillEllipse(cx, hy + 16, 20, 24, fur);
            l.fillEllipse(cx + look, hy, 17, 15, fur);
            l.fillEllipse(cx + look + 4, hy + 6, 9, 6, belly);
            spots(l, cx, hy + 12, 16);
            l.fillCircle(cx + look - 6, hy - 3, 3, rgb(0x101010));
            l.fillCircle(cx + look + 8, hy - 3, 3, rgb(0x101010));
            l.fillCircle(cx + look + 1, hy + 4, 2.5f, rgb(0x202020));
            l.fillCircle(cx + look - 7, hy - 4, 1, rgb(0xFFFFFF));
        });
        // Foam goes over the straight cut at the waterline and hides it.
        c.fillEllipse(cx, wl, 26, 5, rgb(0xE8F2F6, 140));
        ripple(30 + (k % 4) * 3, 120);
        return;
    }
    if (k < 28) {
        // The arching back rolls forward and the hind flippers flick up as it goes under.
        const float t = (k - 18) / 10.0f;
        above([&](Canvas& l) {
            const float bx = cx - 30 + t * 50;
            l.fillEllipse(bx, wl + 6 - std::sin(t * kPi) * 22, 34, 20, fur);
            spots(l, bx, wl - std::sin(t * kPi) * 16, 22);
            // Frames 24 to 27: fy climbs from 76.5 to 55.5, which raises the flippers while the
            // back sinks.
            if (t > 0.55f) {
                const float fy = wl - (t - 0.55f) * 70;
                l.fillPolygon({{bx - 34, wl + 2}, {bx - 50, fy - 10}, {bx - 40, fy}, {bx - 30, fy - 12}, {bx - 24, wl}}, dark);
            }
        });
        c.fillEllipse(cx - 10 + t * 40, wl, 36, 5, rgb(0xE8F2F6, 150));
        return;
    }
    ripple(24 + (k - 28) * 10, 170 - (k - 28) * 40);
}

} // namespace

// The canvas is replaced before the name is checked, so a false result leaves an empty picture of
// the requested size and drops what out held.
bool paintPicture(const std::string& name, int width, int height, Canvas& out) {
    out = Canvas(width, height);
    if (name == "se.t00") {
        paintSea(out);
        return true;
    }
    if (startsWith(name, "se_isl")) {
        // atoi stops at the first character that is no digit, so "se_isl421.qib" gives 421 and
        // kind 1.
        const int id = std::atoi(name.c_str() + 6);
        if (id < 420 || id > 422) return false;
        paintIsland(out, id - 420);
        return true;
    }
    if (startsWith(name, "se_risl")) {
        paintRadarIsland(out, std::atoi(name.c_str() + 7));
        return true;
    }
    if (startsWith(name, "se_boat")) {
        // The direction pictures in the chase's order; the first seven turn the bow to the right.
        static const int kOrder[13] = {442, 441, 439, 437, 435, 433, 431, 440, 438, 436, 434, 432, 430};
        const int id = std::atoi(name.c_str() + 7);
        for (int i = 0; i < 13; ++i) {
            if (kOrder[i] != id) continue;
            // Places 1 to 6 and 7 to 12 share the same six angles, mirrored; place 0, seen from
            // straight behind, needs no mirror image. So 439 is place 2 and 438 place 8, both at
            // 2/14 of a half turn, about 25.7 degrees, to the right and to the left.
            const int step = i <= 6 ? i : i - 6;
            paintBoat(out, float(step) * kPi / 14.0f, i <= 6);
            return true;
        }
        return false;
    }
    if (name == "se_clock.qib") {
        paintClock(out, fonts());
        return true;
    }
    if (name == "se_over.qib") {
        paintOver(out, fonts());
        return true;
    }
    if (name == "se_lost.qib" || name == "se_won.qib") {
        paintBanner(out, fonts(), name == "se_won.qib");
        return true;
    }
    return false;
}

// The requested size and hot spot are ignored: each kind of frame has a fixed canvas that its
// painter's coordinates are made for.
bool paintFrame(const std::string& name, int, int, int, int, Canvas& out) {
    if (startsWith(name, "sea_bow_")) {
        const std::vector<int> v = numbersAfter(name, 8);
        // Needs exactly two numbers, heel and then shake.
        if (v.size() != 2) return false;
        out = Canvas(1024, 360);
        paintBow(out, v[0], v[1]);
        return true;
    }
    if (startsWith(name, "sea_hand_")) {
        out = Canvas(220, 420);
        const std::string rest = name.substr(9);
        // Reads from behind the action's name: "grip_3_8.qib" gives {3, 8}, and the first one
        // moves the hand. Without an underscore npos + 1 wraps to 0 and the whole text is read.
        const std::vector<int> v = numbersAfter(rest, rest.find('_') + 1);
        const int n = v.empty() ? 0 : v[0];
        // An empty canvas is the wanted result here, so this counts as success.
        if (startsWith(rest, "none")) return true;
        // The number means pixels downwards for the first two actions, and degrees anticlockwise
        // for the last. The underscore in each prefix keeps "point_" from matching "pointdown_".
        if (startsWith(rest, "grip_")) paintHand(out, false, float(n), 0);
        else if (startsWith(rest, "pointdown_")) paintHand(out, true, float(n), 0);
        else if (startsWith(rest, "point_")) paintHand(out, true, 0, -float(n));
        else return false;
        return true;
    }
    if (startsWith(name, "sea_seal_")) {
        const std::vector<int> v = numbersAfter(name, 9);
        // The second number has to be there but isn't used; the first picks the phase.
        if (v.size() != 2) return false;
        out = Canvas(160, 90);
        paintSeal(out, v[0]);
        return true;
    }
    return false;
}

} // namespace sea_art
