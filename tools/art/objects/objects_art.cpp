// objects_art <output folder> [--report]
// Draws the pictures of the map objects and of the messages:
// - the 64 by 64 cell masks of the villages and reserves ("<key>.qib", 5-6-5 green on a colour
//   key), made from the region so that they lie where the map shows the villages and forests;
// - the message dialog's parts, pictures 52 to 58 (the header's caps, the corners, the adviser's
//   portrait frame, a slot panel and the strip of the eight advisers' faces) with "msg.pal";
// - the mascot, a leopard cub in two poses, "msc01.qib" and "msc02.qib" with "mascot.pal".
// With --report it prints each mask's cells and start leopards (what the reserve costs follow).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "object_places.h"
#include "region/region.h"
#include "tg/canvas.h"
#include "tg/file_io.h"
#include "tg/palette.h"
#include "tg/qib.h"

namespace {

using tg::Canvas;
using tg::Rgba;
using tg::rgb;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// ---- Masks

bool writeMask(const std::string& folder, const std::string& key, const std::vector<objects::Cell>& cells) {
    Canvas c(64, 64); // transparent: no cell
    for (const objects::Cell& p : cells) c.setPixel(p.x, p.y, Rgba{0, 255, 0, 255});
    std::string error;
    if (!tg::writeFile(folder + "/" + key + ".qib", tg::writeQib565(c, true), &error)) {
        std::fprintf(stderr, "objects_art: %s\n", error.c_str());
        return false;
    }
    return true;
}

// ---- Message dialog

constexpr uint32_t kHeader = 0xE1DAA1; // the dialog fills the header band with it
constexpr uint32_t kBody = 0xEEE9C9;   // and the body
constexpr uint32_t kInk = 0x000000;

// Signed distance to a rounded box (negative inside).
float roundBox(float px, float py, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    const float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

Canvas mirroredX(const Canvas& c) {
    Canvas out(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) out.setPixel(c.width() - 1 - x, y, c.pixel(x, y));
    return out;
}

Canvas mirroredY(const Canvas& c) {
    Canvas out(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) out.setPixel(x, c.height() - 1 - y, c.pixel(x, y));
    return out;
}

// Everything that is covered made opaque on a known background; the rest transparent.
Canvas settle(const Canvas& art, Rgba background) {
    Canvas out(art.width(), art.height());
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const Rgba p = art.pixel(x, y);
            if (p.a < 40) continue;
            Canvas one(1, 1, background);
            one.blendPixel(0, 0, p);
            Rgba q = one.pixel(0, 0);
            q.a = 255;
            out.setPixel(x, y, q);
        }
    return out;
}

// The header band's left end (29 by 29 at the dialog's top-left): a rounded cap in the header's
// colour with the black rule round it, continuing the body's left edge below the band, and a
// small pine sprig on it.
Canvas headerCap() {
    Canvas c(29, 29);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 29; ++x) {
            const float d = roundBox(float(x) + 0.5f, float(y) + 0.5f, 0.0f, 0.0f, 40.0f, 29.0f, 9.0f);
            if (d > 0.5f) continue;
            const float edge = clamp01(0.5f - d);
            Rgba colour = d > -1.0f || y == 28 ? rgb(kInk) : rgb(kHeader);
            if (d <= -1.0f && y < 28) colour = tg::mix(rgb(0xEDE6B8), rgb(kHeader), float(y) / 28.0f);
            c.blendPixel(x, y, colour, edge);
        }
    // The sprig, small in the cap's corner so that the title beside it stays clear.
    for (int i = 0; i < 4; ++i) {
        const float px = 5.0f + float(i) * 1.8f, py = 19.0f - float(i) * 1.6f;
        c.line(px, py, px - 2.5f, py - 3.0f, rgb(0x2F5A1E), 1.1f);
        c.line(px, py, px + 2.5f, py + 1.0f, rgb(0x4E7F30), 1.1f);
    }
    c.line(4.0f, 20.5f, 12.5f, 12.0f, rgb(0x5B3A12), 1.3f);
    return settle(c, rgb(kHeader));
}

// A corner of the body: the rounded end of its border.
Canvas bodyCorner() {
    Canvas c(29, 29);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 29; ++x) {
            const float d = roundBox(float(x) + 0.5f, float(y) + 0.5f, 0.0f, -20.0f, 40.0f, 29.0f, 8.0f);
            if (d > 0.5f) continue;
            c.blendPixel(x, y, d > -1.0f ? rgb(kInk) : rgb(kBody), clamp01(0.5f - d));
        }
    return settle(c, rgb(kBody));
}

