// Draws the game's nine mouse cursors as standard .cur files (one 32 x 32 image of 32 bits with
// its AND mask, and the hot spot in the directory entry): the arrow, the hourglass, the four-way
// move, the four scroll arrows, the crosshair of the area selection and the pointing finger; and
// the window's icon, "taigrun.ico" (one 48 x 48 image).
//
//   cursor_art <output folder>
//
// Each shape is painted as a coverage mask, then given a one-pixel dark outline and a soft shadow,
// so it reads on the bright snow and the dark forest of the map alike.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tg/canvas.h"
#include "tg/file_io.h"

namespace {

using tg::Canvas;
using tg::PointF;
using tg::Rgba;
using tg::rgb;

constexpr int kSide = 32;

struct Cursor {
    Canvas image{kSide, kSide};
    int hotX = 0, hotY = 0;
};

// The largest alpha of the pixel's neighbourhood within radius (a square): the shape grown.
Canvas dilate(const Canvas& shape, int radius) {
    Canvas out(shape.width(), shape.height());
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x) {
            uint8_t a = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) a = std::max(a, shape.pixel(x + dx, y + dy).a);
            out.setPixel(x, y, Rgba{0, 0, 0, a});
        }
    return out;
}

// Shadow, outline, then the body in its colours.
Canvas compose(const Canvas& body, Rgba outline, bool shadow = true) {
    Canvas grown = dilate(body, 1);
    Canvas out(kSide, kSide);
    if (shadow) {
        Canvas soft = dilate(grown, 1);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                uint8_t a = soft.pixel(x - 2, y - 2).a;
                if (a) out.blendPixel(x, y, Rgba{0, 0, 0, uint8_t(a * 0.28f)});
            }
    }
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t a = grown.pixel(x, y).a;
            if (a) out.blendPixel(x, y, tg::withAlpha(outline, a));
        }
    out.blit(body, 0, 0);
    return out;
}

// A shape lit from the top left: the colour at the top, a little darker towards the bottom.
Canvas shaded(const std::function<void(Canvas&, Rgba)>& draw, Rgba top, Rgba bottom) {
    Canvas mask(kSide, kSide);
    draw(mask, tg::kWhite);
    Canvas body(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t a = mask.pixel(x, y).a;
            if (a) body.setPixel(x, y, tg::withAlpha(tg::mix(top, bottom, float(y) / kSide), a));
        }
    return body;
}

Cursor arrow() {
    Cursor c;
    Canvas body = shaded(
        [](Canvas& m, Rgba w) {
            m.fillPolygon({{1, 1}, {1, 22.5f}, {6.2f, 17.6f}, {9.8f, 26.4f}, {13.2f, 25}, {9.6f, 16.4f}, {16.6f, 16.4f}}, w);
        },
        tg::kWhite, rgb(0xE4E8EC));
    c.image = compose(body, tg::kBlack);
    c.hotX = 1, c.hotY = 1;
    return c;
}

Cursor hourglass() {
    Cursor c;
    Canvas body(kSide, kSide);
    const Rgba wood = rgb(0x9A5B2A), woodLight = rgb(0xC98A4E), glass = rgb(0xE8F4FA), sand = rgb(0xE8B04A);
    // Two glass bulbs meeting at a narrow neck.
    body.fillPolygon({{9, 5}, {23, 5}, {22, 10}, {17.2f, 15.5f}, {17.2f, 16.5f}, {22, 22}, {23, 27}, {9, 27}, {10, 22},
                      {14.8f, 16.5f}, {14.8f, 15.5f}, {10, 10}},
                     glass);
    // Sand: a heap in the lower bulb, what is left in the upper one, and the thread between.
    body.fillPolygon({{11.5f, 12}, {20.5f, 12}, {16.8f, 15.6f}, {15.2f, 15.6f}}, sand);
    body.fillPolygon({{10.6f, 26}, {21.4f, 26}, {20.2f, 22.5f}, {16, 20}, {11.8f, 22.5f}}, sand);
    body.fillRect(15, 16, 2, 5, sand);
    // The wooden caps and posts.
    body.fillRoundRect(6, 2, 20, 3, 1.2f, wood);
    body.fillRoundRect(6, 27, 20, 3, 1.2f, wood);
    body.fillRect(7, 3, 20, 1, woodLight);
    body.fillRect(7, 5, 2, 22, wood);
    body.fillRect(23, 5, 2, 22, wood);
    c.image = compose(body, tg::kBlack);
    c.hotX = 15, c.hotY = 15;
    return c;
}

