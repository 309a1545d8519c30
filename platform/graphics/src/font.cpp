// Bitmap fonts: 256 glyphs of 8-bit coverage, one per 1252 byte, blended in the text colour.
#include <algorithm>
#include <cstring>

#include "internal.h"
#include "kernels.h"

namespace og {
namespace {

constexpr int kMaxGlyphSide = 1024;
constexpr int kMaxAdvance = 4096;
constexpr size_t kCoverageSlack = 16;

} // namespace

// Checks the whole font before registering it: a bad header or a single bad glyph returns null,
// and the unique_ptr frees the half-built font. The coverage is copied, so p need not outlive the
// call. The caller owns the result and releases it through ogFree.
OgFont* parseFont(const uint8_t* p, size_t size) {
    if (!p || size < ogfmt::kFontHeaderBytes || std::memcmp(p, ogfmt::kFontMagic, 4) != 0) return nullptr;
    if (ogfmt::rd32(p + 4) != ogfmt::kFontVersion) return nullptr;
    const int32_t lineHeight = static_cast<int32_t>(ogfmt::rd32(p + 8));
    const int32_t ascent = static_cast<int32_t>(ogfmt::rd32(p + 12));
    const uint32_t glyphCount = ogfmt::rd32(p + 20);
    const uint32_t tableOffset = ogfmt::rd32(p + 24);
    const uint32_t dataOffset = ogfmt::rd32(p + 28);
    if (lineHeight < 0 || lineHeight > kMaxGlyphSide || ascent < -kMaxGlyphSide || ascent > kMaxGlyphSide)
        return nullptr;
    if (glyphCount != ogfmt::kFontGlyphs) return nullptr;
    // Dividing the bytes left behind the offset, instead of multiplying and adding, cannot
    // overflow. The 256 glyphs of 16 bytes need 4096 bytes there.
    if (tableOffset > size || (size - tableOffset) / ogfmt::kGlyphBytes < glyphCount) return nullptr;
    if (dataOffset > size) return nullptr;
    const size_t dataBytes = size - dataOffset;

    auto font = std::make_unique<OgFont>();
    font->lineHeight = lineHeight;
    font->ascent = ascent;
    for (uint32_t i = 0; i < glyphCount; ++i) {
        const uint8_t* g = p + tableOffset + i * ogfmt::kGlyphBytes;
        OgFont::Glyph& out = font->glyphs[i];
        out.advance = static_cast<int16_t>(ogfmt::rd16(g));
        out.bearing = static_cast<int16_t>(ogfmt::rd16(g + 2));
        out.top = static_cast<int16_t>(ogfmt::rd16(g + 4));
        out.width = ogfmt::rd16(g + 6);
        out.height = ogfmt::rd16(g + 8);
        out.offset = ogfmt::rd32(g + 12);
        if (out.advance < -kMaxAdvance || out.advance > kMaxAdvance) return nullptr;
        if (out.width > kMaxGlyphSide || out.height > kMaxGlyphSide) return nullptr;
        const uint64_t cells = uint64_t(out.width) * uint64_t(out.height);
        // Testing cells first keeps the subtraction from wrapping. With 100 data bytes, an 8x10
        // glyph may start no later than offset 20. ogDrawText relies on this and does not check
        // coverage offsets again.
        if (cells > dataBytes || out.offset > dataBytes - cells) return nullptr;
        font->maxAdvance = std::max(font->maxAdvance, out.advance);
    }
    // Zero bytes behind the last glyph let the text kernel read whole vectors there.
    font->coverage.assign(p + dataOffset, p + size);
    font->coverage.resize(font->coverage.size() + kCoverageSlack, 0);
    OgFont* result = font.release();
    registerFont(result);
    return result;
}

} // namespace og

using og::IRect;

void ogInitTextStyle(OgFont* font, OgTextStyle* style) {
    if (!style) return;
    // The registry is asked before font is dereferenced, so a null or already freed pointer gives
    // a null font and zero sizes.
    const bool ok = og::isFont(font);
    style->font = ok ? font : nullptr;
    style->height = ok ? font->lineHeight : 0;
    style->originX = 0;
    style->maxWidth = ok ? font->maxAdvance : 0;
}

int ogTextWidth(const OgTextStyle* style, const char* text) {
    if (!style || !text || !og::isFont(style->font)) return 0;
    int64_t w = 0;
    for (const unsigned char* t = reinterpret_cast<const unsigned char*>(text); *t; ++t)
        w += style->font->glyphs[*t].advance;
    return static_cast<int>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

// Walks a pen through the text, cuts each glyph to the clip, blends what is left and marks one
// bounding rectangle as dirty. The width returned is the sum of the advances, clipped glyphs
// included, so it matches ogTextWidth.
int ogDrawText(OgSurface* s, const OgTextStyle* style, const char* text, int x, int y) {
    if (!s || !style || !text || !og::isFont(style->font)) return 0;
    const OgFont& font = *style->font;
    const uint16_t colour = static_cast<uint16_t>(style->colour);
    const uint32_t level = s->level();
    const og::Kernels& k = og::kernels();
    const IRect& clip = s->clip;
    IRect drawn;
    int64_t pen = x;
    for (const unsigned char* t = reinterpret_cast<const unsigned char*>(text); *t; ++t) {
        const OgFont::Glyph& g = font.glyphs[*t];
        const int64_t gx = pen + g.bearing, gy = int64_t(y) + g.top;
        // Advances before the skips below, so blank and clipped glyphs still take up their space.
        pen += g.advance;
        if (g.width == 0 || g.height == 0 || level == 0) continue;
        const int64_t x1 = std::max<int64_t>(gx, clip.x1), x2 = std::min<int64_t>(gx + g.width - 1, clip.x2);
        const int64_t y1 = std::max<int64_t>(gy, clip.y1), y2 = std::min<int64_t>(gy + g.height - 1, clip.y2);
        if (x1 > x2 || y1 > y2) continue;
        // Steps over the rows and columns that the clip cuts off: a glyph at gx -3 with clip.x1 at
        // 0 starts 3 bytes into its row, while g.width stays the row step.
        const uint8_t* cov = font.coverage.data() + g.offset + (y1 - gy) * g.width + (x1 - gx);
        // Room for whole vectors: 15 pixels right of the glyph on the surface row (the coverage has
        // its padding).
        const bool slack = x2 + 16 <= og::kWidth;
        // slack holds up to x2 = 1008, where x2 + 15 is column 1023, the last one of the row.
        k.coverage(s->row(static_cast<int>(y1)) + x1, og::kWidth, cov, g.width, static_cast<int>(x2 - x1 + 1),
                   static_cast<int>(y2 - y1 + 1), colour, level, slack);
        const IRect r{int(x1), int(y1), int(x2), int(y2)};
        drawn = drawn.empty() ? r
                              : IRect{std::min(drawn.x1, r.x1), std::min(drawn.y1, r.y1), std::max(drawn.x2, r.x2),
                                      std::max(drawn.y2, r.y2)};
    }
    // Still empty when no glyph was visible, and mark ignores an empty rectangle.
    s->dirty.mark(drawn);
    return static_cast<int>(std::clamp<int64_t>(pen - x, INT32_MIN, INT32_MAX));
}
