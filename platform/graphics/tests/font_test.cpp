// Text in a hand-made font: widths, coverage blending, clipping, alpha, and corrupt fonts.
#include <gtest/gtest.h>

#include "helpers.h"
#include "internal.h"
#include "kernels.h"

using ogtest::Bytes;
using ogtest::Screen;

namespace {

// Glyph fields are advance, bearing, top, then coverage rows from the top. The space has an
// advance and no coverage.
Bytes testFont() {
    return ogtest::fontBytes({
        {'A', {4, 0, 1, {{255, 128}, {0, 64}}}},
        {'B', {3, 1, 0, {{255}}}},
        {' ', {2, 0, 0, {}}},
        {0xE9, {5, 0, 0, {{200}}}}, // e acute in 1252
    });
}

struct Font {
    // Members are initialised in order, so image must stand before f, which is parsed from it.
    Bytes image = testFont();
    OgFont* f = og::parseFont(image.data(), image.size());
    OgTextStyle style;
    Font() {
        style.colour = 0xF800;
        ogInitTextStyle(f, &style);
    }
    ~Font() { ogFree(f); }
};

TEST(Text, StyleKeepsTheCallersWords) {
    Font font;
    OgTextStyle st;
    st.colour = 0x1234;
    st.shadowColour = 5;
    st.shadowOffset = 9;
    ogInitTextStyle(font.f, &st);
    EXPECT_EQ(st.font, font.f);
    // 10 is the default line height of fontBytes, and 5 the widest advance, that of 0xE9.
    EXPECT_EQ(st.height, 10);
    EXPECT_EQ(st.maxWidth, 5);
    EXPECT_EQ(st.colour, 0x1234u);
    EXPECT_EQ(st.shadowColour, 5);
    EXPECT_EQ(st.shadowOffset, 9);
}

TEST(Text, WidthSumsAdvances) {
    Font font;
    EXPECT_EQ(ogTextWidth(&font.style, "AB A\xE9"), 4 + 3 + 2 + 4 + 5);
    EXPECT_EQ(ogTextWidth(&font.style, ""), 0);
    EXPECT_EQ(ogTextWidth(&font.style, "\x01"), 0) << "a glyph the font leaves empty";
    EXPECT_EQ(ogTextWidth(&font.style, nullptr), 0);
    OgTextStyle none;
    ogInitTextStyle(nullptr, &none);
    EXPECT_EQ(ogTextWidth(&none, "AB"), 0);
    EXPECT_EQ(none.height, 0);
}

TEST(Text, CoverageIsBlendedInTheStyleColour) {
    Font font;
    const uint16_t bg = 0x001F, c = 0xF800;
    for (int level : {255, 128}) {
        Screen sc(bg);
        if (level != 255) ogSetAlpha(sc.s, 1, level);
        EXPECT_EQ(ogDrawText(sc.s, &font.style, "AB", 10, 20), 7);
        // The expected pixel: coverage is first scaled by the alpha level, and a result of 255
        // stores the colour unblended.
        auto cov = [&](uint32_t a) {
            a = og::scaleCoverage(a, uint32_t(level));
            return a == 255 ? c : og::blend565(c, bg, a);
        };
        // A's top of 1 puts its first row at y 21.
        EXPECT_EQ(sc.at(10, 21), cov(255));
        EXPECT_EQ(sc.at(11, 21), cov(128));
        EXPECT_EQ(sc.at(10, 22), bg) << "coverage 0 is left alone";
        EXPECT_EQ(sc.at(11, 22), cov(64));
        EXPECT_EQ(sc.at(15, 20), cov(255)) << "B: pen 14 plus its bearing";
        EXPECT_EQ(sc.at(10, 20), bg);
        // The one present is from Screen's constructor; drawing text does not present.
        EXPECT_EQ(og::presentRecord(sc.s).presents, 1);
        ogPresent(sc.s);
        // The box joins A (columns 10 and 11, rows 21 and 22) with B's pixel at (15, 20).
        EXPECT_EQ(og::presentRecord(sc.s).lastRects, (std::vector<og::IRect>{{10, 20, 15, 22}}));
    }
}

TEST(Text, ClippedAndNullCases) {
    Font font;
    Screen sc;
    ogSetClip(sc.s, 0, 0, 10, 767);
    // The clip's right edge is inclusive, so A's column at x 10 is drawn and the one at 11 is cut,
    // while the full advance of 4 is returned.
    EXPECT_EQ(ogDrawText(sc.s, &font.style, "A", 10, 0), 4);
    EXPECT_NE(sc.at(10, 1), 0);
    EXPECT_EQ(sc.at(11, 1), 0);
    ogSetClip(sc.s, 0, 0, 1023, 767);
    EXPECT_EQ(ogDrawText(sc.s, &font.style, "AAAA", 1020, 766), 16) << "advance counts past the edge";
    // A's pixels fall at x -3 and -2, wholly off the surface.
    EXPECT_EQ(ogDrawText(sc.s, &font.style, "A", -3, -1), 4);
    EXPECT_EQ(ogDrawText(sc.s, &font.style, nullptr, 0, 0), 0);
    EXPECT_EQ(ogDrawText(nullptr, &font.style, "A", 0, 0), 0);
    OgTextStyle none;
    ogInitTextStyle(nullptr, &none);
    EXPECT_EQ(ogDrawText(sc.s, &none, "A", 0, 0), 0);
    // This copy keeps the old font pointer after the free; font.f is nulled so that the destructor
    // does not free the font twice.
    OgTextStyle freed = font.style;
    ogFree(font.f);
    font.f = nullptr;
    EXPECT_EQ(ogDrawText(sc.s, &freed, "A", 0, 0), 0) << "a freed font draws nothing";
}

TEST(Text, CorruptFontsGiveNull) {
    const Bytes good = testFont();
    auto change = [&](size_t at, uint32_t v) {
        Bytes b = good;
        ogfmt::wr32(b.data() + at, v);
        return b;
    };
    // 'A' is 65, so its entry starts at 32 + 65 * 16 = 1072. fontBytes puts the width at offset 6
    // and the coverage offset at 12.
    const size_t glyphA = 32 + 'A' * 16;
    // One byte short of the 32-byte header.
    Bytes shortFont(good.begin(), good.begin() + 31);
    Bytes truncated(good.begin(), good.end() - 1); // the last coverage byte is missing
    Bytes bigGlyph = good;
    ogfmt::wr16(bigGlyph.data() + glyphA + 6, 5000);
    const Bytes cases[] = {
        shortFont,
        truncated,
        change(0, 0x58585858),             // magic
        change(4, 2),                      // version
        change(20, 255),                   // glyph count
        change(24, uint32_t(good.size())), // glyph table past the end
        change(28, uint32_t(good.size() + 1)),
        change(glyphA + 12, 0xFFFFFFFE), // coverage offset
        change(8, 0x80000000),           // line height
        bigGlyph,
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(og::parseFont(cases[i].data(), cases[i].size()), nullptr) << i;
    // The unchanged image still parses, which shows that the nulls above come from the changes.
    OgFont* f = og::parseFont(good.data(), good.size());
    EXPECT_NE(f, nullptr);
    ogFree(f);
}

} // namespace
