// Draws the pictures of the game's flow into one folder: the main menu's title and the two logos
// (each with a palette of its own), the pictures of the save and load dialogs, the final screen's
// rating medal, its send button icon and the membership button.
//
//   menus_art <output folder> <DejaVuSans-Bold.ttf> <DejaVuSans.ttf>
//
// Every picture is 16-bit; those that sit on the dialog panel are blended onto its colour, the
// title and the logos over the shaded screen keep a hard edge and a colour key.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tg/canvas.h"
#include "tg/file_io.h"
#include "tg/font_face.h"
#include "tg/palette.h"
#include "tg/qib.h"

#include "../screen/art_util.h"

namespace {

using tg::Canvas;
using tg::PointF;
using tg::Rgba;
using tg::rgb;

constexpr uint32_t kPanel = 0xFFE1BF; // the dialog panel the pictures stand on
constexpr uint32_t kButtonFace[3] = {0xEFA03F, 0xE79840, 0xC4AF98};
constexpr uint32_t kFur = 0xE0A040, kFurDark = 0xB8731E, kSpot = 0x3A2410, kInk = 0x4A2A05;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Blended onto a colour and made opaque where the cover reaches minAlpha; the rest transparent.
// Over the panel's own colour (minAlpha 10) it sits on the dialog seamlessly; over a dark fringe
// (minAlpha 100) its edge stays hard wherever it is drawn.
Canvas flattenOver(const Canvas& art, Rgba background, uint8_t minAlpha) {
    Canvas out(art.width(), art.height());
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const Rgba p = art.pixel(x, y);
            if (p.a < minAlpha) continue;
            Canvas one(1, 1, background);
            one.blendPixel(0, 0, p);
            Rgba q = one.pixel(0, 0);
            q.a = 255;
            out.setPixel(x, y, q);
        }
    return out;
}
Canvas onBackground(const Canvas& art, Rgba background) { return flattenOver(art, background, 10); }
Canvas hardEdge(const Canvas& art, Rgba fringe) { return flattenOver(art, fringe, 100); }

Rgba greyed(Rgba c, float amount) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    auto m = [&](uint8_t v) { return uint8_t(std::lrint(v + (l - v) * amount)); };
    return Rgba{m(c.r), m(c.g), m(c.b), c.a};
}

Canvas greyedCanvas(const Canvas& c, float amount) {
    Canvas out(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) out.setPixel(x, y, greyed(c.pixel(x, y), amount));
    return out;
}

// A leopard's paw print: the pad and four toes, centred at (cx, cy), s the pad's width.
void pawPrint(Canvas& c, float cx, float cy, float s, Rgba ink) {
    c.fillEllipse(cx, cy + s * 0.18f, s * 0.5f, s * 0.4f, ink);
    const float toes[4][2] = {{-0.55f, -0.42f}, {-0.2f, -0.7f}, {0.2f, -0.7f}, {0.55f, -0.42f}};
    for (const auto& t : toes) c.fillEllipse(cx + t[0] * s, cy + t[1] * s, s * 0.17f, s * 0.21f, ink);
}

// Rosettes of a leopard's coat scattered over a rectangle (a fixed pattern, so builds match).
void rosettes(Canvas& c, int x, int y, int w, int h, float size, Rgba ink, uint32_t seed) {
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    const int count = int(float(w) * float(h) / (size * size * 5.0f));
    for (int i = 0; i < count; ++i) {
        const float px = float(x) + next() * float(w), py = float(y) + next() * float(h);
        const float r = size * (0.35f + 0.3f * next());
        for (int k = 0; k < 4; ++k) {
            const float a = float(k) * 1.5708f + next() * 0.6f;
            c.fillEllipse(px + std::cos(a) * r, py + std::sin(a) * r, r * 0.42f, r * 0.3f, ink);
        }
    }
}

