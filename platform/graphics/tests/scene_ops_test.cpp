// The operations that only the scenes library calls: blended, effect, scaled and rotated draws,
// the surface copy, stored pack entries and palette entries.
#include <gtest/gtest.h>

#include <cmath>

#include "helpers.h"
#include "internal.h"
#include "kernels.h"

using ogtest::Bytes;
using ogtest::Screen;
using Rows = std::vector<std::string>;

namespace {

// Palette entry k is k * 0x0841, so a drawn pixel names its index.
struct Palette {
    // 512 bytes are 256 entries of two bytes. A test declares this before it draws, because index
    // pictures take their colours from the selected palette.
    OgPalette* p = reinterpret_cast<OgPalette*>(ogAlloc(512));
    Palette() {
        // 0x0841 adds 1 to red, 2 to green and 1 to blue, so entries 0..31 are greys whose
        // channels can be worked out by hand. From 32 on the product is cut to 16 bits and no
        // longer divides back to its index.
        for (int k = 0; k < 256; ++k) p[k] = uint16_t(k * 0x0841);
        ogSelectPalette(p);
    }
    ~Palette() { ogFree(p); }
};
// This undoes the palette's multiplication. It gives a digit for indexes 0..9, which covers the
// small pictures printed with it.
char indexName(uint16_t px) { return char('0' + px / 0x0841); }

// A CMP picture from rows given top first, index 0 keyed.
OgPicture* cmp(const std::vector<Bytes>& rows, int x = 0, int y = 0) {
    // The width is taken from the first row, so there must be at least one and the rest must be
    // equally long. The caller frees the returned block.
    const int w = int(rows[0].size()), h = int(rows.size());
    return ogtest::block(ogtest::picture(ogtest::cmpRows(rows, 0), w, h, OG_TYPE_CMP, OG_FLAG_KEYED, x, y));
}

// EXPECT is used because ASSERT returns without a value and does not compile in a function that
// returns one.
OgPictureHeader desc(const OgPicture* p) {
    OgPictureHeader h;
    EXPECT_TRUE(ogGetDesc(p, &h));
    return h;
}

TEST(SceneDraw, BlendedAndEffectDrawsMixAtTheBlendLevel) {
    Palette pal;
    const uint16_t bg = 0x07E0, c = 20 * 0x0841;
    OgPicture* p = cmp({{20, 0}}, 4, 4);
    struct Case {
        const char* name;
        float blend;
        int kind; // 0 blended, 1 effect 1, 2 effect 2
        uint16_t expected;
    };
    // The levels are the blend value times 255, rounded: 0.3 gives 76.5 and so 77, 0.15 gives 38,
    // 0.35 gives 89. A blend of 0 means no blending, so the colour comes out opaque and not
    // invisible. Effect 1 shades the colour first and blends the result.
    const Case cases[] = {
        {"blended 0.3", 0.3f, 0, og::blend565(c, bg, 77)},
        {"blended off", 0.0f, 0, c},
        {"reflection", 0.15f, 1, og::blend565(og::shade565(c, 0), bg, 38)},
        {"effect 2", 0.35f, 2, og::blend565(c, bg, 89)},
        {"level above 1 is opaque", 7.0f, 2, c},
    };
    for (const Case& k : cases) {
        Screen sc(bg);
        ogSetBlend(sc.s, k.blend);
        // 1.0 with 1000 is the neutral setting, so the expected colours of effect 2 depend on the
        // blend alone.
        ogSetEffect(sc.s, 1.0f, 1000.0f);
        const OgPictureHeader h = desc(p);
        if (k.kind == 0) ogDrawBlended(sc.s, p);
        if (k.kind == 1) ogDrawDescEffect1(sc.s, &h);
        if (k.kind == 2) ogDrawDescEffect2(sc.s, &h);
        EXPECT_EQ(sc.at(4, 4), k.expected) << k.name;
        EXPECT_EQ(sc.at(5, 4), bg) << k.name << ": the keyed pixel stays";
        EXPECT_TRUE(og::hasDirty(sc.s));
    }
    // The effect table's gain scales the channels of effect 2 (clamped at their largest value).
    Screen sc(bg);
    const OgPictureHeader h = desc(p);
    // The fresh surface has no blend set, so the gain alone changes the colour. Here it halves the
    // channels and turns entry 20 into entry 10.
    ogSetEffect(sc.s, 0.5f, 1000.0f);
    ogDrawDescEffect2(sc.s, &h);
    EXPECT_EQ(sc.at(4, 4), 10 * 0x0841);
    // Doubling takes red and blue from 20 to 40 and green from 40 to 80; clamped to 31 and 63 they
    // make 0xFFFF. Without the clamp they would spill into their neighbours.
    ogSetEffect(sc.s, 1.0f, 2000.0f);
    ogDrawDescEffect2(sc.s, &h);
    EXPECT_EQ(sc.at(4, 4), 0xFFFF);
    ogFree(p);
}

TEST(SceneDraw, ScaledDrawsStretchToTheGivenSize) {
    Palette pal;
    Screen sc;
    OgPicture* p = cmp({{1, 2}, {3, 4}}, 10, 10);
    OgPictureHeader h = desc(p);
    // Source positions are rounded down: rows 0, 1 and 2 of 3 come from 0, 2/3 and 4/3, so rows 0,
    // 0 and 1. Sampling at pixel centres would repeat the second source row instead of the first.
    ogDrawDescScaled(sc.s, &h, 4, 3);
    EXPECT_EQ(sc.area(10, 10, 5, 4, 0, indexName), (Rows{"1122.", "1122.", "3344.", "....."}));
    // A 101 x 51 picture drawn at half size covers 50 x 25 pixels, clipped at the surface's edge.
    Bytes full(size_t(ogfmt::cmpStride(101)) * 51, 7);
    OgPicture* big = ogtest::block(ogtest::picture(full, 101, 51, OG_TYPE_CMP, 0, 1000, 760));
    OgPictureHeader hb = desc(big);
    Screen s2;
    // Of the 50 x 25 pixels only 24 columns and 8 rows are on the surface; the check at 1023, 767
    // hits the last of them.
    ogDrawDescScaled(s2.s, &hb, 50, 25);
    EXPECT_EQ(s2.at(1000, 760), 7 * 0x0841);
    EXPECT_EQ(s2.at(1023, 767), 7 * 0x0841);
    // The header is a copy, so changing it moves this draw and leaves the picture itself alone.
    hb.x = 0;
    hb.y = 0;
    ogDrawDescScaled(s2.s, &hb, 50, 25);
    EXPECT_EQ(s2.at(49, 24), 7 * 0x0841);
    EXPECT_EQ(s2.at(50, 0), 0);
    EXPECT_EQ(s2.at(0, 25), 0);
    ogDrawDescScaled(s2.s, &hb, 0, 25); // nothing
    ogFree(p);
    ogFree(big);
}

TEST(SceneDraw, RotatedDrawTurnsAboutTheCentre) {
    Palette pal;
    // 4 x 4 with one marked pixel in the top-left corner and one to its right.
    OgPicture* p = cmp({{1, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    struct Case {
        float degrees;
        Rows expected;
    };
    // Positive angles turn clockwise on the screen. At 90 degrees x, y goes to 3 - y, x: the 1
    // moves from the top left to the top right and the 2 ends up below it.
    const Case cases[] = {
        {0, {"12..", "....", "....", "...."}},
        {90, {"...1", "...2", "....", "...."}},
        {180, {"....", "....", "....", "..21"}},
        {-90, {"....", "....", "2...", "1..."}},
    };
    for (const Case& c : cases) {
        Screen sc;
        const double a = double(c.degrees) * 0.017453294;
        // The sine comes first, then the cosine. The factor above converts degrees to radians.
        const float sc2[2] = {float(std::sin(a)), float(std::cos(a))};
        ogDrawRotated(sc.s, p, 0, 100, 50, sc2, 4, 4);
        EXPECT_EQ(sc.area(100, 50, 4, 4, 0, indexName), c.expected) << c.degrees;
    }
    // Clipped at the surface's corner.
    Screen sc;
    const float upright[2] = {0.0f, 1.0f};
    // One column to the left of the surface, the 1 is cut off and the 2 lands at 0, 0.
    ogDrawRotated(sc.s, p, 0, -1, 0, upright, 4, 4);
    EXPECT_EQ(sc.at(0, 0), 2 * 0x0841);
    ogFree(p);
}

TEST(SceneDraw, GrabbedSurfaceIsA565PictureOfTheScreen) {
    Screen sc(0x1111);
    // Two opposite corners with different values reveal a flipped row order or a wrong row length.
    sc.set(0, 0, 0xABCD);
    sc.set(1023, 767, 0x4321);
    OgPicture* g = ogGrabSurface(sc.s);
    ASSERT_NE(g, nullptr);
    OgPictureHeader h = desc(g);
    EXPECT_EQ(h.width, 1024);
    EXPECT_EQ(h.height, 768);
    EXPECT_EQ(h.type, OG_TYPE_565);
    EXPECT_EQ(h.dataSize, 1024 * 768 * 2);
    // Rows bottom-up, rows of width pixels.
    EXPECT_EQ(ogfmt::rd16(g + 2 * (767 * 1024)), 0xABCD);
    // The bottom row comes first in the data, so its last pixel is at index 1023, while ogGetPixel
    // below counts rows from the top.
    EXPECT_EQ(ogfmt::rd16(g + 2 * 1023), 0x4321);
    EXPECT_EQ(ogGetPixel(g, 0, 0), 0xABCD);
    Screen other;
    ogDrawPicture(other.s, g);
    EXPECT_EQ(other.at(1023, 767), 0x4321);
    ogFree(g);
    EXPECT_EQ(ogGrabSurface(nullptr), nullptr);
}

TEST(SceneEntries, StoredEntriesUnpackToTheirBytes) {
    Bytes plain(5000);
    // Runs of seven equal bytes make data that surely packs to fewer than its 5000 bytes.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i / 7);
    const Bytes pack = ogtest::packBytes({{"0017.sc", plain, true}, {"raw.bin", {1, 2, 3}, false}});
    OgPack* pk = og::openPackFromMemory(pack.data(), pack.size());
    ASSERT_NE(pk, nullptr);
    uint32_t info[3];
    ASSERT_TRUE(ogEntryInfo(pk, 0, info));
    // The three values are the unpacked size, the stored size and whether the entry is packed.
    EXPECT_EQ(info[0], 5000u);
    EXPECT_LT(info[1], 5000u);
    EXPECT_EQ(info[2], 1u);
    // The block holds the stored bytes as they are in the pack; ogUnpack expands them into a
    // second block, and both have to be freed.
    uint8_t* stored = ogLoadPacked(pk, 0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(ogBlockSize(stored), info[1]);
    size_t n = 0;
    uint8_t* bytes = ogUnpack(stored, &n);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(Bytes(bytes, bytes + n), plain);

    ASSERT_TRUE(ogEntryInfo(pk, 1, info));
    EXPECT_EQ(info[0], 3u);
    EXPECT_EQ(info[2], 0u);
    uint8_t* raw = ogLoadPacked(pk, 1);
    EXPECT_EQ(Bytes(raw, raw + ogBlockSize(raw)), (Bytes{1, 2, 3}));
    EXPECT_FALSE(ogEntryInfo(pk, 2, info));
    EXPECT_EQ(ogLoadPacked(pk, -1), nullptr);

    // A damaged stream, a truncated one and a foreign pointer give nothing.
    stored[ogBlockSize(stored) / 2] ^= 0x55;
    EXPECT_EQ(ogUnpack(stored, &n), nullptr);
    // The size was 5000 from the earlier call; a failed unpack has to reset it.
    EXPECT_EQ(n, 0u);
    uint8_t* cut = ogAlloc(ogBlockSize(stored) / 2);
    // The changed byte is the first one behind this half, so the copy is intact and fails only for
    // being cut short.
    std::memcpy(cut, stored, ogBlockSize(cut));
    EXPECT_EQ(ogUnpack(cut, &n), nullptr);
    uint8_t local[8] = {};
    EXPECT_EQ(ogUnpack(local, &n), nullptr);
    for (uint8_t* b : {stored, bytes, raw, cut}) ogFree(b);
    ogClosePack(pk);
}

TEST(SceneEntries, PictureEntryAtAPosition) {
    const Bytes pic = ogtest::picture(ogtest::cmpRows({{1, 2}}), 2, 1, OG_TYPE_CMP);
    const Bytes pack = ogtest::packBytes({{"a.qib", pic, true}});
    OgPack* pk = og::openPackFromMemory(pack.data(), pack.size());
    // The position given here ends up in the loaded picture's header; a negative one is kept as it
    // is.
    OgPicture* p = ogLoadEntryEx(pk, 0, 30, -4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(desc(p).x, 30);
    EXPECT_EQ(desc(p).y, -4);
    EXPECT_EQ(ogLoadEntryEx(pk, 1, 0, 0), nullptr);
    ogFree(p);
    ogClosePack(pk);
}

TEST(SceneEntries, MemoryInUseAndAvailableBytes) {
    // Measured against a starting value, since other blocks may be alive already.
    const size_t before = ogMemoryInUse();
    uint8_t* b = ogAlloc(1000);
    EXPECT_EQ(ogMemoryInUse(), before + 1000);
    // The 32 bytes of a picture header are taken off what remains after the pointer: 1000 - 900 -
    // 32 = 68 further down. With only 10 bytes left the result stops at 0 and must not wrap
    // around.
    EXPECT_EQ(ogAvailableBytes(b), 1000u - 32u);
    EXPECT_EQ(ogAvailableBytes(b + 900), 68u);
    EXPECT_EQ(ogAvailableBytes(b + 990), 0u) << "the header is no pixel data";
    int local = 0;
    EXPECT_EQ(ogAvailableBytes(&local), 0u);
    ogFree(b);
    EXPECT_EQ(ogMemoryInUse(), before);
}

TEST(SceneEntries, PaletteEntriesInFileOrder) {
    Palette pal;
    // Two entries, blue, green, red, unused: index 3 becomes pure red, index 4 pure blue.
    const uint8_t entries[] = {0, 0, 255, 0, 255, 0, 0, 0};
    // A negative count works like its absolute value, so -2 sets two entries, at 3 and 4.
    ogSetPaletteEntries(3, -2, entries);
    Screen sc;
    OgPicture* p = cmp({{3, 4, 5}});
    ogDrawPicture(sc.s, p);
    EXPECT_EQ(sc.at(0, 0), 0xF800);
    EXPECT_EQ(sc.at(1, 0), 0x001F);
    EXPECT_EQ(sc.at(2, 0), 5 * 0x0841) << "entries outside the range keep their colour";
    // Past the table's end the entries are left out; the DC form sets the same palette.
    ogSetDCPalette(nullptr, 255, 2, entries);
    ogSetPaletteEntries(256, 1, entries);
    OgPicture* q = cmp({{255}});
    ogDrawPicture(sc.s, q);
    EXPECT_EQ(sc.at(0, 0), 0xF800);
    ogFree(p);
    ogFree(q);
}

} // namespace
