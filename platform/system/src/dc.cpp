// The small drawing context of the loading picture: fills, an ellipse and one line of text in
// the system font, drawn into the window's 32-bit canvas.
#include <algorithm>
#include <cmath>

#include "internal.h"

namespace sys {
namespace {

struct SystemGlyph {
    uint8_t advance;
    uint16_t rows[16]; // bit 15 is the leftmost column
};
constexpr int kGlyphHeight = 16;

// kSystemFont[224]: the glyphs of bytes 0x20..0xFF, made at build time from a TrueType font.
#include "system_font.inc"

bool valid(Dc* dc) { return dc && dc->window && isWindow(dc->window); }

void fillSpan(Window& w, int y, int x0, int x1, uint32_t colour) {
    if (y < 0 || y >= w.clientH) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, w.clientW);
    if (x0 >= x1) return;
    uint32_t* row = &w.canvas[static_cast<size_t>(y) * w.clientW];
    std::fill(row + x0, row + x1, colour & 0xFFFFFF);
    w.canvasDirty = true;
}

} // namespace

Dc* windowDc(Window* w) { return isWindow(w) ? &w->dc : nullptr; }

void dcFill(Dc* dc, const Rect& r, uint32_t colour) {
    if (!valid(dc)) return;
    for (int y = r.top; y < r.bottom; ++y) fillSpan(*dc->window, y, r.left, r.right, colour);
}

void dcMaskedCopy(Dc* dc, int x, int y, const uint32_t* rgb, int width, int height, const uint8_t* mask) {
    if (!valid(dc) || !rgb || width <= 0 || height <= 0) return;
    Window& w = *dc->window;
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t(x) + width, w.clientW);
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(int64_t(y) + height, w.clientH);
    for (int64_t py = y0; py < y1; ++py) {
        const size_t src = size_t(py - y) * size_t(width);
        uint32_t* row = &w.canvas[size_t(py) * size_t(w.clientW)];
        for (int64_t px = x0; px < x1; ++px) {
            const size_t at = src + size_t(px - x);
            if (!mask || !mask[at]) row[px] = rgb[at] & 0xFFFFFF;
        }
        if (x0 < x1) w.canvasDirty = true;
    }
}

void dcFillEllipse(Dc* dc, int left, int top, int right, int bottom, uint32_t colour) {
    if (!valid(dc) || right <= left || bottom <= top) return;
    Window& w = *dc->window;
    // The box is half open, as the original's: each row's span is sampled at the pixel centre.
    double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    int y0 = std::max(top, 0), y1 = std::min(bottom, w.clientH);
    for (int y = y0; y < y1; ++y) {
        double dy = (y + 0.5 - cy) / ry;
        double k = 1.0 - dy * dy;
        if (k <= 0.0) continue;
        double half = rx * std::sqrt(k);
        fillSpan(w, y, static_cast<int>(std::lrint(cx - half)), static_cast<int>(std::lrint(cx + half)), colour);
    }
}

void dcDrawTextCentred(Dc* dc, const Rect& r, const std::string& text1252, uint32_t colour) {
    if (!valid(dc)) return;
    Window& w = *dc->window;
    auto glyph = [](unsigned char ch) -> const SystemGlyph* {
        if (ch < 0x20) return nullptr;
        return &kSystemFont[ch - 0x20];
    };
    int width = 0;
    for (unsigned char ch : text1252)
        if (const SystemGlyph* g = glyph(ch)) width += g->advance;
    // One line, centred both ways and not clipped to the rectangle (only to the window).
    int x = r.left + ((r.right - r.left) - width) / 2;
    int y = r.top + ((r.bottom - r.top) - kGlyphHeight) / 2;
    uint32_t c = colour & 0xFFFFFF;
    for (unsigned char ch : text1252) {
        const SystemGlyph* g = glyph(ch);
        if (!g) continue;
        for (int row = 0; row < kGlyphHeight; ++row) {
            int py = y + row;
            if (py < 0 || py >= w.clientH || !g->rows[row]) continue;
            uint32_t* dst = &w.canvas[static_cast<size_t>(py) * w.clientW];
            for (int col = 0; col < 16; ++col) {
                if (!(g->rows[row] & (0x8000u >> col))) continue;
                int px = x + col;
                if (px >= 0 && px < w.clientW) dst[px] = c;
            }
        }
        x += g->advance;
        w.canvasDirty = true;
    }
}

} // namespace sys
