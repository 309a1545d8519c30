/*
 * Builds a bitmap font from a TrueType file and reads the raw bytes back: a header, 256 fixed-size
 * glyph records, then one coverage byte per pixel. Glyphs are looked up by Windows-1252 byte
 * through a small decoding helper, and their boxes are checked against the line and the end of the
 * file. Broken input must fail with a message. The last test draws with the font face directly and
 * compares the painted area with the measured width.
 */
#include <gtest/gtest.h>

#include "og/formats.h"
#include "tg/font_builder.h"

namespace {

const std::string kSans = std::string(DEJAVU_DIR) + "/DejaVuSans.ttf";

// top counts down from the top of the line, not from the baseline. offset is relative to the start
// of the coverage data, so the data start from the header must be added to it.
struct Glyph {
    int advance, left, top, width, height;
    uint32_t offset;
};

// The header word at byte 24 says where the glyph table begins. Nothing is checked against the
// size of f, so the caller must first make sure that all 256 records are there. The casts to
// int16_t keep the sign of the first three fields: a left of -1 would otherwise read as 65535.
Glyph glyphAt(const std::vector<uint8_t>& f, size_t b) {
    const uint8_t* g = f.data() + ogfmt::rd32(f.data() + 24) + b * ogfmt::kGlyphBytes;
    return Glyph{int16_t(ogfmt::rd16(g)),     int16_t(ogfmt::rd16(g + 2)), int16_t(ogfmt::rd16(g + 4)),
                 ogfmt::rd16(g + 6),          ogfmt::rd16(g + 8),          ogfmt::rd32(g + 12)};
}

} // namespace

TEST(FontBuild, WritesAllOfWindows1252InTheLayout) {
    std::vector<uint8_t> f;
    tg::FontBuildReport report;
    std::string error;
    ASSERT_TRUE(tg::buildFont(kSans, 13, {}, f, &report, &error)) << error;
    // This must stop the test on failure, because the code below reads the header and records
    // through raw pointers.
    ASSERT_GE(f.size(), ogfmt::kFontHeaderBytes + 256 * ogfmt::kGlyphBytes);
    EXPECT_TRUE(std::equal(ogfmt::kFontMagic, ogfmt::kFontMagic + 4, f.begin()));
    EXPECT_EQ(ogfmt::rd32(&f[4]), ogfmt::kFontVersion);
    const int line = int(ogfmt::rd32(&f[8])), ascent = int(ogfmt::rd32(&f[12]));
    EXPECT_EQ(line, report.lineHeight);
    EXPECT_GE(line, 14);
    EXPECT_LE(line, 17);
    EXPECT_EQ(ogfmt::rd32(&f[20]), 256u);
    const uint32_t dataStart = ogfmt::rd32(&f[28]);
    // The coverage data follows the last record without a gap.
    ASSERT_EQ(dataStart, ogfmt::kFontHeaderBytes + 256 * ogfmt::kGlyphBytes);
    EXPECT_TRUE(report.missing.empty());

    int widest = 0;
    for (size_t b = 0; b < 256; ++b) {
        const Glyph g = glyphAt(f, b);
        widest = std::max(widest, g.advance);
        EXPECT_GE(g.top, 0) << b;
        EXPECT_LE(g.top + g.height, line) << "glyph " << b << " inside its line";
        // The sum is made in 64 bits, so a huge offset cannot wrap round and seem to lie inside
        // the file.
        EXPECT_LE(uint64_t(dataStart) + g.offset + uint64_t(g.width) * uint64_t(g.height), f.size()) << b;
    }
    // The header repeats the largest advance, which must match the one found by walking the
    // records.
    EXPECT_EQ(int(ogfmt::rd32(&f[16])), widest);

    // These are control characters and the five codes that Windows-1252 leaves undefined. They
    // take no room and have no pixels, unlike the space below, which has no pixels but moves the
    // pen.
    for (size_t b : {0x00, 0x09, 0x0A, 0x1F, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const Glyph g = glyphAt(f, b);
        EXPECT_EQ(g.advance, 0) << b;
        EXPECT_EQ(g.width * g.height, 0) << b;
    }
    const Glyph space = glyphAt(f, ' ');
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(space.width * space.height, 0);
    // 0x80 and 0x85 are the euro sign and the ellipsis in Windows-1252 but control codes in
    // Latin-1, so a mix-up of the two tables would show here.
    for (size_t b : {size_t('A'), size_t(0x80), size_t(0xE9), size_t(0x85), size_t(0xFF)}) {
        const Glyph g = glyphAt(f, b);
        EXPECT_GT(g.advance, 0) << b;
        ASSERT_GT(g.width * g.height, 0) << b;
        const uint8_t* cov = f.data() + dataStart + g.offset;
        EXPECT_EQ(*std::max_element(cov, cov + g.width * g.height), 255) << "solid stems in glyph " << b;
    }
    // 'A' stands on the baseline: its bottom row is the ascent line.
    const Glyph a = glyphAt(f, 'A');
    EXPECT_EQ(a.top + a.height, ascent);
}

TEST(FontBuild, FailsCleanlyOnABadFont) {
    std::vector<uint8_t> f;
    std::string error;
    EXPECT_FALSE(tg::buildFont("/nonexistent/font.ttf", 12, {}, f, nullptr, &error));
    EXPECT_FALSE(error.empty());
    // A failed build must not leave a partial font in the output.
    EXPECT_TRUE(f.empty());
    EXPECT_FALSE(tg::buildFont(kSans, 0, {}, f, nullptr, &error));
    // The source file exists and can be opened, so this failure has to come from its content and
    // not from the path.
    EXPECT_FALSE(tg::buildFont(__FILE__, 12, {}, f, nullptr, &error)) << "a text file is no font";
}

TEST(FontFace, DrawsTextOntoACanvas) {
    std::string error;
    auto face = tg::FontFace::open(kSans, 16, &error);
    ASSERT_TRUE(face) << error;
    tg::Canvas c(120, 30);
    // drawText takes UTF-8, so C3 A9 is one letter here, while the built font is indexed by single
    // bytes.
    const int w = face->drawText(c, 5, 4, "Taiga \xC3\xA9", tg::kBlack);
    EXPECT_EQ(w, face->textWidth("Taiga \xC3\xA9"));
    EXPECT_GT(w, 40);
    // The bounds start inside out, beyond the 120 by 30 canvas, so the first inked pixel sets all
    // four.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y).a) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    EXPECT_GE(minX, 3); // a glyph may hang a pixel left of its origin
    EXPECT_LE(maxX, 5 + w);
    EXPECT_GE(minY, 4);
    EXPECT_LT(maxY, 4 + face->lineHeight());
    // Three pixels past the measured end nothing may be painted.
    EXPECT_EQ(c.pixel(5 + w + 3, 10).a, 0);
}