// The adviser's portrait frame (92 by 90): a carved wooden frame with a gilt inner edge around a
// window of 75 by 74 at (8, 8), where the dialog puts the face.
Canvas portraitFrame() {
    Canvas c(92, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 92; ++x) {
            const float d = roundBox(float(x) + 0.5f, float(y) + 0.5f, 0.0f, 0.0f, 92.0f, 90.0f, 7.0f);
            if (d > 0.5f) continue;
            const float grain = 0.5f + 0.5f * std::sin(float(x) * 0.35f + std::sin(float(y) * 0.21f) * 2.0f);
            Rgba wood = tg::mix(rgb(0x6B3F1A), rgb(0x9C6430), grain * 0.6f);
            // Light from the top left.
            const float lit = (float(90 - y) + float(92 - x)) / 182.0f;
            wood = tg::lighten(wood, (lit - 0.5f) * 0.35f);
            if (d > -1.2f) wood = rgb(kInk);
            c.blendPixel(x, y, wood, clamp01(0.5f - d));
        }
    // The gilt edge round the window and the window's backdrop.
    c.fillRect(6, 6, 79, 78, rgb(0xC9A13B));
    c.fillRect(7, 7, 77, 76, rgb(0x7A5A14));
    c.gradientRect(8, 8, 75, 74, rgb(0xCFE0EA), rgb(0x8FB3C7));
    // Four small rosettes on the frame's corners.
    for (auto [x, y] : {std::pair{3.5f, 3.5f}, {88.5f, 3.5f}, {3.5f, 86.5f}, {88.5f, 86.5f}}) {
        c.fillCircle(x, y, 2.2f, rgb(0xE0B850));
        c.fillCircle(x, y, 1.0f, rgb(0x6B3F1A));
    }
    return c;
}

// A small panel for a slot (64 by 51): a sunken face with a bevel.
Canvas slotPanel() {
    Canvas c(64, 51, rgb(kBody));
    c.bevelRect(0, 0, 64, 51, 3, rgb(0xE1DAA1), false, 0.6f);
    c.fillRect(0, 0, 64, 1, rgb(kInk));
    c.fillRect(0, 50, 64, 1, rgb(kInk));
    c.fillRect(0, 0, 1, 51, rgb(kInk));
    c.fillRect(63, 0, 1, 51, rgb(kInk));
    return c;
}

// ---- Faces

struct Look {
    uint32_t skin, hair, clothes, collar;
    int hairStyle; // 0 short, 1 long, 2 cap, 3 bald with beard, 4 bun, 5 hood
    bool glasses;
};

// By face index: the ecotourism guide, the corporate manager, the membership organiser, the
// government liaison, the forester, the fodder keeper, the ranger chief, the leopard scientist.
const Look kLooks[8] = {
    {0xE8B894, 0x3B2416, 0x2E8B57, 0xF2E6C8, 1, false}, {0xF0C8A8, 0x1C1C1C, 0x2B3A55, 0xFFFFFF, 0, true},
    {0xD9A07A, 0x8A4B1E, 0xB8452E, 0xF5D76E, 4, false}, {0xEBC4A4, 0x6E6E6E, 0x3C3C46, 0xE8E8E8, 0, true},
    {0xD69A70, 0x5A3B22, 0x4F6B2A, 0xC9B27C, 2, false}, {0xE4B08A, 0xB07A3A, 0x8A5A2B, 0xE9D9B0, 1, false},
    {0xC98A60, 0x2A2018, 0x3F5A2A, 0x7A8A5A, 3, false}, {0xF2CDB0, 0xC8A060, 0xF2F2F2, 0x4A7AA8, 4, true},
};

