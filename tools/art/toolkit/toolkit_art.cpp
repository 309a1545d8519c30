// Draws the toolkit's pictures into one folder: the parts of the dialog frame (corner seal, caption
// tab ends), the command button icons (frames: normal, pressed, disabled), the check mark, the
// slider's ramp, pointer and groove ends, the scroll bar's thumb and end arrows, the tab ends and a
// legend scale, with the shared palette dlg.pal (flat pictures 8-bit through it, shaded ones 16-bit).
//
//   toolkit_art <output folder> <DejaVuSans-Bold.ttf>
//
// Where a picture meets colours that the widgets fill themselves (the dialog face, the tab bodies,
// the button faces, the slider groove), those colours are kept exact in the palette, so the seams
// do not show. Pictures over a known background are blended onto it; the others get a hard edge.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tg/canvas.h"
#include "tg/file_io.h"
#include "tg/font_face.h"
#include "tg/palette.h"
#include "tg/qib.h"

namespace {

using tg::Canvas;
using tg::Rgba;
using tg::rgb;

// Colours the widgets draw themselves next to these pictures.
constexpr uint32_t kFace = 0xFDC589;       // dialog face and caption tab
constexpr uint32_t kFrame = 0x874B01;      // dialog inner frames, tab outlines
constexpr uint32_t kPanel = 0xFFE1BF;      // dialog panel, selected tab
constexpr uint32_t kPassiveTab = 0xD9BFA3; // tabs not selected
constexpr uint32_t kButtonFace[3] = {0xEFA03F, 0xE79840, 0xC4AF98};
constexpr uint32_t kCheckInside[3] = {0xFFFFFF, 0xFFE8C7, 0xE0D8CF};
constexpr uint32_t kGroove[3] = {0x000000, 0xC7A988, 0xE7C9A8};
constexpr uint32_t kScrollFill = 0xFDCA93;
const std::vector<uint32_t> kExact = {kFace,      kFrame,     kPanel,     kPassiveTab, 0xEFA03F, 0xE79840,
                                      0xC4AF98,   0xFFFFFF,   0xFFE8C7,   0xE0D8CF,    0x000000, 0xC7A988,
                                      0xE7C9A8,   kScrollFill, 0xEBC8A3,  0xFFEFD5,    0xDCA668};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distance to a box with rounded corners (negative inside); the box is x0..x1, y0..y1.
float roundBox(float px, float py, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    const float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Paints a shape given by its signed distance: opaque inside with a hard outer edge, an outline band
// of the given width along the edge, and the inside colour blended smoothly into the outline.
void paintShape(Canvas& c, const std::function<float(float, float)>& distance, Rgba outline, float width,
                const std::function<Rgba(int, int)>& inside) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const float d = distance(float(x) + 0.5f, float(y) + 0.5f);
            if (d > 0.0f) continue;
            const float t = clamp01(-d - width + 0.5f);
            c.setPixel(x, y, tg::mix(outline, inside(x, y), t));
        }
}

Rgba flat(uint32_t colour) { return rgb(colour); }

// Everything with some cover blended onto a known background and made opaque; the rest transparent.
Canvas onBackground(const Canvas& art, Rgba background, uint8_t threshold = 10) {
    Canvas out(art.width(), art.height());
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const Rgba p = art.pixel(x, y);
            if (p.a < threshold) continue;
            Canvas one(1, 1, background);
            one.blendPixel(0, 0, p);
            Rgba q = one.pixel(0, 0);
            q.a = 255;
            out.setPixel(x, y, q);
        }
    return out;
}

// A hard edge: covered pixels opaque, the others transparent.
Canvas hardEdge(const Canvas& art) {
    Canvas out(art.width(), art.height());
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            Rgba p = art.pixel(x, y);
            if (p.a < 128) continue;
            p.a = 255;
            out.setPixel(x, y, p);
        }
    return out;
}

