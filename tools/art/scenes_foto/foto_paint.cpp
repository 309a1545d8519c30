// The photo safari's art. The panorama is one landscape 4900 pixels round, every shape of it laid
// out with the width as its period so that the strip closes without a seam; its meadows lie where
// the animals' paths run, far ones small and hazy. The close-ups are taller than the screen: the
// viewfinder looks at twice its own height into them, so the ground goes on down to the foreground.
#include "foto_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "screen/art_util.h"
#include "tg/noise.h"

namespace foto_art {

using art::mixRgb;
using art::scale;
using tg::Canvas;
using tg::PointF;
using tg::Rgba;
using tg::rgb;

namespace {

constexpr float kPi = 3.14159265f;
// The paths' coordinates and the cell of the meadow patches in panorama() are fixed numbers that
// suit this width, so they must change with it.
constexpr int kPanoramaWidth = 4900, kPanoramaHeight = 768;

// ---- What the landscapes share ----

void sky(Canvas& c, int height, Rgba top, Rgba horizon, uint32_t seed, int period) {
    const int w = c.width();
    // A period of 0 means noise that does not repeat, as the close-ups use it. Otherwise the cell
    // is the width divided by the period, so the noise comes round exactly at the right edge: 4900
    // / 50 gives cells of 98 pixels.
    tg::ValueNoise clouds(seed, period);
    const float cell = period > 0 ? float(w) / float(period) : 160.0f;
    for (int y = 0; y < height && y < c.height(); ++y) {
        const float t = float(y) / float(std::max(height - 1, 1));
        const Rgba base = mixRgb(top, horizon, std::pow(t, 1.4f));
        Rgba* row = c.row(y);
        for (int x = 0; x < w; ++x) {
            // The cell is about a third as high as it is wide, which stretches the clouds
            // sideways.
            const float n = clouds.fractal(float(x) / cell, float(y) / (cell * 0.35f), 4);
            // Noise up to 0.55 leaves the sky clear, and 0.8 gives a cover of 0.75 at the top. The
            // cover thins to 40 per cent of that at the horizon.
            const float cover = art::clamp01((n - 0.55f) * 3.0f) * (1.0f - t * 0.6f);
            row[x] = mixRgb(base, rgb(0xF4F2EE), cover * 0.85f);
        }
    }
}

// A ridge line y(x) that closes over the width: a few whole waves plus periodic noise.
std::vector<float> ridge(int w, float base, float amplitude, uint32_t seed, int period) {
    std::vector<float> h(static_cast<size_t>(w));
    tg::Random r(seed);
    float phase[4], amp[4];
    // Wave k makes k + 1 whole turns over the width, so its value at x = w equals that at x = 0.
    // The division makes the quicker waves lower, the fourth at most a quarter high.
    for (int k = 0; k < 4; ++k) phase[k] = r.range(0.0f, 2 * kPi), amp[k] = r.range(0.3f, 1.0f) / float(k + 1);
    tg::ValueNoise n(seed + 7, period);
    const float cell = float(w) / float(period);
    for (int x = 0; x < w; ++x) {
        float v = 0;
        for (int k = 0; k < 4; ++k) v += amp[k] * std::sin(2 * kPi * float(k + 1) * float(x) / float(w) + phase[k]);
        v += (n.fractal(float(x) / cell, 0.5f, 5) - 0.5f) * 1.6f;
        // Rows count downwards, so a positive v lifts the ridge above its base.
        h[size_t(x)] = base - v * amplitude;
    }
    return h;
}

void fillBelow(Canvas& c, const std::vector<float>& line, Rgba top, Rgba bottom, int depth, uint32_t seed) {
    tg::ValueNoise n(seed, 0);
    for (int x = 0; x < c.width() && x < int(line.size()); ++x) {
        // A line above the canvas starts at row 0, since negative rows do not exist.
        const int y0 = std::max(0, int(std::floor(line[size_t(x)])));
        for (int y = y0; y < c.height(); ++y) {
            const float t = art::clamp01(float(y - y0) / float(depth));
            const float grain = n.at(float(x) / 5.0f, float(y) / 3.0f) * 0.06f - 0.03f;
            Rgba col = mixRgb(top, bottom, t);
            col = scale(col, 1.0f + grain);
            // The part of the first pixel that lies above the line. A line at 250.3 starts in row
            // 250 with edge 0.3, so that pixel gets 70 per cent of the colour and the ridge shows
            // no steps.
            const float edge = line[size_t(x)] - float(y0);
            c.blendPixel(x, y, col, y == y0 ? 1.0f - edge : 1.0f);
        }
    }
}

// A conifer standing on (x, y), h tall; drawn again one period away when it crosses the seam.
void conifer(Canvas& c, float x, float y, float h, Rgba dark, Rgba lit, int period) {
    // The copies one period to the left and right put the part cut off at one edge of the strip on
    // the other edge. With period 0 just the middle copy is drawn.
    for (int copy = -1; copy <= 1; ++copy) {
        const float cx = x + float(copy * period);
        if (period == 0 && copy != 0) continue;
        if (cx + h < 0 || cx - h > float(c.width())) continue;
        c.line(cx, y, cx, y - h * 0.2f, rgb(0x3A2A1A), std::max(1.0f, h * 0.04f));
        const int tiers = 5;
        for (int t = 0; t < tiers; ++t) {
            const float f = float(t) / float(tiers);
            // Tiers go from the bottom up, each overlapping the one below and narrower than it.
            // For h = 100 the lowest spans 15 to 42 above the foot and is 28 wide to each side;
            // the highest spans about 65 to 98 and is 12 wide.
            const float top = y - h * (0.3f + f * 0.7f) - h * 0.12f, bottom = y - h * 0.15f - f * h * 0.62f;
            const float half = h * 0.28f * (1.0f - f * 0.7f);
            c.fillPolygon({{cx, top}, {cx + half, bottom}, {cx - half, bottom}}, mixRgb(dark, lit, 0.15f * float(t)));
            c.fillPolygon({{cx, top}, {cx + half, bottom}, {cx + half * 0.35f, bottom}}, lit);
        }
    }
}

void birch(Canvas& c, float x, float y, float h, int period) {
    for (int copy = -1; copy <= 1; ++copy) {
        if (period == 0 && copy != 0) continue;
        const float cx = x + float(copy * period);
        if (cx + h < 0 || cx - h > float(c.width())) continue;
        const float w = std::max(1.5f, h * 0.035f);
        c.line(cx, y, cx + h * 0.02f, y - h, rgb(0xE8E4DA), w);
        for (int k = 0; k < 6; ++k) {
            const float yy = y - h * (0.15f + 0.12f * float(k));
            c.line(cx - w * 0.5f, yy, cx + w * 0.5f, yy, rgb(0x2A2620), std::max(1.0f, w * 0.3f));
        }
        // Seeded from the tree's own place, inside the copy loop, so both copies of a birch on the
        // seam grow the same crown. A generator shared between the copies would give two halves
        // that do not fit.
        tg::Random r(uint32_t(x * 13 + y));
        for (int k = 0; k < 14; ++k) {
            const float a = r.range(0.0f, 2 * kPi), d = r.range(0.0f, h * 0.26f);
            c.fillEllipse(cx + std::cos(a) * d, y - h * 0.78f + std::sin(a) * d * 0.9f, h * 0.12f, h * 0.09f,
                          mixRgb(rgb(0x6E9A3A), rgb(0xB6CC5A), r.unit()));
        }
    }
}

void grassTufts(Canvas& c, int y0, int y1, int count, Rgba dark, Rgba light, uint32_t seed, int period) {
    tg::Random r(seed);
    for (int i = 0; i < count; ++i) {
        // With a period the tufts spread over that width, without one over the canvas.
        const float x = r.range(0.0f, float(period ? period : c.width())), y = r.range(float(y0), float(y1));
        const float depth = art::clamp01(float(y - y0) / float(std::max(1, y1 - y0)));
        // Blades grow towards the viewer: 4 pixels at y0, 30 at y1.
        const float len = 4.0f + depth * 26.0f;
        const Rgba col = mixRgb(dark, light, r.unit());
        for (int copy = -1; copy <= 1; ++copy) {
            if (!period && copy) continue;
            const float cx = x + float(copy * period);
            for (int b = 0; b < 4; ++b) {
                const float lean = r.range(-0.6f, 0.6f);
                c.line(cx + float(b) * 1.5f, y, cx + float(b) * 1.5f + lean * len * 0.5f, y - len, col, 1.0f + depth);
            }
        }
    }
}

// ---- Panorama ----

struct Path {
    // The two ends of a walk, in either order, and the row of the feet, in panorama pixels. Users
    // take the smaller and the larger x themselves.
    int x1, x2, y;
};
// The feet lines of the seventeen zones' animals (their path's y, less half an animal's height).
const Path kPaths[] = {{3506, 3597, 472}, {3155, 3259, 545}, {2881, 3020, 539}, {1776, 1863, 603}, {54, 117, 449},
                       {2382, 2544, 380}, {2171, 2338, 420}, {494, 601, 323},   {4737, 4809, 392}};

// The point is the tree's foot and h its height. Near the path from 3155 to 3259 at y 545, a tree
// at x 3200 with its foot at 600 and 129 tall reaches up to 471 and is refused; one with its foot
// at 500 stands behind the path and is kept.
bool nearPath(float x, float y, float h) {
    for (const Path& p : kPaths) {
        const float lo = float(std::min(p.x1, p.x2)) - 60, hi = float(std::max(p.x1, p.x2)) + 60;
        // A tree in front of a path (its base below it) hides the animals; one behind is fine.
        if (x > lo && x < hi && y > float(p.y) - 4 && y - h < float(p.y) + 30) return true;
    }
    return false;
}

Canvas panorama() {
    const int W = kPanoramaWidth, H = kPanoramaHeight;
    Canvas c(W, H, rgb(0x000000));
    // The sky goes down to row 340, below the meadow's edge at 314 to 322, so no black shows
    // between them.
    sky(c, 340, rgb(0x4F7FBF), rgb(0xE4E8E6), 205, 50);
    // Far mountains in the haze, then the wooded hills, then the valley's meadows.
    const std::vector<float> peaks = ridge(W, 250, 40, 11, 100);
    fillBelow(c, peaks, rgb(0x9AA8BE), rgb(0xA8B4C2), 80, 3);
    // The sun from the left: the slopes that face it are lit.
    for (int x = 0; x < W; ++x) {
        // The modulo lets the last columns compare themselves with the first, so the light crosses
        // the seam too. A smaller row is higher: a positive difference is a slope rising to the
        // right, which faces left, and 10 pixels of rise over 6 columns give full light.
        const float here = peaks[size_t(x)], next = peaks[size_t((x + 6) % W)];
        const float lit = art::clamp01((here - next) / 10.0f);
        for (int y = std::max(0, int(here)); y < std::min(H, int(here) + 70); ++y) {
            const float fade = 1.0f - float(y - int(here)) / 70.0f;
            c.blendPixel(x, y, rgb(0xD8DEEA), lit * fade * 0.3f);
        }
    }
    fillBelow(c, ridge(W, 300, 26, 12, 140), rgb(0x5E7668), rgb(0x6E8A66), 60, 4);
    std::vector<float> meadow(static_cast<size_t>(W));
    // Three whole waves over the width, so the meadow's edge closes as well.
    for (int x = 0; x < W; ++x) meadow[size_t(x)] = 318.0f + 4.0f * std::sin(2 * kPi * 3 * float(x) / float(W));
    fillBelow(c, meadow, rgb(0xA6B676), rgb(0x4E7A30), 440, 5);
    // Patches of light and shade on the meadows, closing over the width like the rest.
    tg::ValueNoise patches(77, 35);
    for (int y = 320; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The cell here is fixed: 35 cells of 140 pixels make 4900, which matches the period
            // of the noise. Another cell width would show a seam.
            const float n = patches.fractal(float(x) / 140.0f, float(y) / 40.0f, 3);
            c.setPixel(x, y, scale(c.pixel(x, y), 0.86f + n * 0.28f));
        }
    // Wooded clumps on the far hills: a band of small conifers along the hill line.
    tg::Random r(42);
    // The same numbers as the hill line filled above, so this is the same curve again. Change both
    // together, or the small trees leave their hills.
    const std::vector<float> hills = ridge(W, 300, 26, 12, 140);
    // The trees here, the flowers and the valley's trees draw from one generator in turn. Another
    // count or one more draw in an earlier loop changes the later ones.
    for (int i = 0; i < 900; ++i) {
        const float x = r.range(0.0f, float(W));
        // The modulo guards the index in case x rounds up to W itself.
        const float y = hills[size_t(int(x) % W)] + r.range(2.0f, 26.0f);
        conifer(c, x, y, r.range(10.0f, 20.0f), rgb(0x2E4A34), rgb(0x4A6A44), W);
    }
    // Trails where the animals cross: worn lighter grass.
    for (const Path& p : kPaths) {
        const int lo = std::min(p.x1, p.x2) - 40, hi = std::max(p.x1, p.x2) + 40;
        for (int x = lo; x <= hi; ++x) {
            // The trail fades in and out over its last 30 pixels at both ends.
            const float fade = std::min(1.0f, std::min(float(x - lo), float(hi - x)) / 30.0f);
            // Brings a column left of 0 or beyond the width back into the strip. The present paths
            // reach from 14 to 4849 with their margins and do not need it, but one across the seam
            // would.
            const int xx = ((x % W) + W) % W;
            c.fillRect(xx, p.y - 2, 1, 5, rgb(0xC8C08A, uint8_t(90 * fade)));
        }
    }
    // Flowers in the grass, under the trees.
    const Rgba petals[3] = {rgb(0xF4F0E0), rgb(0xF0D040), rgb(0xB07AD0)};
    for (int i = 0; i < 2200; ++i) {
        const float x = r.range(0.0f, float(W)), y = r.range(340.0f, 768.0f);
        // Flowers grow from 0.6 pixels in radius at the far edge to 2.3 at the bottom.
        c.fillCircle(x, y, 0.6f + (y - 340.0f) / 250.0f, petals[r.range(0, 2)]);
    }
    // Trees of the valley, far ones first; none in front of a trail.
    struct Tree {
        float x, y, h;
        bool birch;
    };
    std::vector<Tree> trees;
    for (int i = 0; i < 420; ++i) {
        const float y = r.range(330.0f, 760.0f);
        const float depth = (y - 320.0f) / 440.0f;
        // The square keeps far trees small for long and lets near ones shoot up: 24 pixels at y
        // 330, 89 halfway and 284 at y 760.
        const float h = 24.0f + depth * depth * 260.0f;
        const float x = r.range(0.0f, float(W));
        // Refused places are not tried again, so fewer than 420 trees stand. The birch draw below
        // is skipped as well, so editing kPaths can reshuffle the trees that follow.
        if (nearPath(x, y, h)) continue;
        trees.push_back({x, y, h, r.unit() < 0.22f});
    }
    // Drawn by the row of the foot, so that nearer trees cover farther ones.
    std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.y < b.y; });
    for (const Tree& t : trees) {
        // Full haze at y 320 and none from 620 down. It pales the conifers; the birches keep their
        // colours.
        const float haze = 1.0f - art::clamp01((t.y - 320.0f) / 300.0f);
        if (t.birch)
            birch(c, t.x, t.y, t.h, W);
        else
            conifer(c, t.x, t.y, t.h, mixRgb(rgb(0x1E3A22), rgb(0x6E8A70), haze * 0.6f),
                    mixRgb(rgb(0x3E6A3A), rgb(0x8AA07A), haze * 0.6f), W);
    }
    // Grass goes on last, so the blades cover the feet of the near trees.
    grassTufts(c, 600, 768, 2600, rgb(0x2E5A1E), rgb(0x8AAA4A), 9, W);
    return c;
}

