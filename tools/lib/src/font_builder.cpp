#include "tg/font_builder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "og/formats.h"
#include "tg/cp1252.h"

namespace tg {

bool isEmpty1252(uint8_t byte) { return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && cp1252ToCodePoint(byte) == 0); }

bool buildFont(const std::string& ttf, int pixelSize, const FontBuildOptions& options, std::vector<uint8_t>& out,
               FontBuildReport* report, std::string* error) {
    out.clear();
    std::unique_ptr<FontFace> face = FontFace::open(ttf, pixelSize, error, options.hinting);
    if (!face) return false;
    FontBuildReport rep;
    std::array<GlyphImage, ogfmt::kFontGlyphs> glyphs;
    int ascent = 0, descent = 0;
    bool inked = false;
    for (uint32_t b = 0; b < ogfmt::kFontGlyphs; ++b) {
        if (isEmpty1252(uint8_t(b))) continue;
        const uint32_t cp = cp1252ToCodePoint(uint8_t(b));
        if (!face->render(cp, glyphs[b])) {
            rep.missing.push_back(cp);
            glyphs[b] = GlyphImage{};
            continue;
        }
        glyphs[b].advance += options.spacing;
        if (glyphs[b].height > 0) {
            ascent = inked ? std::max(ascent, glyphs[b].top) : glyphs[b].top;
            descent = inked ? std::max(descent, glyphs[b].height - glyphs[b].top) : glyphs[b].height - glyphs[b].top;
            inked = true;
        }
        rep.maxAdvance = std::max(rep.maxAdvance, glyphs[b].advance);
    }
    if (!inked) ascent = face->ascent(), descent = face->descent();
    rep.ascent = ascent;
    rep.lineHeight = std::max(ascent + descent, 1) + std::max(options.leading, 0);

    const size_t tableOffset = ogfmt::kFontHeaderBytes;
    const size_t dataOffset = tableOffset + ogfmt::kGlyphBytes * ogfmt::kFontGlyphs;
    out.assign(dataOffset, 0);
    std::copy_n(ogfmt::kFontMagic, 4, out.begin());
    const uint32_t header[7] = {ogfmt::kFontVersion, uint32_t(rep.lineHeight), uint32_t(ascent),
                                uint32_t(rep.maxAdvance), ogfmt::kFontGlyphs, uint32_t(tableOffset),
                                uint32_t(dataOffset)};
    for (size_t i = 0; i < 7; ++i) ogfmt::wr32(out.data() + 4 + i * 4, header[i]);
    for (size_t b = 0; b < ogfmt::kFontGlyphs; ++b) {
        const GlyphImage& g = glyphs[b];
        const int top = ascent - g.top;
        if (g.width > 0xFFFF || g.height > 0xFFFF || std::abs(g.advance) > 0x7FFF || std::abs(g.left) > 0x7FFF ||
            std::abs(top) > 0x7FFF) {
            if (error) *error = "glyph too large for the font layout";
            out.clear();
            return false;
        }
        uint8_t* rec = out.data() + tableOffset + b * ogfmt::kGlyphBytes;
        ogfmt::wr16(rec, uint16_t(int16_t(g.advance)));
        ogfmt::wr16(rec + 2, uint16_t(int16_t(g.left)));
        ogfmt::wr16(rec + 4, uint16_t(int16_t(g.height > 0 ? top : 0)));
        ogfmt::wr16(rec + 6, uint16_t(g.height > 0 ? g.width : 0));
        ogfmt::wr16(rec + 8, uint16_t(g.width > 0 ? g.height : 0));
        ogfmt::wr32(rec + 12, uint32_t(out.size() - dataOffset));
        if (g.width > 0 && g.height > 0) out.insert(out.end(), g.coverage.begin(), g.coverage.end());
    }
    if (report) *report = rep;
    return true;
}

} // namespace tg