// An arrow head pointing up with its stem, turned by quarter turns (0 up, 1 right, 2 down, 3 left)
// about the cursor's centre.
std::vector<PointF> arrowShape(float tipY, float headY, float halfHead, float halfStem, float tailY, int turn) {
    std::vector<PointF> pts = {{16, tipY},           {16 + halfHead, headY}, {16 + halfStem, headY},
                               {16 + halfStem, tailY}, {16 - halfStem, tailY}, {16 - halfStem, headY},
                               {16 - halfHead, headY}};
    for (PointF& p : pts)
        for (int k = 0; k < turn; ++k) p = PointF{32.0f - p.y, p.x};
    return pts;
}

Cursor scrollArrow(int turn) {
    Cursor c;
    Canvas body = shaded([turn](Canvas& m, Rgba w) { m.fillPolygon(arrowShape(1.0f, 13.0f, 11.0f, 4.5f, 24.0f, turn), w); },
                         rgb(0xFFF4D6), rgb(0xF2C46A));
    c.image = compose(body, tg::kBlack);
    // The tip, one pixel inside the outline: (16, 1) turned like the shape.
    int x = 16, y = 1;
    for (int k = 0; k < turn; ++k) {
        int nx = 32 - y, ny = x;
        x = nx, y = ny;
    }
    c.hotX = std::min(x, kSide - 2), c.hotY = std::min(y, kSide - 2);
    return c;
}

Cursor fourWay() {
    Cursor c;
    Canvas body = shaded(
        [](Canvas& m, Rgba w) {
            for (int turn = 0; turn < 4; ++turn) m.fillPolygon(arrowShape(1.5f, 8.5f, 5.5f, 1.6f, 16.0f, turn), w);
            m.fillRect(14, 14, 4, 4, w);
        },
        tg::kWhite, rgb(0xE4E8EC));
    c.image = compose(body, tg::kBlack);
    c.hotX = 16, c.hotY = 16;
    return c;
}

Cursor crosshair() {
    Cursor c;
    Canvas body(kSide, kSide);
    const Rgba ink = rgb(0x101010);
    body.fillRect(15, 2, 2, 10, ink);
    body.fillRect(15, 21, 2, 10, ink);
    body.fillRect(2, 15, 10, 2, ink);
    body.fillRect(21, 15, 10, 2, ink);
    body.strokeEllipse(16, 16, 7.5f, 7.5f, ink, 1.4f);
    body.fillRect(15, 15, 2, 2, rgb(0xD02020));
    // Dark lines with a light halo: visible over any part of the map.
    c.image = compose(body, tg::rgb(0xFFFFFF, 220), false);
    c.hotX = 16, c.hotY = 16;
    return c;
}

Cursor finger() {
    Cursor c;
    const Rgba skin = tg::kWhite, crease = rgb(0x8A8A8A);
    Canvas body = shaded(
        [](Canvas& m, Rgba w) {
            m.fillRoundRect(9, 1, 6, 17, 3.0f, w);          // the index finger, pointing up
            m.fillRoundRect(14, 10, 5, 9, 2.4f, w);         // the folded fingers' knuckles
            m.fillRoundRect(18, 11, 5, 9, 2.4f, w);
            m.fillRoundRect(22, 12, 5, 9, 2.4f, w);
            m.fillRoundRect(8, 14, 19, 13, 4.0f, w);        // the back of the hand
            m.fillPolygon({{9, 16}, {3.5f, 12.5f}, {1.8f, 14.6f}, {7.5f, 22}, {10, 22}}, w); // the thumb
            m.fillRoundRect(10, 25, 15, 6, 1.5f, w);        // the wrist
        },
        skin, rgb(0xE8E4DC));
    // The creases between the knuckles and at the cuff.
    body.line(14.5f, 12.5f, 14.5f, 17.5f, crease, 0.9f);
    body.line(18.5f, 13.0f, 18.5f, 17.5f, crease, 0.9f);
    body.line(22.5f, 14.0f, 22.5f, 17.5f, crease, 0.9f);
    body.line(10.5f, 25.5f, 24.5f, 25.5f, crease, 0.9f);
    c.image = compose(body, tg::kBlack);
    c.hotX = 11, c.hotY = 1;
    return c;
}