// ---- Close-ups ----

enum class Setting { Forest, Rock, Tree, Heap };

Canvas foliageBlob(int w, int h, uint32_t seed, Rgba dark, Rgba light);
// Declared ahead because closeUp() plants ferns on the forest floor.
Canvas fern(int w, int h, uint32_t seed);

Canvas closeUp(Setting s, uint32_t seed) {
    const int W = 2200, H = 1232;
    Canvas c(W, H, rgb(0x000000));
    tg::Random r(seed);
    // The row where the ground begins. Nearly everything below is placed and sized from it, so it
    // can be moved alone.
    const float ground = s == Setting::Forest ? 380.0f : s == Setting::Rock ? 470.0f : s == Setting::Tree ? 400.0f : 470.0f;
    sky(c, int(ground), rgb(0x5A86C2), rgb(0xE2E6E2), seed, 0);
    if (s == Setting::Forest) {
        // Deep forest: misty depths, three rows of shaded trunks nearer and darker, a canopy.
        c.gradientRect(0, 0, W, int(ground) + 60, rgb(0x8AA08E), rgb(0x587A5A));
        // From far to near there are 26, 20 and 14 trunks, up to 2.8 times as wide and darker,
        // each row's feet 14 pixels lower. The ground is painted later and hides where they end.
        for (int layer = 0; layer < 3; ++layer) {
            const float f = float(layer) / 2.0f;
            const Rgba bark = mixRgb(rgb(0x9AAA9A), rgb(0x3A2E22), 0.35f + f * 0.65f);
            for (int i = 0; i < 26 - layer * 6; ++i) {
                const float x = r.range(0.0f, float(W)), w = r.range(10.0f, 18.0f) * (1.0f + f * 1.8f);
                const int bottom = int(ground) + 4 + layer * 14;
                for (int px = int(x - w / 2); px <= int(x + w / 2); ++px) {
                    // d runs from -1 at the left edge to 1 at the right. The shade is 1.1 in the
                    // middle, 0.55 at the left edge and 0.3 at the right, which rounds the trunk
                    // with light from the left.
                    const float d = (float(px) - x) / (w / 2);
                    const float shade = 1.1f - 0.55f * d * d - (d > 0 ? 0.25f * d : 0.0f);
                    c.fillRect(px, 0, 1, bottom, scale(bark, shade));
                }
            }
        }
        tg::ValueNoise leaves(seed + 3, 0);
        for (int y = 0; y < 330; ++y)
            for (int x = 0; x < W; ++x) {
                const float n = leaves.fractal(float(x) / 46.0f, float(y) / 34.0f, 4);
                // Here cover is how open the canopy is, and the leaves get the rest. For a noise
                // of 0.5 the leaves are solid at row 0, about 29 per cent at row 150 and gone at
                // row 330, so the canopy frays downwards.
                const float cover = art::clamp01((n - 0.62f + float(y) / 420.0f) * 3.0f);
                c.blendPixel(x, y, mixRgb(rgb(0x1E3A18), rgb(0x6A9A3A), n * n), 1.0f - cover);
            }
        for (int i = 0; i < 6; ++i) {
            const float x = r.range(100.0f, float(W) - 300.0f);
            // Faint shafts of light slanting right. The 300 kept free above at the right is their
            // slant, so their feet stay in the picture. The ground covers their lower ends.
            c.fillPolygon({{x, 0}, {x + 70, 0}, {x + 300, ground + 160}, {x + 170, ground + 160}}, rgb(0xFFF2C0, 30));
        }
    } else if (s == Setting::Rock) {
        std::vector<float> cliff(static_cast<size_t>(W));
        for (int x = 0; x < W; ++x)
            cliff[size_t(x)] = 170.0f + 60.0f * std::sin(float(x) / 260.0f) + 30.0f * std::sin(float(x) / 71.0f);
        fillBelow(c, cliff, rgb(0x9A968C), rgb(0x6A665E), 300, seed);
        tg::ValueNoise strata(seed + 5, 0);
        for (int y = 150; y < int(ground) + 30; ++y)
            for (int x = 0; x < W; ++x) {
                // Above the cliff's edge is sky, which must stay free of bands.
                if (float(y) < cliff[size_t(x)]) continue;
                // Cells of 90 by 14 pixels pull the noise into flat layers of stone.
                const float n = strata.fractal(float(x) / 90.0f, float(y) / 14.0f, 3);
                if (n > 0.62f) c.blendPixel(x, y, rgb(0x4A463E), 0.5f);
                else if (n < 0.3f) c.blendPixel(x, y, rgb(0xC8C2B4), 0.3f);
            }
        for (int i = 0; i < 30; ++i)
            conifer(c, r.range(0.0f, float(W)), r.range(190.0f, 330.0f), r.range(40.0f, 90.0f), rgb(0x24402A),
                    rgb(0x3E6038), 0);
    } else {
        std::vector<float> far(static_cast<size_t>(W));
        for (int x = 0; x < W; ++x) far[size_t(x)] = ground - 70.0f + 12.0f * std::sin(float(x) / 180.0f);
        // Tree and Heap share this low far slope, whose edge is 58 to 82 pixels above the ground
        // line; the conifers after it stand on it.
        fillBelow(c, far, rgb(0x5E7A62), rgb(0x6E8A60), 60, seed);
        for (int i = 0; i < 140; ++i)
            conifer(c, r.range(0.0f, float(W)), r.range(ground - 60.0f, ground + 10.0f), r.range(40.0f, 110.0f),
                    rgb(0x2A4630), rgb(0x4A6E44), 0);
    }
    // The ground the animals walk on, and its foreground down to the bottom.
    std::vector<float> line(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x) line[size_t(x)] = ground + 6.0f * std::sin(float(x) / 150.0f);
    const Rgba near = s == Setting::Forest ? rgb(0x3E4A22) : rgb(0x4A7A2A);
    const Rgba far = s == Setting::Forest ? rgb(0x6A6A3A) : s == Setting::Rock ? rgb(0x8A8A5A) : rgb(0x9AB060);
    // Starts at the wavy ground line and covers the lower ends of what was painted behind. Things
    // that stand on the ground must be drawn after this.
    fillBelow(c, line, far, near, 700, seed + 1);
    // Patches of light and shade on the ground, and the worn trail where the animals pass.
    tg::ValueNoise patches(seed + 9, 0);
    for (int y = int(ground); y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float n = patches.fractal(float(x) / 160.0f, float(y) / 60.0f, 3);
            c.setPixel(x, y, scale(c.pixel(x, y), 0.85f + n * 0.3f));
        }
    for (int y = int(ground) + 40; y < int(ground) + 260; ++y) {
        // The trail's strength rises from 0 at its upper edge to full in the middle and back, so
        // it has no hard border.
        const float t = float(y - int(ground) - 40) / 220.0f, band = std::sin(t * kPi);
        for (int x = 0; x < W; ++x) {
            const float n = patches.at(float(x) / 40.0f, float(y) / 12.0f);
            // Noise below about 0.14 leaves the grass whole, which breaks the trail into patches.
            // It is never stronger than 0.35.
            const float a = art::clamp01(band * (n * 1.4f - 0.2f)) * 0.35f;
            c.blendPixel(x, y, s == Setting::Forest ? rgb(0x7A6A44) : rgb(0xB8B078), a);
        }
    }
    if (s == Setting::Forest) {
        // Leaf litter and ferns on the forest floor.
        for (int i = 0; i < 1100; ++i) {
            const float x = r.range(0.0f, float(W)), y = r.range(ground, float(H));
            const float sz = 1.5f + (y - ground) / 200.0f;
            c.fillEllipse(x, y, sz * 1.6f, sz, mixRgb(rgb(0x5A4424), rgb(0xA8783A), r.unit() * 0.8f));
        }
        std::vector<float> ys;
        for (int i = 0; i < 34; ++i) ys.push_back(r.range(ground + 60.0f, float(H) + 40.0f));
        // Sorted so that nearer ferns cover farther ones. The lowest may have their feet up to 40
        // pixels below the picture, which fills the bottom edge.
        std::sort(ys.begin(), ys.end());
        for (size_t i = 0; i < ys.size(); ++i) {
            // A fern is 68 pixels tall at the far end of the forest floor and about 317 at the
            // near end.
            const float sz = 50.0f + (ys[i] - ground) * 0.3f;
            c.blit(fern(int(sz * 1.6f), int(sz), seed + uint32_t(i)), int(r.range(-100.0f, float(W))), int(ys[i] - sz));
        }
    } else if (s != Setting::Rock) {
        // Flowers in the meadow grass.
        const Rgba petals[4] = {rgb(0xF4F0E0), rgb(0xF0D040), rgb(0xB07AD0), rgb(0xE87A5A)};
        for (int i = 0; i < 1400; ++i) {
            const float x = r.range(0.0f, float(W)), y = r.range(ground + 20.0f, float(H));
            const float sz = 1.0f + (y - ground) / 260.0f;
            c.fillCircle(x, y, sz, petals[r.range(0, 3)]);
        }
    }
    if (s == Setting::Rock) {
        for (int i = 0; i < 160; ++i) {
            const float x = r.range(0.0f, float(W)), y = r.range(ground, float(H));
            const float sz = 4.0f + (y - ground) / 40.0f;
            c.fillEllipse(x, y, sz * 1.4f, sz, rgb(0x8A867C));
            // A lighter, smaller ellipse up and to the left gives each stone its lit side.
            c.fillEllipse(x - sz * 0.3f, y - sz * 0.3f, sz * 0.8f, sz * 0.5f, rgb(0xB0ACA0));
        }
    }
    if (s == Setting::Heap) {
        for (int i = 0; i < 12; ++i) {
            const float x = r.range(0.0f, float(W)), y = r.range(ground + 60.0f, float(H) - 100.0f);
            // The discs grow with nearness, from about 20 pixels in half width to 63. The darker
            // ellipse shows below the pale face as its rim.
            const float sz = 16.0f + (y - ground) / 14.0f;
            c.fillEllipse(x, y, sz, sz * 0.45f, rgb(0x6A4A2A));
            c.fillEllipse(x, y - sz * 0.12f, sz * 0.8f, sz * 0.3f, rgb(0xC8A070));
            c.strokeEllipse(x, y - sz * 0.12f, sz * 0.5f, sz * 0.18f, rgb(0x8A6A40), 1.5f);
        }
    }
    // The last layer, so that blades grow over the feet of stones, ferns and discs. The forest
    // gets fewer, as its floor is shaded.
    grassTufts(c, int(ground), H, s == Setting::Forest ? 2500 : 7000, scale(near, 0.8f), mixRgb(far, rgb(0xD0D890), 0.4f),
               seed + 2, 0);
    return c;
}