Canvas face(const Look& look) {
    Canvas c(75, 74);
    c.gradientRect(0, 0, 75, 74, rgb(0xCFE0EA), rgb(0x8FB3C7));
    const Rgba skin = rgb(look.skin), hair = rgb(look.hair), clothes = rgb(look.clothes);
    // Shoulders and collar.
    c.fillEllipse(37.5f, 80.0f, 34.0f, 22.0f, clothes);
    c.fillEllipse(37.5f, 80.0f, 30.0f, 19.0f, tg::lighten(clothes, 0.12f));
    c.fillPolygon({{29.0f, 59.0f}, {37.5f, 70.0f}, {46.0f, 59.0f}}, rgb(look.collar));
    c.fillRect(33, 50, 9, 11, tg::lighten(skin, -0.12f));
    // Hair behind the head.
    if (look.hairStyle == 1) c.fillEllipse(37.5f, 40.0f, 19.0f, 24.0f, hair);
    if (look.hairStyle == 5) c.fillEllipse(37.5f, 32.0f, 22.0f, 24.0f, clothes);
    // Head and ears.
    c.fillEllipse(20.5f, 34.0f, 3.5f, 5.0f, tg::lighten(skin, -0.08f));
    c.fillEllipse(54.5f, 34.0f, 3.5f, 5.0f, tg::lighten(skin, -0.08f));
    c.fillEllipse(37.5f, 32.0f, 16.5f, 20.0f, skin);
    c.fillEllipse(33.0f, 26.0f, 9.0f, 9.0f, tg::withAlpha(tg::lighten(skin, 0.25f), 90));
    // Hair on top.
    switch (look.hairStyle) {
    case 0:
    case 1: c.fillEllipse(37.5f, 17.0f, 17.0f, 9.5f, hair); break;
    case 2:
        c.fillEllipse(37.5f, 15.0f, 18.0f, 8.0f, rgb(0x3A4A22));
        c.fillRect(17, 15, 41, 5, rgb(0x2E3A1A));
        break;
    case 3:
        c.fillEllipse(37.5f, 46.0f, 14.0f, 9.0f, hair);
        c.fillEllipse(37.5f, 14.5f, 15.0f, 5.0f, tg::lighten(skin, -0.05f));
        break;
    case 4:
        c.fillEllipse(37.5f, 16.0f, 17.0f, 9.0f, hair);
        c.fillCircle(37.5f, 6.0f, 6.0f, hair);
        break;
    default: break;
    }
    // Eyes, brows, nose and mouth.
    for (float ex : {31.0f, 44.0f}) {
        c.fillEllipse(ex, 32.0f, 3.0f, 2.2f, rgb(0xFFFFFF));
        c.fillCircle(ex, 32.3f, 1.5f, rgb(0x2A1A10));
        c.line(ex - 3.5f, 27.5f, ex + 3.0f, 27.0f, tg::lighten(hair, -0.2f), 1.4f);
    }
    if (look.glasses) {
        c.strokeEllipse(31.0f, 32.0f, 5.0f, 4.0f, rgb(0x202020), 1.1f);
        c.strokeEllipse(44.0f, 32.0f, 5.0f, 4.0f, rgb(0x202020), 1.1f);
        c.line(36.0f, 32.0f, 39.0f, 32.0f, rgb(0x202020), 1.0f);
    }
    c.line(37.5f, 33.0f, 36.0f, 40.0f, tg::lighten(skin, -0.25f), 1.2f);
    c.line(36.0f, 40.0f, 39.0f, 40.5f, tg::lighten(skin, -0.25f), 1.0f);
    c.line(32.0f, 44.5f, 37.5f, 46.5f, rgb(0x9A4A3A), 1.4f);
    c.line(37.5f, 46.5f, 43.0f, 44.5f, rgb(0x9A4A3A), 1.4f);
    return c;
}

Canvas faceStrip() {
    Canvas out(75, 74 * 8);
    for (int i = 0; i < 8; ++i) out.copyRect(face(kLooks[i]), 0, 0, 75, 74, 0, 74 * i);
    return out;
}

// ---- Mascot

