/*
 * Reduces small canvases to indexed pictures and checks the indices together with the palette,
 * since neither means much alone. Few colours must survive exactly, many may shift within a limit,
 * and transparent pixels keep an entry of their own. The usual path is one call that makes the
 * palette and the indices; a shared palette is made first and the pictures are mapped to it
 * afterwards. The last test fixes the byte layout of the palette file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tg/palette.h"

namespace {

// Packs a colour as 0xRRGGBB, to compare it with hex literals. Alpha is left out, so it cannot
// make two equal colours differ.
uint32_t key(tg::Rgba c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

} // namespace

TEST(Palette, FewColoursAreKeptExactly) {
    tg::Canvas c(8, 8, tg::rgb(0x336699));
    c.fillRect(0, 0, 4, 4, tg::rgb(0xFFFFFF));
    c.fillRect(4, 4, 4, 4, tg::rgb(0x102030));
    // This pixel was opaque until now; it is the only one that may take entry 0.
    c.setPixel(7, 0, tg::kTransparent);
    tg::Palette pal;
    // The options are the number of entries, the transparent index (-1 for none), the rule for
    // white and dithering.
    const tg::IndexedImage img = tg::quantize(c, tg::QuantizeOptions{256, 0, false, false}, &pal);
    ASSERT_EQ(img.indices.size(), 64u);
    EXPECT_EQ(img.transparentIndex, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Indices run row by row from the top, so (7, 0) is index 7 and (0, 1) is index 8.
            const uint8_t i = img.indices[size_t(y * 8 + x)];
            if (x == 7 && y == 0) {
                EXPECT_EQ(i, 0);
            } else {
                EXPECT_NE(i, 0) << "opaque pixels never take the transparent entry";
                EXPECT_EQ(key(pal.colours[i]), key(c.pixel(x, y)));
            }
        }
}

TEST(Palette, ScenesRuleKeepsWhiteForTheTransparentEntry) {
    tg::Canvas c(4, 1);
    c.setPixel(0, 0, tg::kWhite);
    c.setPixel(1, 0, tg::rgb(0x808080));
    c.setPixel(2, 0, tg::kTransparent);
    c.setPixel(3, 0, tg::kBlack);
    tg::Palette pal;
    const tg::IndexedImage img = tg::quantize(c, tg::QuantizeOptions{256, 255, true, false}, &pal);
    // Under this rule the transparent entry itself is white, so no other entry may be. An opaque
    // white pixel therefore gets a slightly different colour, or it would vanish with the
    // transparent ones.
    EXPECT_EQ(pal.colours[255], tg::kWhite);
    for (int i = 0; i < 255; ++i) EXPECT_NE(pal.colours[size_t(i)], tg::kWhite) << i;
    EXPECT_EQ(img.indices[2], 255);
    EXPECT_NE(img.indices[0], 255) << "an opaque white pixel stays visible";
    // The substitute for white must stay close to it: red is still at full strength.
    EXPECT_EQ(pal.colours[img.indices[0]].r, 255);
}

TEST(Palette, ManyColoursAreReducedWithSmallError) {
    tg::Canvas c(64, 64);
    // The 64 by 64 gradient has 4096 different colours, as x sets the red and y the green, and
    // they must share 64 entries.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) c.setPixel(x, y, tg::Rgba{uint8_t(x * 4), uint8_t(y * 4), uint8_t((x + y) * 2), 255});
    for (bool dither : {false, true}) {
        tg::Palette pal;
        const tg::IndexedImage img = tg::quantize(c, tg::QuantizeOptions{64, -1, false, dither}, &pal);
        std::set<uint8_t> used(img.indices.begin(), img.indices.end());
        EXPECT_LE(used.size(), 64u);
        // The set is sorted, so its last element is the highest index in use.
        EXPECT_LT(*used.rbegin(), 64) << "only the allowed entries";
        double err = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const tg::Rgba a = c.pixel(x, y), b = pal.colours[img.indices[size_t(y * 64 + x)]];
                err += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            }
        // The divisor is pixels times three channels, 12288. Dithering gets the looser limit
        // because it accepts larger errors in single pixels to bring the average of an area
        // closer.
        EXPECT_LT(err / (64.0 * 64.0 * 3.0), dither ? 14.0 : 10.0) << "mean error per channel, dither " << dither;
    }
}

TEST(Palette, SharedPaletteCoversEveryPicture) {
    tg::Canvas red(4, 4, tg::rgb(0xC02020)), green(4, 4, tg::rgb(0x20C020));
    const tg::QuantizeOptions opt{256, -1, false, false};
    // The palette is built from both pictures at once; mapping then uses it unchanged, with the
    // same options.
    const tg::Palette pal = tg::makePalette({&red, &green}, opt);
    // The whole picture has one colour, so its first index speaks for the rest.
    EXPECT_EQ(key(pal.colours[tg::mapToPalette(red, pal, opt).indices[0]]), 0xC02020u);
    EXPECT_EQ(key(pal.colours[tg::mapToPalette(green, pal, opt).indices[0]]), 0x20C020u);
}

TEST(Palette, FileIsRgbZeroEntries) {
    tg::Palette pal;
    pal.colours[0] = tg::Rgba{1, 2, 3, 255};
    pal.colours[255] = tg::Rgba{250, 251, 252, 255};
    const std::vector<uint8_t> f = tg::paletteFile(pal);
    // 256 entries of four bytes make 1024, with no header.
    ASSERT_EQ(f.size(), 1024u);
    // The fourth byte is 0 although the colour's alpha is 255, so alpha is not what is stored
    // there.
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 4), (std::vector<uint8_t>{1, 2, 3, 0}));
    EXPECT_EQ(std::vector<uint8_t>(f.end() - 4, f.end()), (std::vector<uint8_t>{250, 251, 252, 0}));
}