// Taiga hills with fir trees under an evening sky, in a rounded frame.
Canvas taigaScene(int w, int h) {
    Canvas c(w, h);
    c.gradientRect(0, 0, w, h, rgb(0x6FA7D8), rgb(0xF6D7A0));
    c.fillCircle(float(w) * 0.75f, float(h) * 0.32f, float(h) * 0.09f, rgb(0xFFF2C8));
    auto hill = [&](float base, float amp, float freq, float phase, Rgba colour) {
        for (int x = 0; x < w; ++x) {
            const float top = base + amp * std::sin(float(x) * freq + phase) + amp * 0.4f * std::sin(float(x) * freq * 2.7f);
            c.fillRect(x, int(top), 1, h - int(top), colour);
        }
    };
    hill(float(h) * 0.52f, float(h) * 0.05f, 0.035f, 0.5f, rgb(0x6F8FA0));
    hill(float(h) * 0.62f, float(h) * 0.06f, 0.028f, 2.0f, rgb(0x4C7658));
    // Fir trees along the near slope.
    for (int i = 0; i < 14; ++i) {
        const float tx = float(w) * (float(i) + 0.3f * float(i % 3)) / 13.0f;
        const float base = float(h) * (0.82f + 0.05f * std::sin(float(i) * 1.7f));
        const float th = float(h) * (0.16f + 0.05f * float((i * 7) % 3));
        c.fillPolygon({{tx, base - th}, {tx - th * 0.28f, base}, {tx + th * 0.28f, base}}, rgb(0x1F4A2E));
        c.fillRect(int(tx) - 1, int(base), 3, 4, rgb(0x3B2A18));
    }
    hill(float(h) * 0.86f, float(h) * 0.02f, 0.05f, 1.0f, rgb(0x2F5A36));
    return c;
}

void roundFrame(Canvas& c, int w, int h) {
    // Cut the corners and frame the picture in the dialog's brown.
    Canvas mask(w, h);
    mask.fillRoundRect(0, 0, w, h, 12.0f, rgb(0xFFFFFF));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = c.pixel(x, y);
            p.a = uint8_t(p.a * mask.pixel(x, y).a / 255);
            c.setPixel(x, y, p);
        }
    c.strokeRoundRect(0, 0, w, h, 12.0f, rgb(0x874B01), 3.0f);
}

// The save and load dialogs' picture: the scene with a field journal and an arrow into it (save)
// or out of it (load).
Canvas slotPicture(bool save, const tg::FontFace* font) {
    const int w = 230, h = 250;
    Canvas c = taigaScene(w, h);
    // The journal.
    const int bx = 50, by = 120, bw = 130, bh = 96;
    c.fillRoundRect(bx + 4, by + 5, bw, bh, 6.0f, rgb(0x000000, 90));
    c.fillRoundRect(bx, by, bw, bh, 6.0f, rgb(0x7A4A1C));
    c.fillRoundRect(bx + 6, by + 4, bw - 12, bh - 8, 4.0f, rgb(0xF8EBCF));
    c.line(float(bx + bw / 2), float(by + 4), float(bx + bw / 2), float(by + bh - 4), rgb(0x9C7A50), 2.0f);
    for (int k = 0; k < 5; ++k) {
        const float ly = float(by + 18 + k * 14);
        c.line(float(bx + 14), ly, float(bx + bw / 2 - 8), ly, rgb(0xB89C78), 1.2f);
    }
    pawPrint(c, float(bx + bw * 3 / 4), float(by + bh / 2 + 4), 26.0f, rgb(kSpot));
    // The arrow.
    const float ax = float(bx + bw / 2);
    const Rgba arrow = save ? rgb(0x1E5E14) : rgb(0x1C4F8E);
    const float top = 40.0f, tip = save ? float(by + 8) : top, tail = save ? top : float(by + 8);
    c.line(ax, tail, ax, tip + (save ? -16.0f : 16.0f), rgb(0xFFFFFF, 200), 14.0f);
    c.line(ax, tail, ax, tip + (save ? -16.0f : 16.0f), arrow, 9.0f);
    const float d = save ? -1.0f : 1.0f;
    c.fillPolygon({{ax, tip}, {ax - 18.0f, tip + d * 24.0f}, {ax + 18.0f, tip + d * 24.0f}}, arrow);
    if (font) {
        const char* label = save ? "SAVE" : "LOAD";
        font->drawTextCentred(c, w / 2 + 1, h - 28 + 1, label, rgb(0x000000, 140));
        font->drawTextCentred(c, w / 2, h - 28, label, rgb(0xFFF6E0));
    }
    roundFrame(c, w, h);
    return onBackground(c, rgb(kPanel));
}

// A disc shaded from a light spot at its upper left to its rim, anti-aliased at the edge.
void shadedDisc(Canvas& c, float cx, float cy, float r, Rgba light, Rgba dark) {
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float cover = clamp01(r - d + 0.5f);
            if (cover <= 0.0f) continue;
            const float lx = dx + r * 0.35f, ly = dy + r * 0.35f;
            const float t = clamp01(std::sqrt(lx * lx + ly * ly) / (r * 1.6f));
            c.blendPixel(x, y, tg::mix(light, dark, t), cover);
        }
}

