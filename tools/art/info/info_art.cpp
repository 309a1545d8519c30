// The pictures of the information dialogs, the statistics and the book, drawn at build time:
// - the species buttons "ci_*.dib" and the account buttons "cc_*.dib" (21 by 21, three frames:
//   normal, checked, disabled),
// - the statistics tabs "stat1.dib" to "stat5.dib" (two frames of 35: chosen, not chosen),
// - the book's pictures and their thumbnails (name + two digits + ".qib", and + "i.qib"), one for
//   every picture that book.ini names; a picture without a drawing here fails the build.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "art_util.h"
#include "glyphs.h"
#include "tg/file_io.h"
#include "tg/source_lines.h"

using namespace art;

namespace {

const Rgba kInk = rgb(0x2A1A0C);
// Besides being a fill, this is handed to drawGlyph as the face colour on boards, on normal
// buttons and on chosen tabs, so the fill and that argument must change together.
const Rgba kParchment = rgb(0xF6E2BC);
const Rgba kBrass = rgb(0xB8893E);
const Rgba kBrassLight = rgb(0xE8C57A);
const Rgba kBrassDark = rgb(0x6E4A1A);

// Frames are stacked downwards and the frame's index is passed as its state. The painter has to
// add y to every vertical coordinate, because it draws on the whole strip and could spill into the
// next frame.
Canvas strip(int w, int h, int frames, const std::function<void(Canvas&, int y, int state)>& paint) {
    Canvas c(w, h * frames, rgb(0xFFE1BF));
    for (int f = 0; f < frames; ++f) paint(c, f * h, f);
    return c;
}

// A small square button: brass rim, a face in the series colour's tint, the glyph in ink.
Canvas seriesButton(Glyph g, Rgba tint) {
    return strip(21, 21, 3, [&](Canvas& c, int y, int state) {
        const bool down = state == 1;
        c.fillRoundRect(0, y, 21, 21, 3, rgb(0x1A1008));
        // Each rectangle is inset by one more pixel (21, 19, 17 wide), which leaves a one-pixel
        // dark rim and a one-pixel brass ring. The order from large to small is what makes them
        // visible.
        c.fillRoundRect(1, y + 1, 19, 19, 3, down ? kBrassDark : kBrassLight);
        // The series colour appears in the checked frame only; the disabled state is tested first
        // and gets plain grey.
        const Rgba face = state == 2 ? rgb(0xC8C0B4) : down ? mixRgb(tint, rgb(0xFFFFFF), 0.35f) : kParchment;
        c.fillRoundRect(2, y + 2, 17, 17, 2, face);
        // The gloss is left out when the button is down, which makes the face look sunken.
        if (!down) c.gradientRect(2, y + 2, 17, 8, rgb(0xFFFFFF, 80), rgb(0xFFFFFF, 0));
        const Rgba ink = state == 2 ? rgb(0x8A847C) : kInk;
        // The pressed glyph moves one pixel right and down. Its 15-pixel box then ends at 19,
        // exactly the edge of the face, so a larger box or shift would run onto the brass.
        drawGlyph(c, Box{3.0f + (down ? 1 : 0), y + 3.0f + (down ? 1 : 0), 15}, g, ink, face);
    });
}

// A picture tab: the glyph on a leather plate, lit when the tab is chosen.
Canvas statsTab(Glyph g) {
    // The frame order is the reverse of the buttons': state 0 is the chosen tab here.
    return strip(44, 35, 2, [&](Canvas& c, int y, int state) {
        const bool chosen = state == 0;
        c.fillRoundRect(2, y + 6, 40, 27, 5, rgb(0x1A1008));
        c.fillRoundRect(3, y + 7, 38, 25, 4, chosen ? kBrassLight : kBrass);
        const Rgba face = chosen ? kParchment : rgb(0xD9BE8E);
        c.fillRoundRect(5, y + 9, 34, 21, 3, face);
        c.gradientRect(5, y + 9, 34, 9, rgb(0xFFFFFF, chosen ? 90 : 30), rgb(0xFFFFFF, 0));
        drawGlyph(c, Box{13.0f, y + 10.0f, 19}, g, chosen ? kInk : rgb(0x6A5238), face);
    });
}

// An animal from the side, facing right, standing on the line y = ground; s is its length.
struct Animal {
    // The animals below are initialised by position, so a field added or moved here shifts the
    // values in all four. The dark colour serves for hooves, nose and antlers as well as for the
    // spots of the coat.
    Rgba coat, belly, dark;
    // Used as the vertical radius of the trunk, so 0.1 at a length of 300 reaches 30 pixels above
    // and below its centre.
    float bodyRy;   // body height / length
    float legs;     // leg length / length
    float rump;     // how much higher the hindquarters stand (musk deer)
    // Zero selects the round cat's head in paintAnimal. Antlers and tusks are drawn only in the
    // other branch, so they need a neck above zero.
    float neck;     // neck length / length (0 for the cat)
    bool rosettes;  // the leopard's coat
    bool whiteSpots;
    int antlers;    // 0 none, 1 short spikes, 2 branched
    bool tusks;
    bool whiteRump;
    // This also thickens the legs, from 0.03 to 0.055 of the length.
    bool longTail;
};

// Two strokes meet at a knee set forward by 0.15 of the width, the lower one thinner, and the hoof
// covers the end.
void leg(Canvas& c, float x, float top, float bottom, float w, Rgba coat, Rgba hoof) {
    c.line(x, top, x + w * 0.15f, (top + bottom) / 2, coat, w);
    c.line(x + w * 0.15f, (top + bottom) / 2, x, bottom, coat, w * 0.7f);
    c.fillEllipse(x + w * 0.1f, bottom, w * 0.45f, w * 0.3f, hoof);
}

// Parts are painted from back to front: far legs, tail, body, near legs, head, then the coat's
// spots. The seed affects nothing but the spots.
void paintAnimal(Canvas& c, float x0, float ground, float s, const Animal& a, uint32_t seed) {
    const float ry = a.bodyRy * s, rx = 0.32f * s;
    // The centre is set 0.8 of the radius above the leg tops, so the body overlaps them. For the
    // deer at s = 250 on ground 290 that gives 290 - 75 - 26 = 189; the belly ends at 221.5 and
    // the legs' nominal top is 215.
    const float cx = x0 + 0.45f * s, cy = ground - a.legs * s - ry * 0.8f;
    const float lw = (a.longTail ? 0.055f : 0.03f) * s;
    // Far legs first, a shade darker, then the body over them.
    const Rgba far = scale(a.coat, 0.75f);
    // The far feet end slightly above the ground line, which sets them behind the near ones.
    leg(c, cx - rx * 0.7f + 0.03f * s, cy, ground - 0.01f * s, lw, far, a.dark);
    leg(c, cx + rx * 0.65f + 0.03f * s, cy, ground - 0.01f * s, lw, far, a.dark);
    if (a.longTail) {
        std::vector<PointF> tail = smoothLine({{cx - rx * 0.9f, cy - ry * 0.3f}, {cx - rx * 1.35f, cy + ry * 0.4f},
                                               {cx - rx * 1.55f, cy + ry * 1.3f}, {cx - rx * 1.35f, cy + ry * 1.9f}}, 8);
        // Starts at 1 because each stroke joins a point to the one before it. The width shrinks by
        // up to 30 percent towards the tip.
        for (size_t i = 1; i < tail.size(); ++i)
            c.line(tail[i - 1].x, tail[i - 1].y, tail[i].x, tail[i].y, a.coat, lw * (1.0f - 0.3f * float(i) / float(tail.size())));
        c.fillCircle(tail.back().x, tail.back().y, lw * 0.45f, a.dark);
    } else {
        // The short tail goes down before the body, which hides its inner half.
        c.fillEllipse(cx - rx * 0.98f, cy - ry * 0.5f, 0.03f * s, 0.05f * s, a.dark);
    }
    // Body: the hindquarters and the chest, joined.
    c.fillEllipse(cx, cy, rx, ry, a.coat);
    c.fillEllipse(cx - rx * 0.55f, cy - a.rump * s, rx * 0.5f, ry * 1.05f, a.coat);
    c.fillEllipse(cx + rx * 0.55f, cy - ry * 0.05f, rx * 0.5f, ry * 1.0f, a.coat);
    // The lighter belly covers 0.15 to 0.95 of the radius below the centre, so it stays inside the
    // trunk. The near legs follow and cross it.
    c.fillEllipse(cx, cy + ry * 0.55f, rx * 0.8f, ry * 0.4f, a.belly);
    if (a.whiteRump) c.fillEllipse(cx - rx * 0.88f, cy - ry * 0.15f, rx * 0.12f, ry * 0.45f, rgb(0xF4EEE2));
    // Near legs.
    leg(c, cx - rx * 0.6f, cy, ground, lw, a.coat, a.dark);
    leg(c, cx + rx * 0.72f, cy, ground, lw, a.coat, a.dark);
    // Neck and head.
    float hx, hy;
    // Both branches must set hx and hy, since the leopard's head spots use them further down.
    if (a.neck > 0) {
        hx = cx + rx * 1.15f, hy = cy - ry - a.neck * s;
        c.fillPolygon({{cx + rx * 0.55f, cy - ry * 0.9f}, {hx - 0.02f * s, hy}, {hx + 0.03f * s, hy + 0.03f * s},
                       {cx + rx * 1.05f, cy + ry * 0.2f}},
                      a.coat);
        c.fillEllipse(hx + 0.03f * s, hy + 0.01f * s, 0.065f * s, 0.035f * s, a.coat);
        c.fillEllipse(hx + 0.085f * s, hy + 0.02f * s, 0.02f * s, 0.016f * s, a.dark);
        c.fillEllipse(hx - 0.02f * s, hy - 0.04f * s, 0.018f * s, 0.04f * s, a.coat); // ear
        c.fillCircle(hx + 0.035f * s, hy - 0.002f * s, 0.008f * s, a.dark);          // eye
        if (a.tusks) c.line(hx + 0.06f * s, hy + 0.03f * s, hx + 0.055f * s, hy + 0.07f * s, rgb(0xF8F4E8), 0.008f * s);
        if (a.antlers > 0) {
            const float bx = hx, by = hy - 0.03f * s;
            // Spikes are 0.07 of the length and full antlers 0.16. The branches below start at
            // fractions of this height, so they follow it.
            const float h = (a.antlers == 1 ? 0.07f : 0.16f) * s;
            c.line(bx, by, bx - 0.02f * s, by - h, a.dark, 0.012f * s);
            if (a.antlers == 2) {
                c.line(bx - 0.01f * s, by - h * 0.35f, bx + 0.05f * s, by - h * 0.6f, a.dark, 0.01f * s);
                c.line(bx - 0.015f * s, by - h * 0.7f, bx + 0.04f * s, by - h * 0.95f, a.dark, 0.009f * s);
                c.line(bx - 0.02f * s, by - h, bx - 0.07f * s, by - h * 1.1f, a.dark, 0.008f * s);
            }
        }
    } else {
        hx = cx + rx * 1.05f, hy = cy - ry * 0.75f;
        c.fillCircle(hx, hy, 0.075f * s, a.coat);
        c.fillEllipse(hx + 0.055f * s, hy + 0.025f * s, 0.04f * s, 0.03f * s, a.belly); // muzzle
        c.fillCircle(hx + 0.09f * s, hy + 0.012f * s, 0.01f * s, a.dark);                 // nose
        c.fillCircle(hx - 0.035f * s, hy - 0.065f * s, 0.022f * s, a.coat);               // ear
        c.fillCircle(hx - 0.035f * s, hy - 0.065f * s, 0.01f * s, a.dark);
        c.fillEllipse(hx + 0.03f * s, hy - 0.02f * s, 0.011f * s, 0.007f * s, rgb(0xE8D040)); // eye
    }
    // One generator feeds all the spots in turn. Adding or removing a draw shifts every spot that
    // comes after it.
    tg::Random random(seed);
    if (a.rosettes) {
        const Rgba inner = scale(a.coat, 0.82f);
        for (int i = 0; i < 120; ++i) {
            const float u = random.range(-0.95f, 0.95f), v = random.range(-0.8f, 0.45f);
            // Candidates near the corners of the range would fall outside the rounded body and are
            // dropped: u = 0.8, v = 0.4 gives 0.80. Fewer than 120 rosettes may therefore appear.
            if (u * u + v * v > 0.7f) continue;
            const float x = cx + u * rx * 1.1f, y = cy + v * ry;
            const float r = random.range(0.008f, 0.013f) * s;
            c.fillEllipse(x, y, r, r * 0.8f, inner);
            c.strokeEllipse(x, y, r, r * 0.8f, a.dark, r * 0.35f);
        }
        // Solid spots on the legs and the flanks' edge.
        for (int i = 0; i < 30; ++i)
            c.fillCircle(cx + random.range(-1.0f, 1.0f) * rx, cy + random.range(0.5f, 0.9f) * ry + random.range(0.0f, a.legs) * s * 0.6f,
                         0.005f * s, a.dark);
        // These stay over the upper and rear part of the head, away from the muzzle, which lies in
        // front of and below its centre.
        for (int i = 0; i < 10; ++i)
            c.fillCircle(hx + random.range(-0.05f, 0.03f) * s, hy + random.range(-0.05f, 0.0f) * s, 0.006f * s, a.dark);
    }
    if (a.whiteSpots)
        for (int i = 0; i < 40; ++i) {
            // The lower limit of 0.1 keeps the spots above the pale belly, which begins at 0.15.
            const float u = random.range(-0.8f, 0.8f), v = random.range(-0.7f, 0.1f);
            c.fillCircle(cx + u * rx, cy + v * ry, 0.007f * s, rgb(0xF6EEDC));
        }
}

// A scene for the book: sky, hills, a forest edge, snow or grass, and what stands in front.
Canvas bookScene(Rgba sky, Rgba ground, bool winter, uint32_t seed, const std::function<void(Canvas&)>& front) {
    // The painters called as front use this size as plain numbers, such as 480 and 320 in
    // snowfall, so they must change with it.
    const int w = 480, h = 320;
    Canvas c(w, h, sky);
    c.gradientRect(0, 0, w, 200, lighten(sky, 0.25f), sky);
    tg::ValueNoise noise(seed);
    for (int x = 0; x < w; ++x) {
        // Each column is filled from its ridge height to the bottom, and the colour shifts from
        // blue-grey to green over the first 60 rows.
        const float hill = 120 + 40 * noise.fractal(x * 0.008f, 0.5f, 4);
        for (int y = int(hill); y < h; ++y)
            c.setPixel(x, y, mixRgb(rgb(0x6F8098), rgb(0x4E5E48), (y - hill) / 60.0f));
    }
    for (int i = 0; i < 90; ++i) {
        // 53 has no common factor with 500, so the 90 trees get 90 different places between -10
        // and 489, and some are cut by the edges. With seed 11 the first two stand at 133 and 186.
        const float x = float((i * 53 + int(seed) * 13) % (w + 20)) - 10;
        const float base = 200 + 12 * noise.fractal(x * 0.02f, 2.0f, 2);
        const float th = 45 + 45 * noise.fractal(x * 0.1f, 3.0f, 2);
        const Rgba green = scale(rgb(0x28452E), 0.7f + 0.4f * noise.fractal(x * 0.3f, 1.0f, 1));
        // The tiers run from the widest at the bottom to the narrowest at the top, each
        // overlapping the one below.
        for (int k = 0; k < 4; ++k) {
            const float t = base - th * (0.25f + 0.25f * k), half = th * (0.28f - 0.055f * k);
            c.fillPolygon({{x, t - th * 0.3f}, {x - half, t + th * 0.12f}, {x + half, t + th * 0.12f}}, green);
            if (winter) c.fillPolygon({{x, t - th * 0.3f}, {x - half * 0.5f, t - th * 0.1f}, {x + half * 0.4f, t - th * 0.12f}}, rgb(0xEEF2F8, 200));
        }
        c.line(x, base, x, base - th * 0.2f, rgb(0x3A2A1A), 2.0f);
    }
    // Painted after the trees, so the meadow covers any trunk that reaches below row 205. In
    // winter the ground colour is not used at all.
    c.gradientRect(0, 205, w, h - 205, winter ? rgb(0xF2F4F8) : ground, winter ? rgb(0xC4CCDA) : scale(ground, 0.65f));
    // Derived from the seed so that the grass doesn't repeat the sequence used for coats, flames
    // and snowflakes, which start from the seed itself.
    tg::Random random(seed * 7 + 1);
    for (int i = 0; i < 500; ++i) {
        const float x = random.range(0.0f, float(w)), y = random.range(210.0f, float(h));
        if (winter) c.blendPixel(int(x), int(y), rgb(0xB8C2D2), 0.5f);
        else c.line(x, y, x + random.range(-1.5f, 1.5f), y - random.range(2.0f, 6.0f), scale(ground, random.range(0.7f, 1.3f)), 1.0f);
    }
    front(c);
    return c;
}

// Must be called before the animal is painted, or it would darken the feet.
void shadow(Canvas& c, float x, float y, float rx) { c.fillEllipse(x, y, rx, rx * 0.08f, rgb(0x000000, 50)); }

const Animal kLeopard{rgb(0xD8A24A), rgb(0xF2E2C0), rgb(0x2E1C0C), 0.1f, 0.16f, 0.0f, 0.0f, true, false, 0, false, false, true};
const Animal kMuskDeer{rgb(0x5E4A36), rgb(0x8A7458), rgb(0x1E1410), 0.13f, 0.2f, 0.04f, 0.08f, false, false, 0, true, false, false};
const Animal kRoeDeer{rgb(0xB06434), rgb(0xD8A070), rgb(0x2A1A10), 0.12f, 0.28f, 0.0f, 0.12f, false, false, 1, false, true, false};
const Animal kDeer{rgb(0x8E5A30), rgb(0xC8A070), rgb(0x24160C), 0.13f, 0.3f, 0.0f, 0.13f, false, true, 2, false, true, false};

// Paw prints across fresh snow.
void tracks(Canvas& c) {
    for (int i = 0; i < 9; ++i) {
        // Odd prints are set 14 pixels lower, which makes two rows, left and right feet.
        const float x = 40 + i * 48.0f, y = 300 - i * 9.0f + (i % 2) * 14.0f, k = 0.6f + i * 0.03f;
        c.fillEllipse(x, y, 9 * k, 7 * k, rgb(0x8890A4));
        // The two middle toes sit a little higher, giving the arc of a paw.
        for (int t = 0; t < 4; ++t) c.fillCircle(x - 9 * k + t * 6 * k, y - 10 * k - (t == 1 || t == 2 ? 2 * k : 0), 3 * k, rgb(0x8890A4));
    }
}


// A wooden notice board on two posts, the glyphs of the chapter painted on its face.
void signboard(Canvas& c, float cx, float ground, Glyph g1, const Glyph* g2) {
    const Rgba wood = rgb(0x7A4E26), woodDark = rgb(0x4A2E14), face = kParchment;
    // The board's lower edge hangs 150 - 96 = 54 pixels above the ground. A null g2 means one
    // glyph and the narrow board.
    const float w = g2 ? 190.0f : 120.0f, h = 96.0f, top = ground - 150;
    // The posts start 20 pixels below the board's top and are drawn first, so the board hides
    // their upper ends.
    for (float px : {cx - w * 0.36f, cx + w * 0.36f}) {
        c.line(px, ground, px, top + 20, woodDark, 9.0f);
        c.line(px - 1, ground, px - 1, top + 20, wood, 6.0f);
    }
    c.fillEllipse(cx, ground, w * 0.5f, 5.0f, rgb(0x000000, 45));
    c.fillRoundRect(int(cx - w / 2), int(top), int(w), int(h), 6, woodDark);
    c.fillRoundRect(int(cx - w / 2) + 3, int(top) + 3, int(w) - 6, int(h) - 6, 5, wood);
    c.fillRoundRect(int(cx - w / 2) + 9, int(top) + 9, int(w) - 18, int(h) - 18, 3, face);
    c.gradientRect(int(cx - w / 2) + 9, int(top) + 9, int(w) - 18, 24, rgb(0xFFFFFF, 90), rgb(0xFFFFFF, 0));
    const float size = 66;
    if (g2) {
        // On the 190-pixel board the glyphs take cx - 77 to cx - 11 and cx + 11 to cx + 77, which
        // leaves 22 pixels between them.
        drawGlyph(c, Box{cx - w / 2 + 18, top + 15, size}, g1, kInk, face);
        drawGlyph(c, Box{cx + w / 2 - 18 - size, top + 15, size}, *g2, kInk, face);
    } else {
        drawGlyph(c, Box{cx - size / 2, top + 15, size}, g1, kInk, face);
    }
}

// Log houses of a village along the forest edge, smoke rising from their chimneys.
void village(Canvas& c, float x0, float ground, int houses) {
    for (int i = 0; i < houses; ++i) {
        // Houses are 48 wide and 62 apart. The roofs overhang by 6 on each side, so only 2 pixels
        // remain between neighbours.
        const float x = x0 + i * 62.0f, y = ground - (i % 2) * 8.0f, w = 48, h = 30;
        c.fillEllipse(x + w / 2, y, w * 0.6f, 4, rgb(0x000000, 40));
        c.fillRect(int(x), int(y - h), int(w), int(h), rgb(0x8A5A34));
        for (int k = 1; k < 5; ++k) c.line(x, y - h + k * 6.0f, x + w, y - h + k * 6.0f, rgb(0x5E3A1E), 1.0f);
        c.fillPolygon({{x - 6, y - h}, {x + w / 2, y - h - 22}, {x + w + 6, y - h}}, rgb(0x6A3C2A));
        c.fillRect(int(x + w * 0.35f), int(y - h * 0.7f), 12, 11, rgb(0xF2D27A));
        c.fillRect(int(x + w * 0.7f), int(y - h - 18), 5, 10, rgb(0x4A3A30));
        // The puffs drift right, grow and fade from alpha 120 to 40. More than seven would take
        // the alpha below zero and wrap it in the uint8_t.
        for (int k = 0; k < 5; ++k)
            c.fillCircle(x + w * 0.72f + k * 4.0f, y - h - 24 - k * 9.0f, 4.0f + k * 1.5f, rgb(0xD8DCE2, uint8_t(120 - k * 20)));
    }
}

// Flames along the forest line and smoke over it.
void forestFire(Canvas& c, uint32_t seed) {
    tg::Random random(seed);
    for (int i = 0; i < 18; ++i) {
        const float x = random.range(0.0f, 480.0f), y = random.range(190.0f, 215.0f), h = random.range(30.0f, 70.0f);
        // Within one flame the smoke comes first, then the red body, then the yellow core.
        c.fillCircle(x, y - h - 20, h * 0.6f, rgb(0x5A5858, 90));
        c.fillPolygon({{x - h * 0.3f, y}, {x, y - h}, {x + h * 0.3f, y}}, rgb(0xE8501A, 230));
        c.fillPolygon({{x - h * 0.17f, y}, {x + 2, y - h * 0.6f}, {x + h * 0.17f, y}}, rgb(0xFFC640, 240));
    }
}

// A river winding across the meadow.
void river(Canvas& c) {
    // The line starts and ends 10 pixels outside the picture so that its ends don't show.
    std::vector<PointF> bank = smoothLine({{-10, 250}, {120, 232}, {260, 262}, {380, 240}, {490, 252}}, 40);
    for (size_t i = 1; i < bank.size(); ++i) {
        c.line(bank[i - 1].x, bank[i - 1].y, bank[i].x, bank[i].y, rgb(0x4C6E94), 16.0f);
        c.line(bank[i - 1].x, bank[i - 1].y - 2, bank[i].x, bank[i].y - 2, rgb(0x8EB0CC), 5.0f);
    }
}

void snowfall(Canvas& c, uint32_t seed) {
    tg::Random random(seed);
    for (int i = 0; i < 260; ++i) c.fillCircle(random.range(0.0f, 480.0f), random.range(0.0f, 320.0f), random.range(0.8f, 2.2f), rgb(0xFFFFFF, 210));
}

// What one book picture shows: the scene and what stands in front.
enum Front : unsigned {
    // Bits to be combined. kHerd needs one of the four animal bits to draw anything, and kSignLeft
    // has no effect without kSign.
    kLeo = 1, kMus = 2, kRoe = 4, kDer = 8, kSign = 16, kVillage = 32, kFire = 64, kRiver = 128, kSnow = 256,
    kTracks = 512, kHerd = 1024, kSignLeft = 2048,
};
struct BookArt {
    // The key that main looks up: it must equal a chapter's section name followed by two digits.
    const char* base;
    uint32_t sky, ground;
    bool winter;
    unsigned front;
    // The second glyph is used only when two is set; ART1 fills it with a copy of the first.
    Glyph g1, g2;
    bool two;
};

// Summer, autumn, winter and dusk skies and grounds, so neighbouring chapters look different.
constexpr uint32_t kSummerSky = 0xA8C0D8, kSummer = 0x7E8A4C, kAutumnSky = 0xD8C8A8, kAutumn = 0x9A8A48,
                   kWinterSky = 0xB8C8D8, kWinter = 0x8A8050, kDuskSky = 0xE0B890, kSpringSky = 0xC0D4E4, kSpring = 0x8C9A50;

// The layers go from back to front, so the order of these tests decides what covers what.
Canvas paintBookArt(const BookArt& a, uint32_t seed) {
    return bookScene(rgb(a.sky), rgb(a.ground), a.winter, seed, [&](Canvas& c) {
        if (a.front & kRiver) river(c);
        if (a.front & kFire) forestFire(c, seed);
        // The houses take the side opposite the board. With the board on the right, from 265 to
        // 455, three houses starting at 20 end at 192.
        if (a.front & kVillage) village(c, (a.front & kSign) && !(a.front & kSignLeft) ? 20 : 250, 228, 3);
        if (a.front & kTracks) tracks(c);
        const bool sign = a.front & kSign;
        const float signX = (a.front & kSignLeft) ? 110 : 360;
        // An animal starts at 20 beside a board on the right, at 200 beside one on the left, and
        // at 110 when alone, where it is also drawn larger.
        const float animalX = sign && !(a.front & kSignLeft) ? 20 : sign ? 200 : 110;
        const float size = sign ? 250 : 300;
        const struct {
            unsigned bit;
            const Animal* animal;
        } animals[] = {{kLeo, &kLeopard}, {kMus, &kMuskDeer}, {kRoe, &kRoeDeer}, {kDer, &kDeer}};
        for (const auto& an : animals) {
            if (!(a.front & an.bit)) continue;
            if (a.front & kHerd) {
                // With a board on the left the herd keeps to the right half, clear of it.
                const float x0 = sign ? 215.0f : 20.0f, step = sign ? 55.0f : 100.0f, size = sign ? 115.0f : 130.0f;
                // The four stand alternately on rows 262 and 284, and each gets its own seed so
                // that spotted coats differ.
                for (int k = 0; k < 4; ++k) {
                    const float x = x0 + k * step, g = 262 + (k % 2) * 22.0f;
                    shadow(c, x + size * 0.45f, g + 2, size * 0.38f);
                    paintAnimal(c, x, g, size, *an.animal, seed + uint32_t(k));
                }
            } else {
                shadow(c, animalX + size * 0.45f, 292, size * 0.4f);
                paintAnimal(c, animalX, 290, size, *an.animal, seed);
            }
            // One species per picture: if several animal bits are set, the first in the table
            // wins.
            break;
        }
        // The board stands on row 300, ten below a single animal's feet, and is drawn later, so it
        // covers whatever it overlaps.
        if (sign) signboard(c, signX, 300, a.g1, a.two ? &a.g2 : nullptr);
        // Snow comes last so that flakes also fall in front of the animals and the board.
        if (a.front & kSnow) snowfall(c, seed);
    });
}

// The macro adds the Glyph:: prefix, so rows give the bare name. Both macros must be defined
// before the include and are dropped right after it.
#define ART1(base, sky, ground, winter, front, g) {base, sky, ground, winter, front, Glyph::g, Glyph::g, false}
#define ART2(base, sky, ground, winter, front, g, h) {base, sky, ground, winter, front, Glyph::g, Glyph::h, true}
const BookArt kBookArt[] = {
#include "book_art.inc"
};
#undef ART1
#undef ART2

// The pictures book.ini asks for: chapter name + two digits for 1 to its "img" count.
bool bookPictures(const std::string& path, std::vector<std::string>& bases) {
    std::string text, error;
    if (!tg::readTextFile(path, text, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::string section;
    for (std::string_view raw : tg::splitLines(text)) {
        const std::string_view line = tg::trimBlanks(raw);
        // Longer than two characters, so an empty "[]" doesn't start a section.
        if (line.size() > 2 && line[0] == '[') {
            // For "[abc]" the bracket is found at 4, so three characters are taken from position
            // 1.
            section = std::string(line.substr(1, line.find(']') - 1));
        } else if (section != "enum" && line.substr(0, 4) == "img=") {
            // Text that isn't a number gives 0 and so adds no pictures.
            const int n = std::atoi(std::string(line.substr(4)).c_str());
            // The limit of 99 keeps the number at two digits: section "abc" with a count of 2
            // yields "abc01" and "abc02".
            for (int i = 1; i <= n && i <= 99; ++i) {
                char number[8];
                std::snprintf(number, sizeof number, "%02d", i);
                bases.push_back(section + number);
            }
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: info_art <output folder> <book.ini>\n");
        return 2;
    }
    const std::string out = argv[1];
    bool ok = true;
    const struct {
        const char* name;
        Glyph glyph;
        uint32_t tint;
    } buttons[] = {
        {"ci_leo.dib", Glyph::Leopard, 0xEBB113}, {"ci_mus.dib", Glyph::MuskDeer, 0x25AFFF},
        {"ci_roe.dib", Glyph::RoeDeer, 0xDD00FF}, {"ci_der.dib", Glyph::Deer, 0xAFFF25},
        {"cc_com.dib", Glyph::Coin, 0xFFFFFF},    {"cc_poa.dib", Glyph::Crosshair, 0xFF0000},
        {"cc_edu.dib", Glyph::Cap, 0x00FF00},     {"cc_evi.dib", Glyph::Handcuffs, 0x0000FF},
        {"cc_fir.dib", Glyph::Flame, 0xFFFF00},   {"cc_fod.dib", Glyph::Hay, 0xFF00FF},
    };
    for (const auto& b : buttons) ok = writePicture(out, b.name, seriesButton(b.glyph, rgb(b.tint)), false) && ok;
    // The position decides the file name: the first tab becomes "stat1.dib".
    const Glyph tabs[5] = {Glyph::Paw, Glyph::Chart, Glyph::Clipboard, Glyph::Reserve, Glyph::Heart};
    for (int i = 0; i < 5; ++i)
        ok = writePicture(out, "stat" + std::to_string(i + 1) + ".dib", statsTab(tabs[i]), false) && ok;

    // The book's pictures: the animals as they stand, every other chapter a scene of the reserve
    // with its subject in front.
    std::map<std::string, const BookArt*> arts;
    // The map holds pointers into the constant table. If a base occurs twice, the later row
    // replaces the earlier one.
    for (const BookArt& a : kBookArt) arts[a.base] = &a;
    std::vector<std::string> bases;
    // Without the list there is nothing more to draw, so the run ends here, after the buttons and
    // tabs have been written.
    if (!bookPictures(argv[2], bases)) return 1;
    // The seed moves on with each picture drawn, in the order of book.ini. Inserting or removing
    // one there changes the scenery of all that follow.
    uint32_t seed = 11;
    for (const std::string& base : bases) {
        const auto it = arts.find(base);
        if (it == arts.end()) {
            // A missing drawing doesn't stop the loop: all gaps are reported in one run, and the
            // exit status still becomes 1.
            std::fprintf(stderr, "info_art: no drawing for the book's picture %s\n", base.c_str());
            ok = false;
            continue;
        }
        const Canvas full = paintBookArt(*it->second, seed++);
        ok = writePicture(out, base + ".qib", full, false) && ok;
        // 480 by 320 divides by five exactly to 96 by 64, so the thumbnail keeps the proportions.
        ok = writePicture(out, base + "i.qib", downsample(full, 96, 64), false) && ok;
    }
    return ok ? 0 : 1;
}