// ---- Things in front of the animals ----

Canvas trunk(int w, int h, uint32_t seed, Rgba bark) {
    Canvas c(w, h);
    tg::ValueNoise n(seed, 0);
    for (int y = 0; y < h; ++y) {
        // The last 60 rows widen by half a pixel a row on each side, a root flare of nearly 30
        // pixels.
        const float spread = y > h - 60 ? float(y - (h - 60)) * 0.5f : 0.0f;
        const float half = float(w) * 0.32f + spread;
        for (int x = 0; x < w; ++x) {
            const float d = std::fabs(float(x) - float(w) / 2) / half;
            if (d > 1) continue;
            // The same rounding as the forest's trunks, darker towards the right edge: 1.15 in the
            // middle, 0.45 at the left and 0.25 at the right.
            const float shade = 1.15f - d * d * 0.7f - (float(x) > float(w) / 2 ? 0.2f * d : 0.0f);
            // Grain cells ten times as high as wide, for bark that runs up the trunk.
            const float grain = n.fractal(float(x) / 4.0f, float(y) / 40.0f, 3);
            c.setPixel(x, y, scale(bark, shade * (0.75f + grain * 0.5f)));
        }
    }
    return c;
}

Canvas foliageBlob(int w, int h, uint32_t seed, Rgba dark, Rgba light) {
    Canvas c(w, h);
    tg::Random r(seed);
    // Leaf clusters inside a dome standing on the bottom edge.
    for (int i = 0; i < 160; ++i) {
        // Angles from pi to 2 pi have a negative sine, which is upwards here, so the leaves fill
        // the upper half of the dome. The square root spreads them evenly; without it they would
        // crowd at the middle.
        const float a = r.range(kPi, 2 * kPi), d = std::sqrt(r.unit());
        const float x = float(w) / 2 + std::cos(a) * d * float(w) * 0.4f;
        const float y = float(h) * 0.92f + std::sin(a) * d * float(h) * 0.7f;
        // The clusters grow with the picture's height, so a large bush is not made of specks: 10
        // to 24 pixels at a height of 160.
        const float rad = r.range(10.0f, 24.0f) * float(h) / 160.0f;
        c.fillEllipse(x, y, rad * 1.3f, rad, mixRgb(dark, light, (1.0f - y / float(h)) * 0.8f + r.unit() * 0.2f));
    }
    return art::settleEdges(c, dark);
}