// The final screen's medal: a ribbon and a golden disc with a paw print.
Canvas ratingMedal() {
    const int w = 84, h = 110;
    Canvas c(w, h);
    c.fillPolygon({{22, 0}, {40, 0}, {52, 52}, {34, 52}}, rgb(0x1F6B3A));
    c.fillPolygon({{62, 0}, {44, 0}, {32, 52}, {50, 52}}, rgb(0x2F8A4E));
    const float cx = 42.0f, cy = 70.0f, r = 36.0f;
    c.fillCircle(cx + 2.0f, cy + 3.0f, r, rgb(0x000000, 70));
    shadedDisc(c, cx, cy, r, rgb(0xFFF1A8), rgb(0xB07A10));
    c.strokeEllipse(cx, cy, r - 1.5f, r - 1.5f, rgb(0x8A5A08), 2.5f);
    c.strokeEllipse(cx, cy, r - 7.0f, r - 7.0f, rgb(0xE8C050), 1.5f);
    pawPrint(c, cx, cy + 3.0f, 26.0f, rgb(0x6A4206));
    return onBackground(c, rgb(kPanel));
}

// The icon of the final screen's send button: a letter with a paw seal, three 26-pixel frames on
// the button face of each state.
Canvas sendIcon() {
    std::vector<Canvas> frames;
    for (int state = 0; state < 3; ++state) {
        Canvas art(26, 26);
        const Rgba paper = state == 2 ? rgb(0xE6DDD2) : rgb(0xFFF8E8);
        const Rgba ink = state == 2 ? rgb(0x8E7F6C) : state == 1 ? rgb(0x3A2004) : rgb(kInk);
        const float o = state == 1 ? 1.0f : 0.0f;
        art.fillRect(int(4 + o), int(7 + o), 19, 14, rgb(0x000000, 60));
        art.fillRect(int(3 + o), int(6 + o), 19, 13, paper);
        art.line(3.5f + o, 6.5f + o, 12.5f + o, 13.5f + o, ink, 1.4f);
        art.line(21.5f + o, 6.5f + o, 12.5f + o, 13.5f + o, ink, 1.4f);
        art.strokeRoundRect(int(3 + o), int(6 + o), 19, 13, 1.0f, ink, 1.2f);
        art.fillCircle(17.5f + o, 17.0f + o, 4.5f, state == 2 ? rgb(0xA89888) : rgb(0xB0281A));
        pawPrint(art, 17.5f + o, 17.5f + o, 4.0f, rgb(0xFFE0C0));
        frames.push_back(onBackground(art, rgb(kButtonFace[state])));
    }
    return art::stack(frames);
}

// The membership button: a round badge with a leopard's face and "Join", three 106-pixel frames
// (normal, pressed, disabled).
Canvas leopardFace(int size) {
    Canvas c(size, size);
    const float s = float(size), cx = s * 0.5f, cy = s * 0.54f;
    c.fillCircle(cx - s * 0.27f, cy - s * 0.26f, s * 0.1f, rgb(kFurDark));
    c.fillCircle(cx + s * 0.27f, cy - s * 0.26f, s * 0.1f, rgb(kFurDark));
    c.fillCircle(cx - s * 0.27f, cy - s * 0.26f, s * 0.05f, rgb(0xF0C8A0));
    c.fillCircle(cx + s * 0.27f, cy - s * 0.26f, s * 0.05f, rgb(0xF0C8A0));
    c.fillEllipse(cx, cy, s * 0.36f, s * 0.32f, rgb(kFur));
    c.fillEllipse(cx, cy + s * 0.12f, s * 0.2f, s * 0.15f, rgb(0xFBEBD2));
    Canvas spots(size, size);
    rosettes(spots, int(cx - s * 0.34f), int(cy - s * 0.3f), int(s * 0.68f), int(s * 0.3f), s * 0.07f, rgb(kSpot), 7u);
    Canvas mask(size, size);
    mask.fillEllipse(cx, cy - s * 0.02f, s * 0.34f, s * 0.28f, rgb(0xFFFFFF));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba p = spots.pixel(x, y);
            const bool muzzle = std::hypot(float(x) - cx, (float(y) - cy - s * 0.12f) * 1.3f) < s * 0.2f;
            if (p.a && mask.pixel(x, y).a > 128 && !muzzle) c.blendPixel(x, y, p);
        }
    c.fillEllipse(cx - s * 0.13f, cy - s * 0.03f, s * 0.06f, s * 0.04f, rgb(0xD8C040));
    c.fillEllipse(cx + s * 0.13f, cy - s * 0.03f, s * 0.06f, s * 0.04f, rgb(0xD8C040));
    c.fillEllipse(cx - s * 0.13f, cy - s * 0.03f, s * 0.015f, s * 0.035f, rgb(0x101010));
    c.fillEllipse(cx + s * 0.13f, cy - s * 0.03f, s * 0.015f, s * 0.035f, rgb(0x101010));
    c.fillPolygon({{cx - s * 0.05f, cy + s * 0.06f}, {cx + s * 0.05f, cy + s * 0.06f}, {cx, cy + s * 0.11f}}, rgb(0x8A4A3A));
    c.line(cx, cy + s * 0.11f, cx, cy + s * 0.16f, rgb(0x5A3020), 1.2f);
    c.line(cx, cy + s * 0.16f, cx - s * 0.06f, cy + s * 0.19f, rgb(0x5A3020), 1.2f);
    c.line(cx, cy + s * 0.16f, cx + s * 0.06f, cy + s * 0.19f, rgb(0x5A3020), 1.2f);
    return c;
}