Canvas mirrored(const Canvas& c) {
    Canvas out(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) out.setPixel(c.width() - 1 - x, y, c.pixel(x, y));
    return out;
}

// Frames stacked top to bottom into one strip.
Canvas strip(const std::vector<Canvas>& frames) {
    int w = 0, h = 0;
    for (const Canvas& f : frames) w = std::max(w, f.width()), h += f.height();
    Canvas out(w, h);
    int y = 0;
    for (const Canvas& f : frames) {
        out.copyRect(f, 0, 0, f.width(), f.height(), 0, y);
        y += f.height();
    }
    return out;
}

// ---- Dialog frame ----

// The seal over the top-right corner: a gold-rimmed medallion with a leopard's paw print and a
// sprig of pine needles.
Canvas cornerSeal() {
    Canvas c(86, 62);
    const float cx = 56.0f, cy = 30.0f;
    // A pine twig behind the seal, reaching out to the left, with needles on both sides.
    const float tx0 = cx - 18.0f, ty0 = cy + 5.0f, tx1 = 4.0f, ty1 = cy + 17.0f;
    const float len = std::hypot(tx1 - tx0, ty1 - ty0);
    const float ux = (tx1 - tx0) / len, uy = (ty1 - ty0) / len;
    for (float s = 2.0f; s < len - 1.0f; s += 2.6f) {
        const float px = tx0 + ux * s, py = ty0 + uy * s;
        const float needle = 12.0f - 5.0f * s / len;
        for (float side : {-1.0f, 1.0f}) {
            // Needles lean towards the twig's tip.
            const float nx = ux * 0.5f - uy * side * 0.87f, ny = uy * 0.5f + ux * side * 0.87f;
            c.line(px, py, px + nx * needle, py + ny * needle, rgb(0x2F5A1E), 1.5f);
            c.line(px, py, px + nx * needle * 0.8f, py + ny * needle * 0.8f, rgb(0x6FA040), 0.7f);
        }
    }
    c.line(tx0, ty0, tx1, ty1, rgb(0x5B3A12), 1.8f);
    // A soft shadow, then the disc pixel by pixel: a gold rim lit from the top left, a dark ring
    // and a pale field.
    c.fillCircle(cx + 2.0f, cy + 2.0f, 27.5f, rgb(0x4A2A05, 200));
    Canvas out = c;
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 86; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 26.5f) continue;
            Rgba p;
            if (r > 22.5f) {
                p = tg::mix(rgb(0xB67A22), rgb(0xFFE08A), clamp01(0.5f - (dx + dy) / 60.0f));
            } else if (r > 20.5f) {
                p = rgb(0x6B3A05);
            } else {
                p = tg::mix(rgb(0xF3D29C), rgb(0xFFF3DC), clamp01(0.6f - (dx + dy) / 70.0f));
            }
            out.setPixel(x, y, p);
        }
    // The paw: a pad and four toes.
    const Rgba paw = rgb(0x6B3A05);
    out.fillEllipse(cx, cy + 6.5f, 8.5f, 6.8f, paw);
    out.fillEllipse(cx - 10.0f, cy - 2.0f, 3.3f, 4.3f, paw);
    out.fillEllipse(cx - 4.0f, cy - 8.5f, 3.4f, 4.6f, paw);
    out.fillEllipse(cx + 4.0f, cy - 8.5f, 3.4f, 4.6f, paw);
    out.fillEllipse(cx + 10.0f, cy - 2.0f, 3.3f, 4.3f, paw);
    // A dark outline round the disc so the hard edge reads on any background.
    out.strokeEllipse(cx, cy, 26.8f, 26.8f, rgb(0x4A2A05), 1.3f);
    return hardEdge(out);
}