// A fern: fronds fanning out from the ground, each with leaflets shrinking to its tip.
Canvas fern(int w, int h, uint32_t seed) {
    Canvas c(w, h);
    tg::Random r(seed);
    const float bx = float(w) / 2, by = float(h) - 2;
    for (int f = 0; f < 9; ++f) {
        // The angle is measured from straight up, about 1.3 radians to each side, with a little
        // chance so that the fan is not regular.
        const float a = (float(f) / 8.0f - 0.5f) * 2.6f + r.range(-0.1f, 0.1f);
        // The outer fronds are shorter, about two thirds of the height against 95 per cent in the
        // middle.
        const float len = float(h) * (0.95f - std::fabs(a) * 0.22f);
        const Rgba col = mixRgb(rgb(0x2A4A1A), rgb(0x7AA83A), r.unit());
        float px = bx, py = by;
        const int steps = 14;
        for (int k = 1; k <= steps; ++k) {
            const float t = float(k) / float(steps);
            // The lean grows from about 0.6 to 1.2 times the frond's angle, so the frond bends
            // over towards its tip.
            const float ang = a * (0.6f + t * 0.6f);
            const float nx = bx + std::sin(ang) * len * t * (float(w) / float(h)) * 0.5f;
            const float ny = by - std::cos(ang) * len * t;
            c.line(px, py, nx, ny, col, 2.0f);
            // At the tip the leaflets still have 2 pixels, so it does not end as a bare line.
            const float leaf = (1.0f - t) * float(h) * 0.12f + 2.0f;
            const float perp = ang + kPi / 2;
            c.line(nx, ny, nx + std::sin(perp) * leaf, ny - std::cos(perp) * leaf * 0.6f, col, 1.6f);
            c.line(nx, ny, nx - std::sin(perp) * leaf, ny + std::cos(perp) * leaf * 0.6f, col, 1.6f);
            px = nx;
            py = ny;
        }
    }
    return art::settleEdges(c, rgb(0x1A2A10));
}