Canvas memberButton(const tg::FontFace* font) {
    const int size = 106;
    Canvas face = leopardFace(64);
    std::vector<Canvas> frames;
    for (int state = 0; state < 3; ++state) {
        Canvas c(size, size);
        const float o = state == 1 ? 2.0f : 0.0f;
        c.fillCircle(54.0f, 55.0f, 50.0f, rgb(0x000000, 80));
        shadedDisc(c, 52.0f + o, 52.0f + o, 50.0f, rgb(0x5FB070), rgb(0x1D5A2C));
        c.strokeEllipse(52.0f + o, 52.0f + o, 48.5f, 48.5f, rgb(0xE8C050), 2.5f);
        c.blit(face, int(20 + o), int(10 + o));
        if (font) {
            font->drawTextCentred(c, int(53 + o), int(73 + o), "JOIN", rgb(0x000000, 150));
            font->drawTextCentred(c, int(52 + o), int(72 + o), "JOIN", rgb(0xFFF6E0));
        }
        frames.push_back(state == 2 ? greyedCanvas(onBackground(c, rgb(kPanel)), 0.75f) : onBackground(c, rgb(kPanel)));
    }
    return art::stack(frames);
}

// The title over the main menu: the game's name in leopard-coat letters with a subtitle.
Canvas titlePicture(const tg::FontFace* big, const tg::FontFace* small) {
    const int w = 380, h = 170;
    Canvas c(w, h);
    if (!big) return c;
    const char* name = "TAIGA RUN";
    const int tw = big->textWidth(name);
    const int x = (w - tw) / 2, y = 18;
    Canvas letters(w, h);
    big->drawText(letters, x, y, name, rgb(0xFFFFFF));
    // A dark outline, a drop shadow, then the coat inside the letters.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            if (dx * dx + dy * dy > 10) continue;
            for (int yy = 0; yy < h; ++yy)
                for (int xx = 0; xx < w; ++xx) {
                    const Rgba p = letters.pixel(xx - dx, yy - dy);
                    if (p.a) c.blendPixel(xx, yy, rgb(0x2A1606), float(p.a) / 255.0f);
                }
        }
    Canvas coat(w, h);
    coat.gradientRect(0, 0, w, h / 2 + 20, rgb(0xF8C860), rgb(0xC07820));
    rosettes(coat, 0, 0, w, h, 9.0f, rgb(kSpot), 11u);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            const Rgba p = letters.pixel(xx, yy);
            if (p.a) c.blendPixel(xx, yy, coat.pixel(xx, yy), float(p.a) / 255.0f);
        }
    if (small) {
        const char* sub = "Save the Far Eastern leopard";
        small->drawTextCentred(c, w / 2 + 2, 122, sub, rgb(0x000000, 200));
        small->drawTextCentred(c, w / 2, 120, sub, rgb(0xFFF0D0));
    }
    pawPrint(c, 40.0f, 140.0f, 16.0f, rgb(0xF0C060));
    pawPrint(c, 340.0f, 140.0f, 16.0f, rgb(0xF0C060));
    return hardEdge(c, rgb(0x2A1606));
}

