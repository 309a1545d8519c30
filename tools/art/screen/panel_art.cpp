#include "panel_art.h"

#include <functional>

#include "glyphs.h"

namespace art {
namespace {

// ---- Materials

constexpr Rgba kWoodDark = rgb(0x3A2311), kWoodLight = rgb(0x6E4626);
constexpr Rgba kBrass = rgb(0xB48C3C), kBrassLight = rgb(0xF0D488), kBrassDark = rgb(0x5E4318);
constexpr Rgba kLeather = rgb(0x3B2A1C), kParchment = rgb(0xF2DEB0), kInk = rgb(0x52300A);

const tg::ValueNoise& grainNoise() {
    static const tg::ValueNoise n(0x3D0D0001u);
    return n;
}
const tg::ValueNoise& ringNoise() {
    static const tg::ValueNoise n(0x3D0D0002u);
    return n;
}

// Vertical planks of dark walnut.
Rgba woodAt(int x, int y) {
    const int plank = (x + 1000) / 54;
    const float inPlank = float((x + 1000) % 54);
    const float n = ringNoise().fractal((x + plank * 37) / 3.5f, y / 80.0f + plank * 3.1f, 4);
    const float fine = grainNoise().at(x / 1.3f, y / 14.0f);
    Rgba c = mixRgb(kWoodDark, kWoodLight, 0.75f * n + 0.25f * fine);
    if (inPlank < 1.0f) c = scale(c, 0.55f);
    else if (inPlank < 2.0f) c = scale(c, 1.12f);
    return c;
}

void woodRect(Canvas& c, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (c.contains(x, y)) c.setPixel(x, y, woodAt(x, y));
}

// A band of brass along the inside of the rectangle, lit from the top left.
void brassFrame(Canvas& c, int x0, int y0, int w, int h, int t) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const int dl = x - x0, dt = y - y0, dr = x0 + w - 1 - x, db = y0 + h - 1 - y;
            const int d = std::min({dl, dt, dr, db});
            if (d >= t || !c.contains(x, y)) continue;
            const float across = t > 1 ? float(d) / float(t - 1) : 0.5f; // 0 outer edge .. 1 inner edge
            const bool litSide = (d == dl || d == dt) && !(d == dr || d == db);
            float f = litSide ? 1.15f : 0.72f;
            f *= 0.8f + 0.45f * std::sin(across * 3.14159f);
            c.setPixel(x, y, d == 0 ? kBrassDark : scale(kBrass, f));
        }
}

// Darkens the rectangle as a well cut into the surface: shadow along the top and left.
void sunken(Canvas& c, int x0, int y0, int w, int h, float depth) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (!c.contains(x, y)) continue;
            const int dl = x - x0, dt = y - y0, dr = x0 + w - 1 - x, db = y0 + h - 1 - y;
            float f = 1.0f - depth;
            if (std::min(dl, dt) < 3) f *= 0.7f + 0.1f * std::min(dl, dt);
            else if (std::min(dr, db) < 2) f *= 1.25f;
            c.setPixel(x, y, scale(c.pixel(x, y), f));
        }
}

void rivet(Canvas& c, float x, float y) {
    c.fillCircle(x + 0.6f, y + 0.8f, 2.6f, rgb(0x1A1008, 160));
    c.fillCircle(x, y, 2.3f, kBrassDark);
    c.fillCircle(x - 0.4f, y - 0.4f, 1.7f, kBrass);
    c.fillCircle(x - 0.8f, y - 0.8f, 0.8f, kBrassLight);
}

void clearRect(Canvas& c, int x, int y, int w, int h) { c.replaceRect(x, y, w, h, tg::kTransparent); }

// A medallion: a brass ring round a leather disc with a glyph.
void medallion(Canvas& c, float cx, float cy, float r, Glyph g) {
    c.fillCircle(cx + 1.5f, cy + 2.0f, r + 1.0f, rgb(0x120A04, 150));
    c.fillCircle(cx, cy, r, kBrassDark);
    c.fillCircle(cx - 0.6f, cy - 0.6f, r - 1.2f, kBrass);
    c.fillCircle(cx, cy, r - 3.5f, kBrassDark);
    c.fillCircle(cx, cy, r - 4.5f, kLeather);
    c.radialGradient(int(cx - r), int(cy - r), int(2 * r), int(2 * r), cx - r * 0.3f, cy - r * 0.4f, r, rgb(0xFFFFFF, 30), rgb(0xFFFFFF, 0));
    const float s = (r - 5) * 1.3f;
    drawGlyph(c, Box{cx - s / 2, cy - s / 2, s}, g, kParchment, kLeather);
}