// The left end of the caption tab: 16 by 33, the top and bottom lines of the tab's body, a rounded
// top-left corner and the face colour inside.
Canvas captionTabLeft() {
    Canvas c(16, 33);
    paintShape(
        c, [](float x, float y) { return roundBox(x, y, 0.0f, 0.0f, 40.0f, 60.0f, 9.0f); }, flat(kFrame), 1.0f,
        [](int, int y) {
            // A light band under the top line gives the tab a little relief.
            return y == 1 ? rgb(0xFFD9A8) : flat(kFace);
        });
    for (int x = 0; x < 16; ++x) c.setPixel(x, 32, flat(kFrame));
    return c;
}

// ---- Command buttons ----

using IconPainter = std::function<void(Canvas&, Rgba ink, Rgba halo)>;

// Three 26-pixel frames of an icon on the button face of each state.
Canvas buttonIcon(const IconPainter& paint, uint32_t ink) {
    std::vector<Canvas> frames;
    for (int state = 0; state < 3; ++state) {
        Canvas art(26, 26);
        const Rgba i = state == 2 ? rgb(0x8E7F6C) : state == 1 ? tg::lighten(rgb(ink), -0.15f) : rgb(ink);
        const Rgba h = state == 2 ? rgb(0xE2D6C6, 170) : rgb(0xFFF1D6, 190);
        paint(art, i, h);
        frames.push_back(onBackground(art, rgb(kButtonFace[state])));
    }
    return strip(frames);
}

// Strokes in ink over a pale halo offset down and right, the halos of all strokes first so that
// crossing strokes stay clean.
void strokesWithHalo(Canvas& c, const std::vector<std::vector<tg::PointF>>& strokes, Rgba ink, Rgba halo, float width) {
    for (const auto& pts : strokes)
        for (size_t k = 1; k < pts.size(); ++k)
            c.line(pts[k - 1].x + 0.7f, pts[k - 1].y + 0.9f, pts[k].x + 0.7f, pts[k].y + 0.9f, halo, width + 1.6f);
    for (const auto& pts : strokes) {
        for (size_t k = 1; k < pts.size(); ++k) c.line(pts[k - 1].x, pts[k - 1].y, pts[k].x, pts[k].y, ink, width);
        for (const tg::PointF& p : pts) c.fillCircle(p.x, p.y, width * 0.5f, ink);
    }
}

void paintOk(Canvas& c, Rgba ink, Rgba halo) { strokesWithHalo(c, {{{6.5f, 13.5f}, {11.0f, 18.5f}, {19.5f, 7.0f}}}, ink, halo, 3.6f); }

void paintCancel(Canvas& c, Rgba ink, Rgba halo) {
    strokesWithHalo(c, {{{7.5f, 7.5f}, {18.5f, 18.5f}}, {{18.5f, 7.5f}, {7.5f, 18.5f}}}, ink, halo, 3.4f);
}

void paintMinimise(Canvas& c, Rgba ink, Rgba halo) { strokesWithHalo(c, {{{7.5f, 18.0f}, {18.5f, 18.0f}}}, ink, halo, 3.4f); }

IconPainter helpPainter(const tg::FontFace* font) {
    return [font](Canvas& c, Rgba ink, Rgba halo) {
        c.strokeEllipse(13.0f, 13.0f, 10.0f, 10.0f, halo, 1.8f);
        c.strokeEllipse(12.6f, 12.6f, 9.6f, 9.6f, ink, 1.8f);
        if (!font) return;
        const int w = font->textWidth("?");
        const int x = 13 - w / 2, y = 13 - font->lineHeight() / 2;
        font->drawText(c, x + 1, y + 1, "?", halo);
        font->drawText(c, x, y, "?", ink);
    };
}