// The fund's logo: a round seal with a paw print and the fund's name.
Canvas fundLogo(const tg::FontFace* font) {
    const int w = 150, h = 120;
    Canvas c(w, h);
    c.fillCircle(75.0f, 52.0f, 44.0f, rgb(0x000000, 90));
    shadedDisc(c, 73.0f, 50.0f, 44.0f, rgb(0xFFF4DA), rgb(0xE0B070));
    c.strokeEllipse(73.0f, 50.0f, 42.0f, 42.0f, rgb(0x1F5A2E), 3.0f);
    c.strokeEllipse(73.0f, 50.0f, 36.0f, 36.0f, rgb(0x1F5A2E), 1.2f);
    pawPrint(c, 73.0f, 54.0f, 34.0f, rgb(0x1F5A2E));
    if (font) {
        font->drawTextCentred(c, 76, 97, "LEOPARD FUND", rgb(0x000000, 200));
        font->drawTextCentred(c, 75, 96, "LEOPARD FUND", rgb(0xFFE6B0));
    }
    return hardEdge(c, rgb(0x102010));
}

// The makers' sign in the lower left corner: a small fir and the makers' line.
Canvas makerLogo(const tg::FontFace* font) {
    // On a plate of its own: the logo stands over the panel's engraved line in the screen's corner,
    // and a see-through background let the two captions run into each other.
    const int w = 230, h = 50;
    Canvas c(w, h);
    c.fillRoundRect(0, 0, w, h, 6.0f, rgb(0x8A6A3A));
    c.fillRoundRect(2, 2, w - 4, h - 4, 5.0f, rgb(0x3B2614));
    c.gradientRect(4, 4, w - 8, h - 8, rgb(0x4A311B), rgb(0x2E1D0F));
    c.fillPolygon({{20, 4}, {8, 24}, {14, 24}, {5, 38}, {35, 38}, {26, 24}, {32, 24}}, rgb(0x2F7A44));
    c.fillRect(18, 38, 5, 5, rgb(0x6A4A2A));
    if (font) {
        font->drawText(c, 45, 13, "Taiga Run developers", rgb(0x000000, 200));
        font->drawText(c, 44, 12, "Taiga Run developers", rgb(0xF2E2C0));
    }
    return hardEdge(c, rgb(0x102010));
}

struct Picture {
    std::string name;
    Canvas art;
    bool keyed;
    std::string palette; // a palette file of its own, or empty
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: menus_art <output folder> <DejaVuSans-Bold.ttf> <DejaVuSans.ttf>\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::string error;
    auto open = [&](const char* path, int size) {
        std::unique_ptr<tg::FontFace> f = tg::FontFace::open(path, size, &error);
        if (!f) std::fprintf(stderr, "menus_art: %s\n", error.c_str());
        return f;
    };
    auto title = open(argv[2], 64), bold18 = open(argv[2], 18), bold13 = open(argv[2], 13), bold11 = open(argv[2], 11);
    auto regular16 = open(argv[3], 16), regular13 = open(argv[3], 13);
    if (!title || !bold18 || !bold13 || !bold11 || !regular16 || !regular13) return 1;

    std::vector<Picture> pictures;
    pictures.push_back({"img_save.dib", slotPicture(true, bold18.get()), false, ""});
    pictures.push_back({"img_load.dib", slotPicture(false, bold18.get()), false, ""});
    pictures.push_back({"ratlog.dib", ratingMedal(), true, ""});
    pictures.push_back({"ratsav.qib", sendIcon(), true, ""});
    pictures.push_back({"ratmem.qib", memberButton(bold13.get()), true, ""});
    pictures.push_back({"title.qib", titlePicture(title.get(), regular16.get()), true, "title.pal"});
    pictures.push_back({"zlogo.qib", fundLogo(bold11.get()), true, "zlogo.pal"});
    pictures.push_back({"klogo.qib", makerLogo(regular13.get()), true, "klogo.pal"});

    int failures = 0;
    for (const Picture& p : pictures) {
        if (!tg::writeFile(out + "/" + p.name, tg::writeQib565(p.art, p.keyed), &error)) {
            std::fprintf(stderr, "menus_art: %s: %s\n", p.name.c_str(), error.c_str());
            ++failures;
        }
        if (p.palette.empty()) continue;
        // The pictures are 16-bit; their palette files hold their colours for whoever wants one.
        tg::QuantizeOptions options;
        options.colours = 256;
        const tg::Palette palette = tg::makePalette({&p.art}, options);
        if (!tg::writeFile(out + "/" + p.palette, tg::paletteFile(palette), &error)) {
            std::fprintf(stderr, "menus_art: %s: %s\n", p.palette.c_str(), error.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