void textAt(Canvas& c, const tg::FontFace* f, int x, int y, const std::string& s, Rgba colour) {
    if (f) f->drawText(c, x, y, s, colour);
}
void textCentred(Canvas& c, const tg::FontFace* f, int cx, int y, const std::string& s, Rgba colour) {
    if (f) f->drawTextCentred(c, cx, y, s, colour);
}
// Letters cut into the wood: a dark line under a light one.
void engrave(Canvas& c, const tg::FontFace* f, int cx, int y, const std::string& s) {
    textCentred(c, f, cx, y + 1, s, rgb(0x120A04, 220));
    textCentred(c, f, cx, y, s, rgb(0xD8B878, 235));
}

// ---- The statistics button's disc, shared by the left panel and the year chart's frame

constexpr float kStatsCx = 235.0f, kStatsCy = 542.0f, kStatsR = 23.5f;

// The brass ring round the disc, in screen coordinates (x, y as pixels).
bool statsRingAt(int x, int y, Rgba& out) {
    const float dx = x + 0.5f - kStatsCx, dy = y + 0.5f - kStatsCy;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d <= kStatsR || d > kStatsR + 3.5f) return false;
    const float lit = std::clamp((-dx - dy) / (d * 1.41f), -1.0f, 1.0f);
    out = d > kStatsR + 2.8f ? kBrassDark : scale(kBrass, 0.9f + 0.35f * lit);
    return true;
}

// ---- Left panel (picture 3, at 0,0)

Canvas leftPanel(const Fonts& fonts) {
    Canvas c(379, 768);
    woodRect(c, 0, 0, 217, 768);
    woodRect(c, 217, 0, 162, 3);
    woodRect(c, 217, 724, 162, 44);
    // The panel's outer edge and the trim along the map.
    brassFrame(c, 0, 0, 217, 768, 3);
    brassFrame(c, 215, 0, 8, 727, 4);
    brassFrame(c, 215, 722, 164, 6, 3);
    brassFrame(c, 217, 0, 162, 4, 2);

    // The minimap's well and bezel; the bezel's inner ring lies over the minimap's edge.
    // The buttons start right under the minimap, so its frame ends on the row above them.
    sunken(c, 9, 7, 201, 193, 0.35f);
    brassFrame(c, 13, 11, 194, 189, 5);
    brassFrame(c, 18, 16, 184, 183, 3);
    clearRect(c, 21, 19, 178, 177);
    for (auto [x, y] : {std::pair{16, 14}, {203, 14}}) rivet(c, float(x), float(y));

    // The well behind the six buttons.
    sunken(c, 5, 199, 209, 182, 0.3f);
    brassFrame(c, 5, 199, 209, 182, 2);

    // The fund's emblem between the buttons and the year chart.
    sunken(c, 14, 392, 189, 126, 0.18f);
    brassFrame(c, 14, 392, 189, 126, 3);
    medallion(c, 108, 446, 34, Glyph::Leopard);
    engrave(c, fonts.bold11.get(), 108, 486, "Hasan Leopard Fund");
    rivet(c, 22, 400);
    rivet(c, 195, 400);
    rivet(c, 22, 510);
    rivet(c, 195, 510);

    // The year chart's bed: a frame round its rectangle, open inside.
    sunken(c, 20, 526, 235, 173, 0.4f);
    brassFrame(c, 22, 528, 231, 169, 4);
    clearRect(c, 28, 534, 219, 157);
    for (int y = 520; y < 575; ++y)
        for (int x = 205; x < 265; ++x) {
            Rgba ring;
            if (statsDiscAt(x, y)) c.setPixel(x, y, tg::kTransparent);
            else if (statsRingAt(x, y, ring) && !(x >= 28 && x < 247 && y >= 534 && y < 691)) c.setPixel(x, y, ring);
        }
    for (int x = 10; x < 210; x += 40) rivet(c, float(x + 10), 735);
    engrave(c, fonts.bold9.get(), 108, 748, "nature conservation game");

    // Below the map: the speed ruler's slot and the map-back button's seat.
    brassFrame(c, 288, 679, 29, 76, 4);
    clearRect(c, 293, 684, 19, 66);
    sunken(c, 318, 727, 46, 41, 0.35f);
    engrave(c, fonts.bold9.get(), 258, 735, "speed");
    rivet(c, 227, 745);
    rivet(c, 372, 745);

    // The map itself shows through everything right of the trim.
    for (int y = 4; y < 722; ++y)
        for (int x = 223; x < 379; ++x) {
            const bool ruler = x >= 288 && x < 317 && y >= 679;
            const bool chartFrame = x < 253 && y >= 528 && y < 697;
            Rgba ring;
            if (ruler || chartFrame || statsRingAt(x, y, ring)) continue;
            c.setPixel(x, y, tg::kTransparent);
        }
    return c;
}

// ---- Right panel (picture 4, at 889,0)