Canvas rock(int w, int h, uint32_t seed) {
    Canvas c(w, h);
    tg::Random r(seed);
    // A dome sunk in the ground, with a few lumps on its back.
    c.fillEllipse(float(w) / 2, float(h), float(w) * 0.47f, float(h) * 0.92f, rgb(0x7E7A72));
    for (int k = 0; k < 5; ++k) {
        // The five lumps sit at angles from 1.15 pi to 1.85 pi, along the upper side of the dome.
        const float a = kPi * (1.15f + 0.7f * float(k) / 4.0f);
        c.fillEllipse(float(w) / 2 + std::cos(a) * float(w) * 0.34f, float(h) + std::sin(a) * float(h) * 0.7f,
                      float(w) * r.range(0.12f, 0.2f), float(h) * r.range(0.15f, 0.25f), rgb(0x7E7A72));
    }
    // The bottom row repeats the one above it, so the stone's foot is as full as the rest. Needs a
    // height of at least 2.
    for (int x = 0; x < w; ++x) c.setPixel(x, h - 1, c.pixel(x, h - 2));
    tg::ValueNoise n(seed, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = c.pixel(x, y);
            // The ellipses above served as a stencil: pixels at least half covered are repainted
            // as stone at full strength, the others keep what they have.
            if (p.a < 128) continue;
            // Brightest at the top left, 1.2, and falling to 0.5 at the bottom right.
            const float light = 1.2f - float(x) / float(w) * 0.5f - float(y) / float(h) * 0.2f;
            const float grain = n.fractal(float(x) / 12.0f, float(y) / 12.0f, 4);
            Rgba col = scale(rgb(0x8E8A80), light * (0.7f + grain * 0.6f));
            if (grain > 0.68f) col = mixRgb(col, rgb(0x5E7A3A), 0.6f); // moss
            c.setPixel(x, y, col);
        }
    return c;
}