void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// The .cur layout: an icon directory of type 2 with one entry, the BMP header (height doubled for
// the mask), the colour rows bottom up in BGRA, then the AND mask (1 = transparent) bottom up.
// One 32-bit image with its AND mask in an icon directory: type 2 (a cursor, with its hot spot)
// or type 1 (an icon, whose entry holds one plane of 32 bits instead).
std::vector<uint8_t> encodeIconFile(const Canvas& image, int type, int hotX, int hotY) {
    const uint32_t side = uint32_t(image.width());
    const uint32_t maskStride = (side + 31) / 32 * 4;
    const uint32_t imageBytes = 40 + side * side * 4 + maskStride * side;
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, uint32_t(type));
    put16(out, 1);
    out.push_back(uint8_t(side));
    out.push_back(uint8_t(side));
    out.push_back(0); // colour count: none for true colour
    out.push_back(0);
    put16(out, type == 2 ? uint32_t(hotX) : 1);
    put16(out, type == 2 ? uint32_t(hotY) : 32);
    put32(out, imageBytes);
    put32(out, 22);
    put32(out, 40);
    put32(out, side);
    put32(out, side * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, side * side * 4 + maskStride * side);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (int y = int(side) - 1; y >= 0; --y)
        for (int x = 0; x < int(side); ++x) {
            Rgba p = image.pixel(x, y);
            out.insert(out.end(), {p.b, p.g, p.r, p.a});
        }
    for (int y = int(side) - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < int(side); ++x)
            if (image.pixel(x, y).a < 128) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> encodeCur(const Cursor& c) { return encodeIconFile(c.image, 2, c.hotX, c.hotY); }

// The game's icon (the window's icon resource 101): a leopard's paw print on a round amber badge
// with a dark rim, as the game's emblem shows it, 48 pixels square.
Canvas gameIcon() {
    constexpr int kIcon = 48;
    Canvas icon(kIcon, kIcon);
    const float c = kIcon / 2.0f;
    icon.radialGradient(0, 0, kIcon, kIcon, c - 6, c - 7, 26, rgb(0xF6C767), rgb(0xB8701F));
    // The gradient fills the square: cut it to the face, a light ring and the dark rim.
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c, d = std::sqrt(dx * dx + dy * dy);
            if (d > 22.5f) icon.setPixel(x, y, Rgba{0, 0, 0, 0});
            else if (d > 20.0f) icon.setPixel(x, y, rgb(0x3B2412));
            else if (d > 19.0f) icon.setPixel(x, y, rgb(0xFFE1A0));
        }
    const Rgba paw = rgb(0x3A2210);
    icon.fillEllipse(c, c + 6.5f, 8.5f, 7.0f, paw); // the main pad
    icon.fillEllipse(c - 4.5f, c + 11.5f, 4.0f, 2.6f, paw);
    icon.fillEllipse(c + 4.5f, c + 11.5f, 4.0f, 2.6f, paw);
    const float toes[4][2] = {{-10.5f, -2.5f}, {-4.0f, -8.5f}, {4.0f, -8.5f}, {10.5f, -2.5f}};
    for (const auto& t : toes) icon.fillEllipse(c + t[0], c + t[1], 3.6f, 4.6f, paw);
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cursor_art <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* file;
        Cursor cursor;
    } cursors[] = {
        {"scrl_u.cur", scrollArrow(0)}, {"scrl_d.cur", scrollArrow(2)}, {"scrl_l.cur", scrollArrow(3)},
        {"scrl_r.cur", scrollArrow(1)}, {"area_s.cur", crosshair()},    {"arrow.cur", arrow()},
        {"wait.cur", hourglass()},      {"dir4.cur", fourWay()},        {"upfinger.cur", finger()},
    };
    bool ok = true;
    std::string iconError;
    if (!tg::writeFile(dir + "/taigrun.ico", encodeIconFile(gameIcon(), 1, 0, 0), &iconError)) {
        std::fprintf(stderr, "cursor_art: taigrun.ico: %s\n", iconError.c_str());
        ok = false;
    }
    for (const auto& entry : cursors) {
        std::string error;
        if (!tg::writeFile(dir + "/" + entry.file, encodeCur(entry.cursor), &error)) {
            std::fprintf(stderr, "cursor_art: %s: %s\n", entry.file, error.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