// The fund's mascot, a young Amur leopard, sitting; in the second pose it waves a paw and its tail
// swings the other way.
Canvas mascot(bool waving) {
    Canvas c(200, 180);
    const Rgba fur = rgb(0xE9B45A), light = rgb(0xF8E7C0), dark = rgb(0x3A2614), spot = rgb(0x5C3A1C);
    // The tail, curling round.
    const float tailEnd = waving ? 182.0f : 150.0f;
    for (int i = 0; i <= 40; ++i) {
        const float t = float(i) / 40.0f;
        const float x = 128.0f + (tailEnd - 128.0f) * t;
        const float y = 160.0f - 70.0f * t * t + (waving ? 8.0f : -4.0f) * std::sin(t * 3.14f);
        c.fillCircle(x, y, 9.0f - 2.5f * t, fur);
        if (i % 7 == 3) c.fillCircle(x, y, 3.2f, spot);
    }
    // Body, belly, legs.
    c.fillEllipse(100.0f, 128.0f, 44.0f, 42.0f, fur);
    c.fillEllipse(100.0f, 138.0f, 25.0f, 30.0f, light);
    c.fillEllipse(80.0f, 166.0f, 15.0f, 10.0f, fur);
    c.fillEllipse(120.0f, 166.0f, 15.0f, 10.0f, fur);
    for (float tx : {72.0f, 78.0f, 84.0f, 114.0f, 120.0f, 126.0f}) c.line(tx, 170.0f, tx, 175.0f, dark, 1.2f);
    // Rosettes on the body: rings of dark spots round a warmer centre.
    const std::pair<float, float> rosettes[] = {{70, 110}, {128, 108}, {66, 140}, {134, 140}, {100, 98}, {84, 124}, {118, 124}};
    for (auto [rx, ry] : rosettes) {
        if (std::hypot(rx - 100.0f, ry - 140.0f) < 24.0f) continue;
        c.fillCircle(rx, ry, 4.5f, rgb(0xD49A40));
        for (int k = 0; k < 5; ++k) {
            const float a = float(k) * 1.256f;
            c.fillCircle(rx + 5.5f * std::cos(a), ry + 5.5f * std::sin(a), 2.0f, spot);
        }
    }
    // The waving paw, or the paw resting.
    if (waving) {
        c.line(136.0f, 110.0f, 160.0f, 70.0f, fur, 17.0f);
        c.fillCircle(162.0f, 66.0f, 11.0f, fur);
        c.fillCircle(162.0f, 66.0f, 6.0f, light);
        for (float dx : {-6.0f, 0.0f, 6.0f}) c.fillCircle(162.0f + dx, 56.5f, 3.0f, light);
    } else {
        c.fillEllipse(134.0f, 150.0f, 11.0f, 16.0f, fur);
    }
    // Head, ears, face.
    c.fillCircle(70.0f, 30.0f, 13.0f, fur);
    c.fillCircle(130.0f, 30.0f, 13.0f, fur);
    c.fillCircle(70.0f, 30.0f, 7.0f, rgb(0x7A4A2A));
    c.fillCircle(130.0f, 30.0f, 7.0f, rgb(0x7A4A2A));
    c.fillEllipse(100.0f, 62.0f, 42.0f, 37.0f, fur);
    c.fillEllipse(100.0f, 78.0f, 24.0f, 17.0f, light);
    for (auto [sx, sy] : {std::pair{78.0f, 42.0f}, {122.0f, 42.0f}, {100.0f, 34.0f}, {68.0f, 60.0f}, {132.0f, 60.0f},
                          {90.0f, 38.0f}, {110.0f, 38.0f}})
        c.fillCircle(sx, sy, 2.6f, spot);
    // Big friendly eyes, closed to a smile in the waving pose.
    for (float ex : {84.0f, 116.0f}) {
        if (waving) {
            for (int k = 0; k < 8; ++k) {
                const float a0 = 3.4f + float(k) * 0.36f, a1 = a0 + 0.36f;
                c.line(ex + 8.0f * std::cos(a0), 62.0f + 6.0f * std::sin(a0) + 4.0f, ex + 8.0f * std::cos(a1),
                       62.0f + 6.0f * std::sin(a1) + 4.0f, dark, 2.4f);
            }
        } else {
            c.fillEllipse(ex, 60.0f, 9.0f, 10.0f, rgb(0xFFFFFF));
            c.fillEllipse(ex, 61.0f, 6.0f, 7.5f, rgb(0x6E9A3A));
            c.fillCircle(ex, 61.5f, 3.6f, dark);
            c.fillCircle(ex - 2.0f, 58.5f, 1.6f, rgb(0xFFFFFF));
        }
    }
    // Nose, mouth and whiskers.
    c.fillPolygon({{93.0f, 72.0f}, {107.0f, 72.0f}, {100.0f, 79.0f}}, rgb(0xC86A6A));
    // The cat's smile: a small "w" whose ends turn up.
    c.line(100.0f, 79.0f, 100.0f, 84.0f, dark, 1.5f);
    c.line(100.0f, 84.0f, 94.5f, 87.5f, dark, 1.5f);
    c.line(94.5f, 87.5f, 89.0f, 84.0f, dark, 1.5f);
    c.line(100.0f, 84.0f, 105.5f, 87.5f, dark, 1.5f);
    c.line(105.5f, 87.5f, 111.0f, 84.0f, dark, 1.5f);
    for (float dy : {-3.0f, 2.0f}) {
        c.line(82.0f, 80.0f + dy, 56.0f, 76.0f + dy * 2.0f, rgb(0x8A7A60), 0.9f);
        c.line(118.0f, 80.0f + dy, 144.0f, 76.0f + dy * 2.0f, rgb(0x8A7A60), 0.9f);
    }
    return c;
}