// The check mark of a check box: 13 by 13 per frame, drawn over the box's inside colour of each state.
Canvas checkMark() {
    std::vector<Canvas> frames;
    for (int state = 0; state < 3; ++state) {
        Canvas art(13, 13);
        const Rgba ink = state == 2 ? rgb(0x9A8F84) : rgb(0x2A1A08);
        art.line(2.6f, 6.6f, 5.3f, 9.4f, ink, 2.3f);
        art.line(5.3f, 9.4f, 10.4f, 3.0f, ink, 2.3f);
        Canvas frame = onBackground(art, rgb(kCheckInside[state]), 40);
        // The box's own lines stay visible.
        for (int k = 0; k < 13; ++k) {
            frame.setPixel(k, 0, tg::kTransparent);
            frame.setPixel(k, 12, tg::kTransparent);
            frame.setPixel(0, k, tg::kTransparent);
            frame.setPixel(12, k, tg::kTransparent);
        }
        frames.push_back(frame);
    }
    return strip(frames);
}

// ---- Slider ----

// The ramp over the slider's right end: a wedge that grows towards the larger values.
Canvas sliderRamp() {
    Canvas c(88, 16);
    c.fillPolygon({{1.0f, 14.5f}, {86.5f, 14.5f}, {86.5f, 1.0f}}, rgb(0x874B01));
    Canvas fill(88, 16);
    fill.fillPolygon({{5.0f, 13.3f}, {85.3f, 13.3f}, {85.3f, 3.2f}}, rgb(0xFFFFFF));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 88; ++x) {
            const Rgba m = fill.pixel(x, y);
            if (m.a == 0) continue;
            const Rgba g = tg::mix(rgb(0xFFE3B0), rgb(0xE0892A), float(x) / 87.0f);
            c.blendPixel(x, y, g, float(m.a) / 255.0f);
        }
    return onBackground(c, flat(kPanel));
}

// The pointer: a bevelled handle with grip lines that points down onto the groove.
Canvas sliderPointer() {
    Canvas c(21, 30);
    auto body = [](float x, float y) {
        const float box = roundBox(x, y, 1.0f, 0.0f, 20.0f, 21.0f, 4.0f);
        // The point: a triangle from (1, 17) and (20, 17) down to the tip at (10.5, 29.5).
        const float side = 0.796f * std::fabs(x - 10.5f) + 0.605f * (y - 29.5f);
        const float tip = std::max(side, 17.0f - y);
        return std::min(box, tip);
    };
    paintShape(c, body, rgb(0x5A3003), 1.2f, [](int x, int y) {
        const float t = float(y) / 29.0f;
        Rgba base = tg::mix(rgb(0xFFE2AE), rgb(0xC98432), t);
        if (x <= 3) base = tg::lighten(base, 0.25f);
        if (x >= 17) base = tg::lighten(base, -0.2f);
        return base;
    });
    for (int gx : {7, 10, 13}) {
        c.line(float(gx) + 0.5f, 5.0f, float(gx) + 0.5f, 15.0f, rgb(0x8A5418), 1.0f);
        c.line(float(gx) + 1.5f, 5.0f, float(gx) + 1.5f, 15.0f, rgb(0xFFF0D0), 1.0f);
    }
    return hardEdge(c);
}

// An end of the groove: 19 by 16, the groove's rows 6 to 13 in the colours the slider fills them
// with, closed by a rounded end and a small stop.
Canvas grooveEnd() {
    Canvas c(19, 16);
    for (int y = 6; y <= 13; ++y) {
        const int band = y <= 7 ? 0 : y <= 11 ? 1 : 2;
        for (int x = 0; x < 19; ++x) {
            const float d = roundBox(float(x) + 0.5f, float(y) + 0.5f, 6.0f, 6.0f, 40.0f, 14.0f, 3.5f);
            if (d > 0.0f) continue;
            c.setPixel(x, y, rgb(kGroove[band]));
        }
    }
    // The stop: a small bevelled post at the end of the groove.
    paintShape(
        c, [](float x, float y) { return roundBox(x, y, 1.0f, 1.0f, 6.0f, 15.0f, 2.0f); }, rgb(0x6B3A05), 1.0f,
        [](int x, int) { return x <= 2 ? rgb(0xF6C27A) : rgb(0xC98432); });
    return onBackground(c, flat(kPanel));
}