constexpr int kToolbarTops[11] = {4, 47, 90, 133, 176, 219, 262, 322, 382, 425, 468};

Canvas rightPanel(const Fonts& fonts) {
    Canvas c(135, 768);
    woodRect(c, 1, 0, 134, 768);
    brassFrame(c, 76, 0, 59, 768, 3);
    brassFrame(c, 72, 0, 9, 727, 4);
    brassFrame(c, 1, 722, 80, 6, 3);
    brassFrame(c, 1, 0, 80, 4, 2);
    // Wells behind the three groups of buttons.
    auto well = [&](int first, int last) {
        const int y0 = kToolbarTops[first] - 3, y1 = kToolbarTops[last] + 46;
        sunken(c, 84, y0, 50, y1 - y0, 0.35f);
        brassFrame(c, 84, y0, 50, y1 - y0, 2);
    };
    well(0, 6);
    well(7, 7);
    well(8, 10);
    medallion(c, 108, 585, 22, Glyph::Paw);
    engrave(c, fonts.bold11.get(), 108, 616, "TAIGA");
    engrave(c, fonts.bold11.get(), 108, 632, "RUN");
    for (int y = 660; y < 720; y += 14) rivet(c, 108, float(y));
    for (int y = 0; y < 768; ++y) c.setPixel(0, y, tg::kTransparent);
    for (int y = 4; y < 722; ++y)
        for (int x = 1; x < 72; ++x) c.setPixel(x, y, tg::kTransparent);
    return c;
}

// ---- Year chart: the frame (picture 7 at 28,534) and the season strips (5 and 6 at x0,642)

Canvas yearFrame(const Fonts& fonts) {
    Canvas c(219, 157);
    for (int y = 0; y < 157; ++y)
        for (int x = 0; x < 219; ++x) c.setPixel(x, y, woodAt(x + 28, y + 534));
    // The chart's window, the progress bar's slot and the strip's window.
    brassFrame(c, 0, 0, 185, 97, 2);
    clearRect(c, 2, 1, 181, 94);
    sunken(c, 0, 97, 185, 9, 0.2f);
    brassFrame(c, 0, 97, 181, 9, 2);
    clearRect(c, 2, 99, 177, 4);
    clearRect(c, 0, 108, 219, 49);
    // Thin lines round the strip, so it reads as a window.
    for (int x = 0; x < 219; ++x) {
        c.setPixel(x, 108, rgb(0x1A1008));
        c.setPixel(x, 156, rgb(0x1A1008));
    }
    for (int y = 108; y < 157; ++y) {
        c.setPixel(0, y, rgb(0x1A1008));
        c.setPixel(218, y, rgb(0x1A1008));
    }
    // The block right of the chart: a plate with the goal mark and the leopard's paw.
    brassFrame(c, 185, 34, 34, 72, 2);
    c.fillRect(187, 36, 30, 68, rgb(0x2A1A0C));
    // The chart's span: the game's thirty years.
    drawGlyph(c, Box{191, 42, 22}, Glyph::Paw, rgb(0xC8A050), rgb(0x2A1A0C));
    textCentred(c, fonts.bold9.get(), 202, 70, "30", rgb(0xE8C870));
    textCentred(c, fonts.regular9.get(), 202, 83, "years", rgb(0xE8C870));
    for (int y = 0; y < 40; ++y)
        for (int x = 180; x < 219; ++x) {
            Rgba ring;
            if (statsDiscAt(x + 28, y + 534)) c.setPixel(x, y, tg::kTransparent);
            else if (statsRingAt(x + 28, y + 534, ring)) c.setPixel(x, y, ring);
        }
    return c;
}

// The season of a strip column (0..419 over the year): colours of the sky and the ground.
struct Season {
    Rgba sky, ground, foliage;
    float snow;
};

Season seasonAt(float day) {
    struct Key {
        float day;
        Season s;
    };
    static const Key keys[] = {
        {0, {rgb(0xB9CCE0), rgb(0xEEF3F8), rgb(0x7A6E62), 1.0f}},   {60, {rgb(0xC2D2E2), rgb(0xE4E8EA), rgb(0x7A6E62), 0.8f}},
        {95, {rgb(0xA9C8E4), rgb(0x9C9468), rgb(0x8A8A5A), 0.0f}},  {130, {rgb(0x9CCAF0), rgb(0x8CBF58), rgb(0x8CC850), 0.0f}},
        {190, {rgb(0x8CC4F4), rgb(0x5E9E3C), rgb(0x4E9A34), 0.0f}}, {245, {rgb(0x9CC8EC), rgb(0x80A040), rgb(0x88A838), 0.0f}},
        {280, {rgb(0xAEC4D8), rgb(0xA88A42), rgb(0xD8842A), 0.0f}}, {315, {rgb(0xB4C0CC), rgb(0x8E7450), rgb(0x9A6A3C), 0.2f}},
        {340, {rgb(0xB9CCE0), rgb(0xE8EEF4), rgb(0x7A6E62), 1.0f}}, {366, {rgb(0xB9CCE0), rgb(0xEEF3F8), rgb(0x7A6E62), 1.0f}},
    };
    for (size_t i = 0; i + 1 < std::size(keys); ++i)
        if (day <= keys[i + 1].day) {
            const float t = (day - keys[i].day) / (keys[i + 1].day - keys[i].day);
            const Season &a = keys[i].s, &b = keys[i + 1].s;
            return Season{mixRgb(a.sky, b.sky, t), mixRgb(a.ground, b.ground, t), mixRgb(a.foliage, b.foliage, t),
                          a.snow + (b.snow - a.snow) * t};
        }
    return keys[0].s;
}