Canvas logs(int w, int h) {
    Canvas c(w, h);
    const int rows = 4;
    for (int row = 0; row < rows; ++row) {
        const float rad = float(h) / float(rows * 2 + 1) * 1.15f;
        // The rows hold 6, 5, 4 and 3 logs from the bottom. One log less shifts a row by half a
        // log, so each lies in the gaps of the row below.
        const int n = rows - row + 2;
        for (int k = 0; k < n; ++k) {
            // The lowest row is about 12 radii wide, so the picture must be at least 1.6 times as
            // wide as it is high, or the outer logs are cut.
            const float cx = float(w) / 2 + (float(k) - float(n - 1) / 2) * rad * 2.05f;
            const float cy = float(h) - rad - float(row) * rad * 1.8f;
            c.fillEllipse(cx, cy, rad, rad, rgb(0x5A3E22));
            c.fillEllipse(cx, cy, rad * 0.85f, rad * 0.85f, rgb(0xC8A070));
            c.strokeEllipse(cx, cy, rad * 0.55f, rad * 0.55f, rgb(0x9A7444), 1.5f);
            c.strokeEllipse(cx, cy, rad * 0.25f, rad * 0.25f, rgb(0x9A7444), 1.2f);
        }
    }
    return art::settleEdges(c, rgb(0x3A2A18));
}

// ---- The camera's pictures ----

Canvas crosshair(int w, int h) {
    Canvas c(w, h);
    // The hairs reach 1.35 times this radius, 0.49 of the shorter side, so they just stay inside
    // the picture.
    const float cx = float(w) / 2, cy = float(h) / 2, rad = float(std::min(w, h)) * 0.36f;
    // Each stroke is drawn first wide and dark, then narrow and bright; the dark rim keeps the
    // mark visible on snow and forest alike.
    c.strokeEllipse(cx, cy, rad + 1, rad + 1, rgb(0x000000, 160), 4.0f);
    c.strokeEllipse(cx, cy, rad, rad, rgb(0xF0E8D0), 2.0f);
    for (int k = 0; k < 4; ++k) {
        const float dx = k == 0 ? 1.0f : k == 1 ? -1.0f : 0.0f, dy = k == 2 ? 1.0f : k == 3 ? -1.0f : 0.0f;
        c.line(cx + dx * rad * 0.35f, cy + dy * rad * 0.35f, cx + dx * rad * 1.35f, cy + dy * rad * 1.35f,
               rgb(0x000000, 160), 4.0f);
        c.line(cx + dx * rad * 0.35f, cy + dy * rad * 0.35f, cx + dx * rad * 1.35f, cy + dy * rad * 1.35f,
               rgb(0xE83A2A), 2.0f);
    }
    c.fillCircle(cx, cy, 2.0f, rgb(0xE83A2A));
    return art::settleEdges(c, rgb(0x201810));
}

Canvas viewfinder(int w, int h) {
    Canvas c(w, h);
    const Rgba line = rgb(0xF8F4E8);
    const float len = 46;
    for (int corner = 0; corner < 4; ++corner) {
        // The low bit of the corner's number chooses right or left, the high bit bottom or top.
        // The signs below turn both arms inwards.
        const float x = corner % 2 ? float(w) - 4 : 3, y = corner / 2 ? float(h) - 4 : 3;
        const float sx = corner % 2 ? -1.0f : 1.0f, sy = corner / 2 ? -1.0f : 1.0f;
        c.line(x, y, x + sx * len, y, line, 5.0f);
        c.line(x, y, x, y + sy * len, line, 5.0f);
    }
    c.line(1, 1, float(w) - 2, 1, line, 1.0f);
    c.line(1, float(h) - 2, float(w) - 2, float(h) - 2, line, 1.0f);
    c.line(1, 1, 1, float(h) - 2, line, 1.0f);
    c.line(float(w) - 2, 1, float(w) - 2, float(h) - 2, line, 1.0f);
    const float cx = float(w) / 2, cy = float(h) / 2;
    // The focus frame has a fixed size, so it does not shrink with a smaller picture.
    c.strokeRoundRect(int(cx - 60), int(cy - 40), 120, 80, 6, line, 2.0f);
    c.line(cx - 14, cy, cx + 14, cy, line, 2.0f);
    c.line(cx, cy - 14, cx, cy + 14, line, 2.0f);
    // The exposure scale along the bottom.
    for (int k = -6; k <= 6; ++k) c.line(cx + float(k) * 12, float(h) - 22, cx + float(k) * 12, float(h) - (k ? 16 : 12), line, 2.0f);
    c.fillCircle(float(w) - 26, 24, 7, rgb(0xE83A2A));
    return art::settleEdges(c, rgb(0x101010));
}

Canvas cameraIcon(int w, int h) {
    Canvas c(w, h);
    c.fillRoundRect(2, 10, w - 4, h - 12, 7, rgb(0x2A2A2E));
    c.fillRoundRect(4, 12, w - 8, 8, 4, rgb(0x4A4A52));
    c.fillRoundRect(w / 2 - 14, 3, 28, 10, 3, rgb(0x2A2A2E));
    c.fillRect(8, 6, 10, 5, rgb(0xC8C8C8));
    // The lens follows the middle of the picture, but its radius is fixed.
    const float cx = float(w) / 2, cy = float(h) / 2 + 5;
    c.fillCircle(cx, cy, 16, rgb(0x111114));
    c.fillCircle(cx, cy, 12, rgb(0x3A4A6A));
    c.radialGradient(int(cx - 12), int(cy - 12), 24, 24, cx - 4, cy - 4, 12, rgb(0x9AB0D8), rgb(0x1A2A4A));
    c.strokeEllipse(cx, cy, 16, 16, rgb(0x8A8A90), 2.0f);
    c.fillCircle(float(w) - 12, 16, 3, rgb(0xE83A2A));
    return art::settleEdges(c, rgb(0x101010));
}