// ---- Scroll bar ----

Canvas scrollThumb() {
    Canvas c(20, 36);
    paintShape(
        c, [](float x, float y) { return roundBox(x, y, 0.0f, 0.0f, 20.0f, 36.0f, 4.0f); }, rgb(0x6B3A05), 1.2f,
        [](int x, int y) {
            Rgba base = tg::mix(rgb(0xFFE0A8), rgb(0xD08A34), float(x) / 19.0f);
            if (y <= 2) base = tg::lighten(base, 0.2f);
            if (y >= 33) base = tg::lighten(base, -0.15f);
            return base;
        });
    for (int gy : {13, 17, 21}) {
        c.line(5.0f, float(gy) + 0.5f, 15.0f, float(gy) + 0.5f, rgb(0x8A5418), 1.0f);
        c.line(5.0f, float(gy) + 1.5f, 15.0f, float(gy) + 1.5f, rgb(0xFFF0D0), 1.0f);
    }
    return onBackground(c, rgb(kScrollFill));
}

Canvas scrollArrow(bool up) {
    Canvas c(20, 20);
    paintShape(
        c, [](float x, float y) { return roundBox(x, y, 0.0f, 0.0f, 20.0f, 20.0f, 3.5f); }, rgb(0x6B3A05), 1.2f,
        [](int x, int y) {
            Rgba base = tg::mix(rgb(0xFFE0A8), rgb(0xD08A34), float(x + y) / 38.0f);
            return base;
        });
    std::vector<tg::PointF> tri = up ? std::vector<tg::PointF>{{10.0f, 5.0f}, {15.5f, 13.5f}, {4.5f, 13.5f}}
                                     : std::vector<tg::PointF>{{4.5f, 6.5f}, {15.5f, 6.5f}, {10.0f, 15.0f}};
    std::vector<tg::PointF> lit = tri;
    for (auto& p : lit) p.x += 0.8f, p.y += 0.8f;
    c.fillPolygon(lit, rgb(0xFFF0D0, 200));
    c.fillPolygon(tri, rgb(0x5A3003));
    return onBackground(c, rgb(kScrollFill));
}

// ---- Tabs ----

// The left end of a tab, 14 pixels wide, its edge in the two outer columns, which neighbouring tabs
// share. The selected one (39 rows) is drawn from the bar's top, so its two top rows meet the
// dialog's inner frame lines; at its foot it opens into the panel. The other (35 rows) sits 4 rows lower, carries the base line in
// its rows 33 and 34, and nothing below.
Canvas tabLeft(bool selected) {
    const int h = selected ? 39 : 35;
    Canvas c(14, h);
    const Rgba inside = flat(selected ? kPanel : kPassiveTab);
    paintShape(
        c, [](float x, float y) { return roundBox(x, y, 0.0f, 0.0f, 60.0f, 80.0f, 9.0f); }, flat(kFrame), 2.0f,
        [&](int, int y) {
            // A soft light band under the top border, as if the tab's edge catches the light.
            if (y == 2) return tg::mix(inside, rgb(0xFFFFFF), 0.35f);
            return inside;
        });
    if (selected) {
        for (int y = 37; y <= 38; ++y)
            for (int x = 0; x < 14; ++x) c.setPixel(x, y, x < 2 ? flat(kFrame) : inside);
    } else {
        for (int y = 33; y <= 34; ++y)
            for (int x = 0; x < 14; ++x) c.setPixel(x, y, flat(kFrame));
    }
    return c;
}

// ---- Legend scale ----

Canvas legendScale() {
    Canvas c(226, 21, rgb(0xEEE9C9));
    for (int i = 0; i < 10; ++i) {
        const float t = float(i) / 9.0f;
        const Rgba s = tg::mix(rgb(0xFFF5C0), rgb(0x8C1A0A), t);
        c.fillRect(1 + i * 224 / 10, 1, (i + 1) * 224 / 10 - i * 224 / 10, 19, s);
    }
    c.strokeRoundRect(0, 0, 226, 21, 0.0f, rgb(0x000000), 1.0f);
    return c;
}