// The strip is 420 pixels for a year and starts in spring: the year chart puts today at strip
// column 327 + (day + 1) x 420 / 365, so the first of January lies at column 327.
float dayAtColumn(float x) { return std::fmod((x - 327.5f) * 365.0f / 420.0f + 730.0f, 365.0f); }
int columnOfDay(int day) { return (327 + (day + 1) * 420 / 365) % 420; }

// The eight labelled bands that the chart keeps whole: the seasons of the reserve's year.
constexpr int kBands[8] = {7, 64, 115, 170, 223, 281, 328, 386};
constexpr Glyph kBandGlyphs[8] = {Glyph::Sprig, Glyph::Heart, Glyph::Sun,  Glyph::Soy,       // thaw, fawns, summer, harvest
                                  Glyph::Flame, Glyph::Hay,   Glyph::Star, Glyph::Snowflake}; // fires, fodder, new year, deep snow

Canvas seasonStrip(bool past, const Fonts& fonts) {
    Canvas c(420, 49);
    const tg::ValueNoise hills(0x5EA50001u, 14);
    for (int x = 0; x < 420; ++x) {
        const Season s = seasonAt(dayAtColumn(float(x)));
        const float ridge = 24 + 6 * hills.fractal(x / 30.0f, 0.5f, 3);
        for (int y = 0; y < 49; ++y) {
            Rgba p;
            if (y < ridge) p = mixRgb(lighten(s.sky, 0.25f), s.sky, y / ridge);
            else p = scale(s.ground, 1.0f - 0.25f * (y - ridge) / (49 - ridge));
            c.setPixel(x, y, p);
        }
    }
    // A forest edge along the ridge: conifers dark all year, broadleaves in the season's colour,
    // bare in winter, snow on the branches while it lies. Trees that cross the strip's ends are
    // drawn at both, so the strip tiles.
    for (int t = 0; t < 60; ++t) {
        const uint32_t h = tg::hash32(uint32_t(t) * 2654435761u + 99u);
        const float x = t * 7.0f + float(h % 5);
        const Season s = seasonAt(dayAtColumn(x));
        const float ridge = 25 + 6 * hills.fractal(x / 30.0f, 0.5f, 3);
        const float th = 9.0f + float((h >> 4) % 8);
        const bool conifer = (h >> 8) % 3 == 0;
        for (float shift : {-420.0f, 0.0f, 420.0f}) {
            const float cx = x + shift;
            if (cx < -8 || cx > 428) continue;
            if (conifer) {
                c.fillPolygon({{cx - 3.5f, ridge + 1}, {cx + 3.5f, ridge + 1}, {cx, ridge - th}}, rgb(0x2A4630));
                if (s.snow > 0.4f) c.fillPolygon({{cx - 2.0f, ridge - th * 0.45f}, {cx + 0.5f, ridge - th * 0.45f}, {cx, ridge - th}}, rgb(0xF4F8FC));
            } else {
                c.line(cx, ridge + 1, cx, ridge - th * 0.5f, rgb(0x4A3A2A), 1.2f);
                const bool bare = s.snow > 0.5f || dayAtColumn(x) > 300.0f || dayAtColumn(x) < 100.0f;
                if (bare) c.strokeEllipse(cx, ridge - th * 0.62f, 3.2f, th * 0.38f, rgb(0x6A5A4A, 200), 1.0f);
                else c.fillEllipse(cx, ridge - th * 0.62f, 3.6f, th * 0.42f, s.foliage);
            }
        }
    }
    // Month ticks along the foot of the strip.
    int day = 0;
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static const char* const initials[12] = {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
    for (int m = 0; m < 12; ++m) {
        const int x = columnOfDay(day);
        for (int y = 43; y < 49; ++y) c.setPixel(x, y, rgb(0x2A2018));
        const int mid = (x + (lengths[m] * 420 / 365) / 2) % 420;
        for (int shift : {-420, 0, 420}) textAt(c, fonts.condensed9.get(), mid - 2 + shift, 36, initials[m], rgb(0x2A2018, 200));
        day += lengths[m];
    }
    // The eight labelled bands: a tab with the sign of that time of the year.
    for (int i = 0; i < 8; ++i) {
        const int x = kBands[i];
        c.fillRoundRect(x + 1, 2, 26, 30, 4, rgb(0x3A2818, 230));
        c.strokeRoundRect(x + 1, 2, 26, 30, 4, kBrass, 1.0f);
        drawGlyph(c, Box{float(x + 5), 7.0f, 18.0f}, kBandGlyphs[i], kParchment, rgb(0x3A2818));
    }
    if (past)
        for (int y = 0; y < 49; ++y)
            for (int x = 0; x < 420; ++x) c.setPixel(x, y, scale(greyed(c.pixel(x, y), 0.55f), 0.72f));
    return c;
}

// ---- Buttons

// Three frames of a button: normal, pressed (or checked), disabled. face(c, y, state) paints one
// frame whose top is at y.
Canvas buttonStrip(int w, int h, int frames, const std::function<void(Canvas&, int, int)>& face) {
    Canvas c(w, h * frames);
    for (int f = 0; f < frames; ++f) face(c, f * h, f);
    return c;
}

// A square toolbar button: a brass bezel, a leather face and a parchment glyph; checked, the face
// glows amber and the glyph turns dark.
Canvas toolbarButton(Glyph g) {
    return buttonStrip(42, 42, 3, [g](Canvas& c, int y, int state) {
        c.fillRoundRect(0, y, 42, 42, 6, kBrassDark);
        c.fillRoundRect(1, y + 1, 40, 40, 5, state == 1 ? kBrassDark : kBrass);
        c.fillRoundRect(2, y + 2, 38, 38, 5, state == 1 ? kBrass : kBrassLight);
        c.fillRoundRect(3, y + 3, 36, 36, 4, kBrassDark);
        const Rgba face = state == 1 ? rgb(0xE8A848) : state == 2 ? rgb(0x5A5048) : kLeather;
        c.fillRoundRect(4, y + 4, 34, 34, 4, face);
        if (state == 1) c.radialGradient(4, y + 4, 34, 34, 21, y + 21.0f, 22, rgb(0xFFE8A0, 180), rgb(0xFFE8A0, 0));
        else c.gradientRect(4, y + 4, 34, 14, rgb(0xFFFFFF, 40), rgb(0xFFFFFF, 0));
        const Rgba ink = state == 1 ? rgb(0x3A200A) : state == 2 ? rgb(0x9A9288) : kParchment;
        const float off = state == 1 ? 1.0f : 0.0f;
        drawGlyph(c, Box{9 + off, y + 9 + off, 24}, g, ink, face);
    });
}

// A left-panel button: a brass frame round a parchment face, the glyph at the right (value
// buttons) or in the middle (square ones). The value buttons' numbers are written by the game
// into the plate at the left.
Canvas panelButton(int w, int h, Glyph g, bool valueButton) {
    return buttonStrip(w, h, 3, [=](Canvas& c, int y, int state) {
        const bool down = state == 1;
        c.fillRoundRect(0, y, w, h, 7, rgb(0x1A1008));
        c.fillRoundRect(1, y + 1, w - 2, h - 2, 6, down ? kBrassDark : kBrass);
        c.fillRoundRect(down ? 3 : 2, down ? y + 3 : y + 2, w - 5, h - 5, 5, down ? kBrass : kBrassLight);
        c.fillRoundRect(4, y + 4, w - 8, h - 8, 4, kBrassDark);
        const Rgba face = state == 2 ? rgb(0xC8C0B4) : down ? rgb(0xE4CC98) : kParchment;
        c.fillRoundRect(5, y + 5, w - 10, h - 10, 4, face);
        c.gradientRect(5, y + 5, w - 10, (h - 10) / 2, rgb(0xFFFFFF, down ? 20 : 70), rgb(0xFFFFFF, 0));
        const float off = down ? 2.0f : 0.0f;
        const Rgba ink = state == 2 ? rgb(0x8A847C) : kInk;
        if (valueButton) {
            // The game writes the number and its unit right-aligned 32 pixels left of the button's
            // right edge (a few pixels either way): the plate ends there, the glyph sits beyond.
            c.fillRoundRect(9, y + 10, w - 38, h - 20, 3, state == 2 ? rgb(0xBCB4A8) : rgb(0xE6CF9C));
            c.strokeRoundRect(9, y + 10, w - 38, h - 20, 3, rgb(0xA08050), 1.0f);
            drawGlyph(c, Box{float(w - 27) + off, y + 17 + off, 21}, g, ink, face);
        } else {
            const float s = std::min(w, h) * 0.56f;
            drawGlyph(c, Box{(w - s) / 2 + off, y + (h - s) / 2 + off, s}, g, ink, face);
        }
    });
}

// A round button (keyed corners): the statistics button and the zoom button.
void roundButton(Canvas& c, int y, int w, int h, int state, bool down, Glyph g, float glyphSize) {
    const float cx = w / 2.0f, cy = y + h / 2.0f, r = std::min(w, h) / 2.0f - 0.5f;
    c.fillCircle(cx, cy, r, rgb(0x1A1008));
    c.fillCircle(cx, cy, r - 1, down ? kBrassDark : kBrass);
    c.fillCircle(cx - (down ? 0 : 0.7f), cy - (down ? 0 : 0.7f), r - 2.2f, down ? kBrass : kBrassLight);
    c.fillCircle(cx, cy, r - 3.6f, kBrassDark);
    const Rgba face = state == 2 ? rgb(0x5A5048) : down ? rgb(0x2A1C10) : kLeather;
    c.fillCircle(cx, cy, r - 4.6f, face);
    c.radialGradient(int(cx - r), int(cy - r), int(2 * r), int(2 * r), cx - r * 0.35f, cy - r * 0.45f, r * 0.9f,
                     rgb(0xFFFFFF, down ? 20 : 55), rgb(0xFFFFFF, 0));
    const float off = down ? 1.0f : 0.0f;
    drawGlyph(c, Box{cx - glyphSize / 2 + off, cy - glyphSize / 2 + off, glyphSize}, g,
              state == 2 ? rgb(0x9A9288) : kParchment, face);
}

Canvas statsButton() {
    // Frames of 49 rows, the disc in the first 48 (the button is 48 wide).
    return buttonStrip(48, 49, 3, [](Canvas& c, int y, int state) {
        Canvas disc(48, 49);
        roundButton(disc, 0, 48, 48, state, state == 1, Glyph::Chart, 22);
        // Exactly the disc the panels leave open: what lies outside it stays the panels'.
        for (int yy = 0; yy < 49; ++yy)
            for (int xx = 0; xx < 48; ++xx)
                if (statsDiscAt(211 + xx, 518 + yy)) {
                    Rgba p = disc.pixel(xx, yy);
                    if (p.a < 255) p = mixRgb(rgb(0x1A1008), p, p.a / 255.0f), p.a = 255;
                    c.setPixel(xx, y + yy, p);
                }
    });
}

Canvas zoomButton() {
    // Four frames: zoomed out (the glass shows +), zoomed in (-), each normal and pressed.
    Canvas c(41, 160);
    for (int f = 0; f < 4; ++f) {
        Canvas frame(41, 40);
        roundButton(frame, 0, 41, 40, f >= 2 ? 1 : 0, f >= 2, f % 2 == 0 ? Glyph::ZoomIn : Glyph::ZoomOut, 22);
        c.copyRect(settleEdges(frame, rgb(0x3A4A30)), 0, 0, 41, 40, 0, f * 40);
    }
    return c;
}

Canvas speedTrack(const Fonts&) {
    Canvas c(19, 66, rgb(0x1A1008));
    c.fillRect(1, 1, 17, 64, kBrassDark);
    c.fillRoundRect(2, 2, 15, 62, 4, rgb(0x120A04));
    c.gradientRect(7, 6, 5, 54, rgb(0x302418), rgb(0x0C0804), tg::Direction::Horizontal);
    // Notches at the five speeds, longer towards the fast end, and a red mark at the stop.
    for (int i = 0; i < 5; ++i) {
        const int y = 54 - i * 10;
        const int len = 2 + i;
        const Rgba col = i == 0 ? rgb(0xD04030) : kBrassLight;
        for (int x = 0; x < len; ++x) {
            c.setPixel(3 + x, y, col);
            c.setPixel(15 - x, y, col);
        }
    }
    return c;
}

Canvas speedKnob() {
    Canvas c(19, 36);
    for (int f = 0; f < 2; ++f) {
        Canvas k(19, 18);
        const Rgba body = f == 0 ? rgb(0xB8342A) : rgb(0x3C9A3C);
        k.fillRoundRect(0, 0, 19, 18, 5, rgb(0x1A1008));
        k.fillRoundRect(1, 1, 17, 16, 4, scale(body, 0.7f));
        k.fillRoundRect(1, 1, 16, 15, 4, body);
        k.gradientRect(2, 2, 15, 6, rgb(0xFFFFFF, 110), rgb(0xFFFFFF, 0));
        if (f == 0) {
            k.fillRect(6, 5, 2, 8, kParchment);
            k.fillRect(11, 5, 2, 8, kParchment);
        } else {
            k.fillPolygon({{7, 4.5f}, {13.5f, 9}, {7, 13.5f}}, kParchment);
        }
        c.copyRect(settleEdges(k, rgb(0x120A04)), 0, 0, 19, 18, 0, f * 18);
    }
    return c;
}

// ---- Map icons: a disc of the deal's colour with its glyph; equal sizes within each set

struct IconArt {
    const char* name; // without the set prefix
    Glyph glyph;
    uint32_t colour;
};
constexpr IconArt kIcons[] = {
    {"leo", Glyph::Paw, 0xC8922A},         {"poa", Glyph::Star, 0x2A4C8C},       {"edu", Glyph::Cap, 0x7A3E9A},
    {"emp", Glyph::Hammer, 0x8A5A2A},      {"fro", Glyph::Hay, 0xC08A1A},        {"fmu", Glyph::Sprig, 0x2E8A6E},
    {"sol", Glyph::Salt, 0x5A7A9A},        {"soy", Glyph::Soy, 0x4E9A2E},        {"fte", Glyph::Helmet, 0xC0392B},
    {"fpr", Glyph::FireShield, 0xD9641E},  {"brk", Glyph::FireBreak, 0x9A4A22}, {"gen", Glyph::Dna, 0xB03A7A},
    {"prk", Glyph::Fence, 0x6B8E23},       {"eco", Glyph::Binoculars, 0x1E8FA0}, {"ft2", Glyph::Flame, 0xC0392B},
    {"rei", Glyph::Handcuffs, 0x4A1A1A},   {"vac", Glyph::Syringe, 0xC83C3C},
};

Canvas mapIcon(const IconArt& icon, int size) {
    // Drawn four times larger and reduced, so the small set stays legible.
    const int big = size * 4;
    Canvas c(big, big);
    const float r = big / 2.0f;
    const Rgba col = rgb(icon.colour);
    c.fillCircle(r, r + big * 0.04f, r - 1, rgb(0x000000, 110));
    c.fillCircle(r, r, r - big * 0.04f, rgb(0xF8F0DC));
    c.fillCircle(r, r, r - big * 0.12f, col);
    c.radialGradient(0, 0, big, big, r * 0.7f, r * 0.6f, r, rgb(0xFFFFFF, 70), rgb(0xFFFFFF, 0));
    const float g = big * (size <= 12 ? 0.62f : 0.56f);
    drawGlyph(c, Box{r - g / 2, r - g / 2, g}, icon.glyph, rgb(0xFFFFFF), col);
    return settleEdges(downsample(c, size, size), rgb(0x4A6A3A));
}

Canvas reserveIcon(int size) {
    IconArt icon{"rsv", Glyph::Reserve, 0x2F8A3F};
    return mapIcon(icon, size);
}

// ---- Area strips: sixteen square frames, one per outline code

// The neighbours inside the area (1 north, 2 east, 4 south, 8 west) that give each outline code.
int neighboursOfCode(int code) {
    static const int kCodes[16] = {13, 10, 11, 7, 9, 15, 5, 3, 12, 8, 14, 2, 6, 4, 1, 0};
    for (int bits = 0; bits < 16; ++bits)
        if (kCodes[bits] == code) return bits;
    return 15;
}

Canvas areaStrip(int size, int mode) {
    struct Look {
        Rgba line, edge;
        int hatch; // spacing of the diagonal hatch, 0 none
        bool dashed;
    };
    const Look looks[4] = {
        {rgb(0x2FB04F), rgb(0x0E4A1C), 8, false}, // a working reserve
        {rgb(0xFFD040), rgb(0x6A4A00), 5, false}, // picked
        {rgb(0xF4F4EC), rgb(0x404040), 0, true},  // not yet protected
        {rgb(0xFF5A1E), rgb(0x5A1400), 4, false}, // burning
    };
    const Look& look = looks[mode];
    const int band = size >= 36 ? 3 : 1;
    const int hatch = size >= 36 ? look.hatch : look.hatch / 2 + (look.hatch > 0 ? 2 : 0);
    Canvas c(size, size * 16);
    for (int code = 0; code < 16; ++code) {
        const int nb = neighboursOfCode(code);
        const bool border[4] = {!(nb & 1), !(nb & 2), !(nb & 4), !(nb & 8)}; // N E S W
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int d[4] = {y, size - 1 - x, size - 1 - y, x};
                int inBand = -1;
                for (int s = 0; s < 4; ++s)
                    if (border[s] && d[s] < band) inBand = d[s];
                Rgba p = tg::kTransparent;
                if (inBand >= 0) {
                    const int along = (d[0] < band || d[2] < band) && (border[0] || border[2]) ? x : y;
                    if (look.dashed && (along / std::max(2, size / 6)) % 2 == 1) continue;
                    p = inBand == 0 && band > 1 ? look.edge : look.line;
                } else if (hatch > 0 && (x + y) % hatch == 0) {
                    p = withAlpha(look.line, 255);
                }
                if (p.a) c.setPixel(x, code * size + y, p);
            }
    }
    return c;
}