// A digit of seven rounded segments.
Canvas digit(int w, int h, int d) {
    static const uint8_t kSegs[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    Canvas c(w, h);
    const float m = 4, t = 4.5f, x0 = m, x1 = float(w) - m, y0 = m, y1 = float(h) / 2, y2 = float(h) - m;
    // The order must agree with the bits of the table: top, upper right, lower right, bottom,
    // lower left, upper left, middle. The ends are drawn in by 2 pixels to leave gaps between the
    // segments.
    const PointF seg[7][2] = {{{x0 + 2, y0}, {x1 - 2, y0}}, {{x1, y0 + 2}, {x1, y1 - 2}}, {{x1, y1 + 2}, {x1, y2 - 2}},
                              {{x0 + 2, y2}, {x1 - 2, y2}}, {{x0, y1 + 2}, {x0, y2 - 2}}, {{x0, y0 + 2}, {x0, y1 - 2}},
                              {{x0 + 2, y1}, {x1 - 2, y1}}};
    for (int s = 0; s < 7; ++s) {
        // Bit s of the digit's entry lights segment s. d must not be negative, since the remainder
        // would be negative too.
        const bool on = (kSegs[d % 10] >> s) & 1;
        if (!on) continue;
        c.line(seg[s][0].x, seg[s][0].y, seg[s][1].x, seg[s][1].y, rgb(0x000000, 200), t + 2);
        c.line(seg[s][0].x, seg[s][0].y, seg[s][1].x, seg[s][1].y, rgb(0xFFC84A), t);
    }
    return art::settleEdges(c, rgb(0x201000));
}

// ---- The result ----

Canvas resultTable() {
    // Always this size: the layout is fixed and paintPicture() does not pass the declared size on.
    Canvas c(1024, 768, rgb(0x000000));
    c.gradientRect(0, 0, 1024, 768, rgb(0x4A3220), rgb(0x2A1A10));
    tg::ValueNoise wood(288, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const float g = wood.fractal(float(x) / 300.0f, float(y) / 6.0f, 4);
            // The farther the noise is from 0.5, the stronger the light or dark streak, so the
            // grain has no hard steps.
            c.blendPixel(x, y, g > 0.5f ? rgb(0x6A4A2E) : rgb(0x1E120A), std::fabs(g - 0.5f) * 0.7f);
        }
    // The album's leaf with its film perforations, and a slot under every photo.
    c.fillRoundRect(70, 14, 884, 738, 10, rgb(0x1A1A1C));
    c.strokeRoundRect(70, 14, 884, 738, 10, rgb(0x5A4A36), 2.0f);
    for (int x = 84; x < 944; x += 22) {
        c.fillRoundRect(x, 20, 12, 8, 2, rgb(0x4A3A2A));
        c.fillRoundRect(x, 738, 12, 8, 2, rgb(0x4A3A2A));
    }
    for (int i = 0; i < 24; ++i) {
        // Six photos in a row and four rows, 138 and 180 pixels apart. Photo 8 is the third of the
        // second row, at x 371 and y 215.
        const int x = 95 + (i % 6) * 138, y = 35 + (i / 6) * 180;
        c.bevelRect(x - 2, y - 2, 136, 99, 2, rgb(0x2E2A26), false);
        c.fillRect(x, y, 132, 95, rgb(0x000000));
        // Photo corners.
        for (int k = 0; k < 4; ++k) {
            const float cx = float(x + (k % 2) * 132), cy = float(y + (k / 2) * 95);
            const float sx = k % 2 ? -1.0f : 1.0f, sy = k / 2 ? -1.0f : 1.0f;
            c.fillPolygon({{cx - sx * 3, cy - sy * 3}, {cx + sx * 14, cy - sy * 3}, {cx - sx * 3, cy + sy * 14}}, rgb(0xC8B890));
        }
        c.fillRoundRect(x + 46, y + 104, 40, 14, 3, rgb(0x3A342C));
    }
    // The exit: a round door button with an arrow.
    c.fillCircle(969, 723, 24, rgb(0x1A1008));
    // Smaller and lighter discs, each moved a little up and left, end at (964, 717) and make the
    // button look domed.
    for (int k = 22; k > 0; k -= 2)
        c.fillCircle(969.0f - float(22 - k) * 0.25f, 723.0f - float(22 - k) * 0.3f, float(k),
                     mixRgb(rgb(0x6A4424), rgb(0xD8AA66), float(22 - k) / 22.0f));
    c.strokeEllipse(969, 723, 23, 23, rgb(0xE8C890), 2.0f);
    c.line(956, 723, 982, 723, rgb(0xFFF4DC), 4.0f);
    c.fillPolygon({{984, 723}, {972, 712}, {972, 734}}, rgb(0xFFF4DC));
    return c;
}

Canvas frameBar(int w, int h) {
    Canvas c(w, h, rgb(0x8A5A2A));
    c.bevelRect(0, 0, w, h, 4, rgb(0xB07A3A), true, 0.7f);
    for (int i = 0; i < std::max(w, h); i += 9) {
        // The grain crosses the bar's short side: upright strokes in a wide bar, level ones in a
        // tall bar.
        if (w > h) c.line(float(i), 4, float(i) + 6, float(h) - 4, rgb(0x6A4020, 80), 1.0f);
        else c.line(4, float(i), float(w) - 4, float(i) + 6, rgb(0x6A4020, 80), 1.0f);
    }
    return c;
}

Canvas diskIcon(int w, int h) {
    Canvas c(w, h);
    c.fillRoundRect(1, 1, w - 2, h - 2, 3, rgb(0x2A4A7A));
    c.fillRect(6, 1, w - 12, 9, rgb(0xD8D8D8));
    c.fillRect(w - 11, 2, 3, 6, rgb(0x2A4A7A));
    c.fillRoundRect(5, h / 2 + 1, w - 10, h / 2 - 4, 2, rgb(0xF4F0E4));
    c.line(8, float(h) / 2 + 6, float(w) - 8, float(h) / 2 + 6, rgb(0x8A8A8A), 1.0f);
    return art::settleEdges(c, rgb(0x101010));
}

// ---- Gauge ----

Canvas gauge(int w, int h, int hotX, int hotY, float level) {
    Canvas c(w, h);
    // The tube is 24 pixels wide with the hot spot in its middle and ends 6 pixels above it. The
    // pointer reaches 26 pixels right of the hot spot, so the picture must go at least that far.
    const int x = hotX - 12, top = 6, bottom = hotY - 6;
    c.fillRoundRect(x - 4, top - 4, 32, bottom - top + 8, 8, rgb(0x2A1E14, 200));
    c.fillRoundRect(x, top, 24, bottom - top, 6, rgb(0x4A3A2A));
    c.gradientRect(x + 8, top + 6, 8, bottom - top - 12, rgb(0x8AB0D8), rgb(0x3A6A3A), tg::Direction::Vertical);
    for (int k = 0; k <= 10; ++k) {
        const float y = float(top + 6) + float(bottom - top - 12) * float(k) / 10.0f;
        // The first, middle and last of the eleven marks are longer.
        c.line(float(x + 2), y, float(x + (k % 5 ? 7 : 9)), y, rgb(0xE8D8B0), 1.0f);
    }
    // Level 0 is the top of the scale and 1 the bottom. With hotY at 200 the scale runs from 12 to
    // 188, and a level of 0.5 puts the pointer at 100.
    const float my = float(top + 6) + float(bottom - top - 12) * level;
    c.fillPolygon({{float(x + 26), my}, {float(x + 38), my - 7}, {float(x + 38), my + 7}}, rgb(0xE83A2A));
    c.line(float(x + 6), my, float(x + 18), my, rgb(0xFFF0D0), 2.0f);
    return art::settleEdges(c, rgb(0x201810));
}

// The panorama and the close-ups are painted whole once and cut into their tiles.
const Canvas& whole(const std::string& key) {
    // Kept for the whole run, so that a picture of several tiles is painted once. The returned
    // reference stays good when more pictures are added, because a map does not move its entries.
    static std::map<std::string, Canvas> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Canvas c;
    // A key that is not listed ends in the Heap setting, so callers must check the name first, as
    // paintPicture() does.
    if (key == "fp") c = panorama();
    else if (key == "fz243") c = closeUp(Setting::Forest, 243);
    else if (key == "fz247") c = closeUp(Setting::Rock, 247);
    else if (key == "fz241") c = closeUp(Setting::Tree, 241);
    else c = closeUp(Setting::Heap, 251);
    return cache.emplace(key, std::move(c)).first->second;
}

} // namespace