struct Picture {
    std::string name;
    Canvas art;
};

// Quantises the pictures together to one palette (entry 0 transparent, the dialog's fill colours
// exact) and writes them as 8-bit runs or, for shaded art, as 16-bit pixels with a colour key.
bool writeWithPalette(const std::string& out, const std::vector<Picture>& pictures, const std::string& paletteName,
                      const std::vector<uint32_t>& exact) {
    tg::QuantizeOptions options;
    options.transparentIndex = 0;
    options.colours = 256 - int(exact.size());
    std::vector<const Canvas*> all;
    for (const Picture& p : pictures) all.push_back(&p.art);
    tg::Palette palette = tg::makePalette(all, options);
    for (size_t i = 0; i < exact.size(); ++i) palette.colours[256 - exact.size() + i] = rgb(exact[i]);
    options.colours = 256;
    std::string error;
    bool ok = tg::writeFile(out + "/" + paletteName, tg::paletteFile(palette), &error);
    for (const Picture& p : pictures) {
        const tg::IndexedImage indexed = tg::mapToPalette(p.art, palette, options);
        const size_t runs = tg::encodeRle(indexed).size() / 2;
        // A ".dib" member has no transparency: its pixels as they are.
        const bool dib = p.name.size() > 4 && p.name.compare(p.name.size() - 4, 4, ".dib") == 0;
        const std::vector<uint8_t> block = dib                                 ? tg::writeQib565(p.art, false)
                                           : runs > 6 * size_t(p.art.height()) ? tg::writeQib565(p.art, true)
                                                                               : tg::writeQibRle(indexed);
        if (block.empty() || !tg::writeFile(out + "/" + p.name, block, &error)) {
            std::fprintf(stderr, "objects_art: %s: %s\n", p.name.c_str(), block.empty() ? "empty picture" : error.c_str());
            ok = false;
        }
    }
    return ok;
}

void report() {
    const region::Region& r = region::theRegion();
    for (const objects::Place& p : objects::places()) {
        float leopards = 0;
        for (const objects::Cell& c : p.cells) leopards += float(region::level6(r.at(c.x, c.y).leopardValue)) / 63.0f * 0.2156f;
        std::printf("%-10s %4d cells, %5.2f leopards, centre %d,%d\n", p.key.c_str(), int(p.cells.size()), leopards,
                    p.centreX, p.centreY);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: objects_art <output folder> [--report]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    bool ok = true;
    for (const objects::Place& p : objects::places()) ok = writeMask(out, p.key, p.cells) && ok;

    const Canvas cap = headerCap();
    const Canvas corner = bodyCorner();
    std::vector<Picture> message = {
        {"msgtl.qib", cap},
        {"msgtr.qib", mirroredX(cap)},
        {"msgbl.qib", mirroredY(corner)},
        {"msgbr.qib", mirroredX(mirroredY(corner))},
        {"msgtrx.qib", portraitFrame()},
        {"msgslot.dib", slotPanel()},
        {"msgpics.qib", faceStrip()},
    };
    ok = writeWithPalette(out, message, "msg.pal", {kHeader, kBody, kInk, 0xE1DAA1}) && ok;
    std::vector<Picture> mascots = {{"msc01.qib", mascot(false)}, {"msc02.qib", mascot(true)}};
    ok = writeWithPalette(out, mascots, "mascot.pal", {0x000000, 0xFFFFFF}) && ok;
    if (ok && argc > 2 && std::strcmp(argv[2], "--report") == 0) report();
    return ok ? 0 : 1;
}