// ---- Filter indicator: 75-row frames of 109 pixels, one per deal filter

Canvas filterIndicator(const Fonts& fonts) {
    struct Card {
        const char* icon;
        const char* line1;
        const char* line2;
    };
    const Card cards[7] = {{"poa", "Anti-poaching", "teams"}, {"sol", "Salt licks", ""},   {"fmu", "Musk deer", "feeding"},
                           {"fpr", "Fire", "prevention"},     {"brk", "Fire breaks", ""}, {"fro", "Winter", "fodder"},
                           {"soy", "Soy fields", ""}};
    Canvas c(109, 75 * 7);
    for (int i = 0; i < 7; ++i) {
        const int y = i * 75;
        c.fillRect(0, y, 109, 75, rgb(0xFFF1D6));
        c.gradientRect(0, y, 109, 30, rgb(0xFFF8EA), rgb(0xFFF1D6));
        for (int x = 0; x < 109; ++x) {
            c.setPixel(x, y, rgb(0xC8A070));
            c.setPixel(x, y + 74, rgb(0xC8A070));
        }
        for (const IconArt& icon : kIcons)
            if (std::string(icon.name) == cards[i].icon) c.blit(mapIcon(icon, 34), 37, y + 5);
        const bool two = cards[i].line2[0] != 0;
        textCentred(c, fonts.bold9.get(), 54, y + (two ? 43 : 50), cards[i].line1, rgb(0x52300A));
        if (two) textCentred(c, fonts.bold9.get(), 54, y + 56, cards[i].line2, rgb(0x52300A));
    }
    return c;
}

} // namespace