bool paintPicture(const std::string& name, int width, int height, Canvas& out) {
    auto tile = [&](const std::string& prefix) {
        // "<prefix>.t<i>0": column i of the picture.
        const int i = name[prefix.size() + 2] - '0';
        // In "fp.t30" the character after ".t" is 3, so the tile starts at three times the width.
        // With one digit a picture has ten columns at most, and its tiles must share one width.
        out = whole(prefix).crop(i * width, 0, width, height);
        return true;
    };
    if (name.rfind("fp.t", 0) == 0) return tile("fp");
    for (const char* p : {"fz243", "fz247", "fz241", "fz251"})
        if (name.rfind(std::string(p) + ".t", 0) == 0) return tile(p);
    // Here and below the comma first stores the picture and then makes the return value true.
    if (name == "fo_cross.qib") return out = crosshair(width, height), true;
    if (name == "fo_frame.qib") return out = viewfinder(width, height), true;
    if (name == "fo_camera.qib") return out = cameraIcon(width, height), true;
    // The length is checked before the seventh character is read; that one character is the digit.
    if (name.rfind("fo_dig", 0) == 0 && name.size() > 6) return out = digit(width, height, name[6] - '0'), true;
    if (name == "fz_trunk1.qib") return out = trunk(width, height, 1, rgb(0x5A4A3A)), true;
    if (name == "fz_trunk2.qib") return out = trunk(width, height, 2, rgb(0x4A3E30)), true;
    if (name == "fz_oak.qib") {
        out = trunk(width, height, 3, rgb(0x5E4A36));
        return true;
    }
    if (name == "fz_fern.qib") return out = fern(width, height, 5), true;
    // The name gives the seed, so the two differ in shape: "fz_bush.qib" has 11 characters and
    // seed 439, "fz_brush.qib" has 12 and seed 470. Renaming one changes its leaves.
    if (name == "fz_bush.qib" || name == "fz_brush.qib")
        return out = foliageBlob(width, height, uint32_t(name.size() * 31 + name[3]), rgb(0x1E3A16), rgb(0x7AA040)), true;
    if (name == "fz_boulder.qib") return out = rock(width, height, 17), true;
    if (name == "fz_stone.qib") return out = rock(width, height, 23), true;
    if (name == "fz_logs.qib") return out = logs(width, height), true;
    if (name == "fr.t00") return out = resultTable(), true;
    if (name == "fr_top.qib" || name == "fr_bottom.qib" || name == "fr_left.qib" || name == "fr_right.qib")
        return out = frameBar(width, height), true;
    if (name == "fr_disk.qib") return out = diskIcon(width, height), true;
    // Not an error in itself: the caller goes on to ask the next painter.
    return false;
}

bool paintFrame(const std::string& name, int width, int height, int hotX, int hotY, Canvas& out) {
    // "gauge_level_<frame>_<frames>.qib"
    if (name.rfind("gauge_level_", 0) != 0) return false;
    // 12 is the length of "gauge_level_".
    const std::string rest = name.substr(12);
    const int frame = std::atoi(rest.c_str());
    const size_t u = rest.find('_');
    const int frames = u == std::string::npos ? 1 : std::max(1, std::atoi(rest.c_str() + u + 1));
    // The frames sweep the pointer from top to bottom. "gauge_level_3_11.qib" is frame 3 of 11, a
    // level of 3 / 10. With one frame, or no count in the name, the pointer stays in the middle,
    // which also avoids dividing by zero.
    out = gauge(width, height, hotX, hotY, frames > 1 ? float(frame) / float(frames - 1) : 0.5f);
    return true;
}

} // namespace foto_art
