// Build-time tool: rasterises the Windows-1252 characters 0x20..0xFF of a TrueType font into
// the 16-pixel-high one-bit glyph table of the system font (a C++ include file).
//   make_system_font FONT.ttf OUT.inc
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>

#include "sys/text1252.h"

namespace {
constexpr int kHeight = 16;
// Rows 0 to 11 lie above the baseline, and rows 12 to 15 are left for descenders.
constexpr int kBaseline = 12; // rows above the baseline
constexpr int kPixelSize = 12;
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf OUT.inc\n", argv[0]);
        return 2;
    }
    FT_Library lib;
    FT_Face face;
    // FreeType returns 0 on success, so the chain stops at the first step that fails, and each
    // step can use what the one before it opened. A width of 0 means the same as the height.
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face) || FT_Set_Pixel_Sizes(face, 0, kPixelSize)) {
        std::fprintf(stderr, "%s: cannot read the font %s\n", argv[0], argv[1]);
        return 1;
    }
    std::string out = "// Made at build time by make_system_font; not a source file.\n"
                      "static const SystemGlyph kSystemFont[224] = {\n";
    // Bytes 0x20 to 0xFF make exactly the 224 entries declared above, so the glyph of a byte is at
    // index byte - 0x20. A byte without a glyph still gets an entry, blank and with advance 0, or
    // all later ones would shift.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        uint16_t rows[kHeight] = {};
        int advance = 0;
        uint32_t cp = sys::cp1252ToCodePoint(static_cast<uint8_t>(byte));
        if (byte == 0xA0) cp = 0x20; // the no-break space looks like a space
        FT_UInt index = cp ? FT_Get_Char_Index(face, cp) : 0;
        if (index && !FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) {
            FT_GlyphSlot g = face->glyph;
            // The advance is in 64ths of a pixel, and adding 32 rounds it: 7.5 pixels are 480, and
            // 512 >> 6 gives 8.
            advance = static_cast<int>((g->advance.x + 32) >> 6);
            if (advance > 16) advance = 16;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned y = 0; y < bm.rows; ++y) {
                // bitmap_top counts from the baseline up to the top row of the bitmap. With a top
                // of 9, the first row lands in row 3 and the ninth in row 11, just above the
                // baseline.
                int row = kBaseline - g->bitmap_top + static_cast<int>(y);
                if (row < 0 || row >= kHeight) continue;
                // The pitch is signed, so y is made signed before the product is taken.
                const unsigned char* src = bm.buffer + static_cast<long>(y) * bm.pitch;
                for (unsigned x = 0; x < bm.width; ++x) {
                    // The leftmost pixel is the highest bit of a byte: pixel 10 is in byte 1 under
                    // mask 0x20.
                    if (!(src[x >> 3] & (0x80 >> (x & 7)))) continue;
                    int col = g->bitmap_left + static_cast<int>(x);
                    // Column 0 is bit 15 of the row. A glyph may start left of its origin, so a
                    // negative column is dropped like one past 15.
                    if (col >= 0 && col < 16) rows[row] |= static_cast<uint16_t>(0x8000u >> col);
                }
            }
        }
        char line[256];
        int n = std::snprintf(line, sizeof line, "    {%d, {", advance);
        out.append(line, static_cast<size_t>(n));
        for (int r = 0; r < kHeight; ++r) {
            n = std::snprintf(line, sizeof line, "0x%04X%s", rows[r], r + 1 < kHeight ? ", " : "");
            out.append(line, static_cast<size_t>(n));
        }
        n = std::snprintf(line, sizeof line, "}}, // 0x%02X\n", byte);
        out.append(line, static_cast<size_t>(n));
    }
    out += "};\n";
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    FILE* f = std::fopen(argv[2], "wb");
    // fclose is checked as well, because buffered data may fail to reach the disk only at that
    // point.
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