struct Picture {
    std::string name;
    Canvas art;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: toolkit_art <output folder> <DejaVuSans-Bold.ttf>\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::string error;
    std::unique_ptr<tg::FontFace> bold = tg::FontFace::open(argv[2], 19, &error);
    if (!bold) {
        std::fprintf(stderr, "toolkit_art: %s\n", error.c_str());
        return 1;
    }

    std::vector<Picture> pictures;
    pictures.push_back({"dlgrtorn.qib", cornerSeal()});
    pictures.push_back({"dlgtl.qib", captionTabLeft()});
    pictures.push_back({"dlgtr.qib", mirrored(captionTabLeft())});
    pictures.push_back({"dlgok.qib", buttonIcon(paintOk, 0x1E5E14)});
    pictures.push_back({"dlgcan.qib", buttonIcon(paintCancel, 0x8E1A0C)});
    pictures.push_back({"dlghlp.qib", buttonIcon(helpPainter(bold.get()), 0x4A2A05)});
    pictures.push_back({"dlgmin.qib", buttonIcon(paintMinimise, 0x4A2A05)});
    pictures.push_back({"dlgchk.qib", checkMark()});
    pictures.push_back({"sldtri.qib", sliderRamp()});
    pictures.push_back({"sldptr.qib", sliderPointer()});
    pictures.push_back({"sld_l.qib", grooveEnd()});
    pictures.push_back({"sld_r.qib", mirrored(grooveEnd())});
    pictures.push_back({"scrlptr.qib", scrollThumb()});
    pictures.push_back({"scrl_t.qib", scrollArrow(true)});
    pictures.push_back({"scrl_b.qib", scrollArrow(false)});
    pictures.push_back({"tab_ar.qib", tabLeft(true)});
    pictures.push_back({"tab_al.qib", mirrored(tabLeft(true))});
    pictures.push_back({"tab_pr.qib", mirrored(tabLeft(false))});
    pictures.push_back({"tab_pl.qib", tabLeft(false)});
    pictures.push_back({"leg_sc.qib", legendScale()});

    // One palette for all: entry 0 transparent, the exact colours at the end, the rest quantised.
    tg::QuantizeOptions options;
    options.transparentIndex = 0;
    options.colours = 256 - int(kExact.size());
    std::vector<const Canvas*> all;
    for (const Picture& p : pictures) all.push_back(&p.art);
    tg::Palette palette = tg::makePalette(all, options);
    for (size_t i = 0; i < kExact.size(); ++i) palette.colours[256 - kExact.size() + i] = rgb(kExact[i]);
    options.colours = 256;

    int failures = 0;
    for (const Picture& p : pictures) {
        // Flat art draws fastest as 8-bit runs through the palette; shaded art, whose runs are a
        // pixel or two long, as 16-bit pixels with a colour key (and it keeps its exact colours).
        // Measured on the graphics library: a run costs about a sixth of a 16-bit row.
        const tg::IndexedImage indexed = tg::mapToPalette(p.art, palette, options);
        const size_t runs = tg::encodeRle(indexed).size() / 2;
        const std::vector<uint8_t> block =
            runs > 6 * size_t(p.art.height()) ? tg::writeQib565(p.art, true) : tg::writeQibRle(indexed);
        if (block.empty() || !tg::writeFile(out + "/" + p.name, block, &error)) {
            std::fprintf(stderr, "toolkit_art: %s: %s\n", p.name.c_str(), block.empty() ? "empty picture" : error.c_str());
            ++failures;
        }
    }
    if (!tg::writeFile(out + "/dlg.pal", tg::paletteFile(palette), &error)) {
        std::fprintf(stderr, "toolkit_art: dlg.pal: %s\n", error.c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}