bool statsDiscAt(int x, int y) {
    const float dx = x + 0.5f - kStatsCx, dy = y + 0.5f - kStatsCy;
    return dx * dx + dy * dy <= kStatsR * kStatsR;
}

std::map<std::string, Canvas> screenPictures(const Fonts& fonts) {
    std::map<std::string, Canvas> out;
    out["lpan.qib"] = leftPanel(fonts);
    out["rpan.qib"] = rightPanel(fonts);
    out["yearx.qib"] = yearFrame(fonts);
    out["year1.dib"] = seasonStrip(false, fonts);
    out["year2.dib"] = seasonStrip(true, fonts);
    out["zmbtn.dib"] = zoomButton();
    out["tsback.dib"] = speedTrack(fonts);
    out["tsball.qib"] = speedKnob();

    out["lpbtn1.dib"] = panelButton(56, 57, Glyph::Heart, false);
    out["lpbtn2.dib"] = panelButton(56, 57, Glyph::House, false);
    out["lpbtn3.dib"] = panelButton(56, 57, Glyph::People, false);
    out["lpbtn4.dib"] = panelButton(143, 57, Glyph::People, true);
    out["lpbtn5.dib"] = panelButton(143, 57, Glyph::Leopard, true);
    out["lpbtn6.dib"] = panelButton(143, 57, Glyph::Coin, true);
    out["lpbtn7.dib"] = statsButton();
    out["lpbtn8.dib"] = panelButton(41, 42, Glyph::Back, false);

    const std::pair<const char*, Glyph> toolbar[] = {
        {"rpbtn1.dib", Glyph::Leopard}, {"rpbtn2.dib", Glyph::MuskDeer},  {"rpbtn3.dib", Glyph::RoeDeer},
        {"rpbtn4.dib", Glyph::Deer},    {"rpbtn5.dib", Glyph::Crosshair}, {"rpbtn6.dib", Glyph::Pin},
        {"rpbtn10.dib", Glyph::Flame},  {"rpbtn11.dib", Glyph::Clipboard}, {"rpbtn7.dib", Glyph::Book},
        {"rpbtn8.dib", Glyph::Gear},    {"rpbtn9.dib", Glyph::Menu},
    };
    for (const auto& [name, glyph] : toolbar) out[name] = toolbarButton(glyph);

    for (const IconArt& icon : kIcons) {
        out[std::string("i3_") + icon.name + ".dib"] = mapIcon(icon, 22);
        out[std::string("i1_") + icon.name + ".dib"] = mapIcon(icon, 10);
    }
    out["ix_rsv.dib"] = reserveIcon(22);

    const char* const strips[4] = {"rsv_1", "rsv_2", "rsv_3", "fir"};
    for (int m = 0; m < 4; ++m) {
        out[std::string("x3_") + strips[m] + ".qib"] = areaStrip(36, m);
        out[std::string("x1_") + strips[m] + ".qib"] = areaStrip(12, m);
    }
    out["layid.dib"] = filterIndicator(fonts);
    return out;
}

} // namespace art
