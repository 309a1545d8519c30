// The three packings against hand-made blocks, pixel lookup, headers and blocks.
#include <gtest/gtest.h>

#include "helpers.h"
#include "internal.h"
#include "kernels.h"
#include "rle_cache.h"

using ogtest::Bytes;
using ogtest::Screen;
using Rows = std::vector<std::string>;

namespace {

// Palette entry k is k * 0x0841, so a drawn pixel names its index.
struct Palette {
    OgPalette* p = reinterpret_cast<OgPalette*>(ogAlloc(512));
    Palette() {
        for (int k = 0; k < 256; ++k) p[k] = uint16_t(k * 0x0841);
        ogSelectPalette(p);
    }
    ~Palette() { ogFree(p); }
};
char indexName(uint16_t px) { return char('0' + px / 0x0841); }

// A 6x4 stream with runs, a literal group with its pad byte, skips within and across rows, row
// ends and a run that reaches past the width.
const Bytes kRle = {3, 1, 0, 3,  2, 3, 9, 0xAA /* pad */, 0, 0, 0, 2, 2, 0, 2, 4, 0, 0, 1, 5, 0, 2, 1,
                    1, 2, 6, 10, 7, 0, 1};

TEST(Picture, RleRunsLiteralsSkipsAndRowEnds) {
    Palette pal;
    struct Case {
        uint32_t flags;
        Rows expected;
    };
    const Case cases[] = {
        {0, {".66777", "5.....", "..44..", "111239"}},
        {OG_FLAG_KEYED | 9, {".66777", "5.....", "..44..", "11123."}},
        {OG_FLAG_KEYED | 1, {".66777", "5.....", "..44..", "...239"}},
        {OG_FLAG_RLESKIP | 0xFF, {".66777", "5.....", "..44..", "111239"}},
    };
    for (const Case& c : cases) {
        Screen sc;
        OgPicture* p = ogtest::block(ogtest::picture(kRle, 6, 4, OG_TYPE_RLE, c.flags, 10, 20));
        ogDrawPicture(sc.s, p);
        EXPECT_EQ(sc.area(10, 20, 6, 4, 0, indexName), c.expected) << std::hex << c.flags;
        EXPECT_EQ(sc.area(16, 20, 4, 4), Rows(4, "....")) << "the run past the width is cut";
        ogFree(p);
    }
}

TEST(Picture, RleGetPixel) {
    OgPicture* p = ogtest::block(ogtest::picture(kRle, 6, 4, OG_TYPE_RLE, OG_FLAG_KEYED | 9));
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {{0, 0, -1}, {1, 0, 6}, {5, 0, 7},  {0, 1, 5},  {1, 1, -1},  {2, 2, 4},
                          {0, 2, -1}, {3, 3, 2}, {5, 3, -1}, {6, 0, -1}, {-1, 0, -1}, {0, 4, -1}};
    for (const Case& c : cases) EXPECT_EQ(ogGetPixel(p, c.x, c.y), c.expected) << c.x << "," << c.y;
    ogFree(p);
}

TEST(Picture, CmpWithStridePaddingAndKeyedIndex) {
    Palette pal;
    const Bytes data = ogtest::cmpRows({{1, 2, 3}, {4, 5, 6}}); // stride 4, pad bytes 0xEE
    for (bool keyed : {false, true}) {
        Screen sc;
        OgPicture* p = ogtest::block(ogtest::picture(data, 3, 2, OG_TYPE_CMP, keyed ? OG_FLAG_KEYED | 5 : 5));
        ogDrawPicture(sc.s, p);
        EXPECT_EQ(sc.area(0, 0, 4, 2, 0, indexName), keyed ? Rows({"123.", "4.6."}) : Rows({"123.", "456."}));
        EXPECT_EQ(ogGetPixel(p, 1, 1), keyed ? -1 : 5);
        EXPECT_EQ(ogGetPixel(p, 2, 0), 3);
        EXPECT_EQ(ogGetPixel(p, 3, 0), -1) << "padding is no pixel";
        ogFree(p);
    }
}

TEST(Picture, Rgb565WithAndWithoutKey) {
    const Bytes data = ogtest::u16le({0x0001, OG_KEY565, OG_KEY565, 0x1234}); // bottom row first
    for (bool keyed : {false, true}) {
        Screen sc;
        OgPicture* p = ogtest::block(ogtest::picture(data, 2, 2, OG_TYPE_565, keyed ? OG_FLAG_KEY565 : 0, 3, 4));
        ogDrawPicture(sc.s, p);
        EXPECT_EQ(sc.at(3, 4), keyed ? 0 : OG_KEY565);
        EXPECT_EQ(sc.at(4, 4), 0x1234);
        EXPECT_EQ(sc.at(3, 5), 0x0001);
        EXPECT_EQ(sc.at(4, 5), keyed ? 0 : OG_KEY565);
        EXPECT_EQ(ogGetPixel(p, 0, 0), keyed ? -1 : OG_KEY565);
        EXPECT_EQ(ogGetPixel(p, 1, 0), 0x1234);
        ogFree(p);
    }
}

TEST(Picture, AlphaBlendsPicturesAndKeepsTransparency) {
    Palette pal;
    Screen sc(0x7BEF);
    OgPicture* p = ogtest::block(ogtest::picture(ogtest::cmpRows({{30, 2}}), 2, 1, OG_TYPE_CMP, OG_FLAG_KEYED | 2));
    ogSetAlpha(sc.s, 1, 100);
    ogDrawPicture(sc.s, p);
    EXPECT_EQ(sc.at(0, 0), og::blend565(uint16_t(30 * 0x0841), 0x7BEF, 100));
    EXPECT_EQ(sc.at(1, 0), 0x7BEF);
    ogFree(p);
}

TEST(Picture, StreamsThatOverrunTheirRowsAreClipped) {
    Palette pal;
    // Rows past the height, long runs, skips far away, a literal that claims more bytes than there are.
    const Bytes streams[] = {
        {255, 3, 0, 0, 255, 3, 0, 0, 255, 3, 0, 0, 255, 3, 0, 0, 255, 3},
        {0, 2, 255, 255, 7, 7},
        {0, 2, 250, 0, 9, 9, 0, 2, 250, 0, 9, 9, 0, 0, 9, 9},
        {4, 4, 0, 200, 1, 2, 3},
        {0, 3, 1, 2},
        {0},
    };
    for (const Bytes& wild : streams) {
        for (int w : {0, 1, 4}) {
            Screen sc;
            OgPicture* p = ogtest::block(ogtest::picture(wild, w, 2, OG_TYPE_RLE, 0, 100, 100));
            ogDrawPicture(sc.s, p);
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x)
                    if (sc.at(x, y)) {
                        ASSERT_TRUE(x >= 100 && x < 100 + w && y >= 100 && y < 102) << x << "," << y;
                    }
            for (int x = -1; x <= w; ++x) ogGetPixel(p, x, 1);
            ogFree(p);
        }
    }
}

TEST(Picture, HeadersThatClaimMoreThanTheBlockAreRefused) {
    Palette pal;
    Screen sc;
    // 565 of 4x4 needs 32 bytes; the block has 8.
    OgPicture* p = ogtest::block(ogtest::picture(Bytes(8, 0x55), 4, 4, OG_TYPE_565, 0, 0, 0, 32));
    ogDrawPicture(sc.s, p);
    EXPECT_EQ(ogGetPixel(p, 0, 0), -1);
    OgPictureHeader h;
    ASSERT_TRUE(ogGetDesc(p, &h));
    ogDrawDesc(sc.s, &h);
    EXPECT_FALSE(og::hasDirty(sc.s));
    ogFree(p);
}

TEST(Picture, CheckDesc) {
    struct Case {
        int w, h;
        uint32_t type;
        int dataSize;
        size_t available;
        bool ok;
    };
    const Case cases[] = {
        {3, 2, OG_TYPE_CMP, 7, 7, true},    // stride 4: one full row and three bytes
        {3, 2, OG_TYPE_CMP, 6, 100, false}, // rows do not fit the data size
        {3, 2, OG_TYPE_CMP, 8, 7, false},   // data size past the bytes
        {2, 2, OG_TYPE_565, 8, 8, true},       {2, 2, OG_TYPE_565, 7, 8, false},
        {100, 100, OG_TYPE_RLE, 0, 0, true}, // an empty stream draws nothing
        {0, 0, OG_TYPE_CMP, 0, 0, true},       {-1, 2, OG_TYPE_CMP, 0, 10, false},
        {2, 40000, OG_TYPE_RLE, 0, 10, false}, {20000, 20000, OG_TYPE_RLE, 0, 10, false}, // area too large
        {2, 2, 0x12345678, 4, 10, false},      {2, 2, OG_TYPE_RLE, -4, 10, false},
    };
    for (const Case& c : cases) {
        OgPictureHeader h;
        h.width = c.w;
        h.height = c.h;
        h.type = c.type;
        h.dataSize = c.dataSize;
        EXPECT_EQ(ogCheckDesc(&h, c.available), c.ok) << c.w << "x" << c.h << " " << c.dataSize;
    }
    EXPECT_FALSE(ogCheckDesc(nullptr, 100));
}

TEST(Picture, HeaderFieldsLiveInTheBlock) {
    const Bytes image = ogtest::picture(ogtest::cmpRows({{1, 2}, {3, 4}}), 2, 2, OG_TYPE_CMP, 0, 1, 2);
    OgPicture* p = ogtest::block(image);
    ogSetPos(p, 7, 8);
    ogMovePos(p, -2, 3);
    OgPictureHeader h;
    ASSERT_TRUE(ogGetDesc(p, &h));
    EXPECT_EQ(h.x, 5);
    EXPECT_EQ(h.y, 11);
    EXPECT_EQ(h.pixels, p);
    ogSetPosX(p, 40);
    ogSetPosY(p, 50);
    EXPECT_EQ(ogGetWidth(p), 2);
    EXPECT_EQ(ogGetHeight(p), 2);
    h.flags = OG_FLAG_KEYED | 4;
    ASSERT_TRUE(ogPutDesc(p, &h)); // writes x 5, y 11 back
    const ogfmt::DiskHeader disk = ogfmt::readHeader(p + image.size() - 32);
    EXPECT_EQ(disk.x, 5);
    EXPECT_EQ(disk.pixels, 0u) << "the pixel field is stored as 0";
    EXPECT_EQ(disk.flags, OG_FLAG_KEYED | 4);

    Palette pal;
    Screen sc;
    h.x = 100;
    h.y = 200;
    ogDrawDesc(sc.s, &h); // from the descriptor's own position
    EXPECT_EQ(sc.at(100, 200), 0x0841);
    EXPECT_EQ(sc.at(101, 201), 0) << "index 4 is keyed out";
    ogFree(p);
}

TEST(Picture, ForeignAndFreedPointersAreIgnored) {
    Palette pal;
    Screen sc;
    Bytes image = ogtest::picture(ogtest::cmpRows({{1}}), 1, 1, OG_TYPE_CMP);
    OgPicture* p = ogtest::block(image);
    for (OgPicture* q : {image.data(), p + 1, static_cast<uint8_t*>(nullptr)}) {
        EXPECT_EQ(ogGetWidth(q), 0);
        EXPECT_EQ(ogGetPixel(q, 0, 0), -1);
        OgPictureHeader h;
        EXPECT_FALSE(ogGetDesc(q, &h));
        ogSetPos(q, 1, 1);
        ogDrawPicture(sc.s, q);
        ogFree(q);
    }
    OgPictureHeader h;
    ASSERT_TRUE(ogGetDesc(p, &h));
    h.pixels = image.data(); // pixels in memory the library does not know
    ogDrawDesc(sc.s, &h);
    EXPECT_FALSE(og::hasDirty(sc.s));
    ogFree(p);
    EXPECT_EQ(ogBlockSize(p), 0u);
    ogFree(p); // a second free does nothing
    ogDrawPicture(sc.s, p);
    EXPECT_FALSE(og::hasDirty(sc.s));
}

TEST(Picture, OnlyLivePaletteBlocksAreSelected) {
    Palette pal; // entry k is k * 0x0841
    OgPicture* p = ogtest::block(ogtest::picture(ogtest::cmpRows({{2}}), 1, 1, OG_TYPE_CMP));
    uint16_t foreign[256];
    for (auto& e : foreign) e = 0xFFFF;
    OgPalette* shortBlock = reinterpret_cast<OgPalette*>(ogAlloc(100));
    OgPalette* freed = reinterpret_cast<OgPalette*>(ogAlloc(512));
    ogFree(freed);
    for (const OgPalette* q : {static_cast<const OgPalette*>(foreign), static_cast<const OgPalette*>(shortBlock),
                               static_cast<const OgPalette*>(freed), static_cast<const OgPalette*>(nullptr)}) {
        ogSelectPalette(q);
        Screen sc;
        ogDrawPicture(sc.s, p);
        EXPECT_EQ(sc.at(0, 0), 2 * 0x0841) << "the selection stays";
    }
    ogFree(shortBlock);
    ogFree(p);
}

// A picture drawn again comes from its prepared form: it must put exactly the pixels the plain
// walk puts, wherever it lies on or off the surface, after a palette change and after its codes
// change in place.
TEST(PreparedRle, DrawsWhatTheWalkDrawsWhereverThePictureLies) {
    if (&og::fastKernels() == &og::referenceKernels()) GTEST_SKIP() << "no other table to walk with";
    ogtest::Rng rng(41);
    OgPalette* pal = reinterpret_cast<OgPalette*>(ogAlloc(512));
    auto newPalette = [&] {
        for (int k = 0; k < 256; ++k) pal[k] = uint16_t(rng.next() | 1); // never the cleared 0
        ogSelectPalette(pal);
    };
    newPalette();
    Screen prepared, walked;
    auto clear = [](Screen& sc) { std::fill(sc.pixels(), sc.pixels() + 1024 * 768, uint16_t(0)); };
    auto walk = [&](OgPicture* p) {
        clear(walked);
        og::overrideKernels(&og::referenceKernels()); // a chosen table always walks
        ogDrawPicture(walked.s, p);
        og::overrideKernels(nullptr);
    };
    const og::PreparedRleStats before = og::preparedRleStats();
    int compared = 0;
    for (int w : {1, 7, 16, 48, 100, 255}) {
        for (int trial = 0; trial < 12; ++trial) {
            const int h = 1 + int(rng.next() % 60);
            const uint8_t key = uint8_t(rng.next());
            Bytes codes = ogtest::randomRle(rng, w, h, key);
            if (trial % 5 == 4) codes.resize(codes.size() * (rng.next() % 100) / 100); // cut short
            const uint32_t flags = trial % 2 ? OG_FLAG_KEYED | key : 0;
            // On the surface, and across each of its edges.
            const int x = int(rng.next() % uint32_t(1024 + 2 * w)) - w, y = int(rng.next() % uint32_t(768 + 2 * h)) - h;
            OgPicture* p = ogtest::block(ogtest::picture(codes, w, h, OG_TYPE_RLE, flags, x, y));
            ogDrawPicture(prepared.s, p); // the first sighting walks the codes
            for (int pass = 0; pass < 3; ++pass) {
                if (pass == 1) newPalette();
                if (pass == 2 && !codes.empty()) p[rng.next() % codes.size()] ^= uint8_t(1 + rng.next() % 255);
                clear(prepared);
                ogDrawPicture(prepared.s, p);
                if (pass == 2) { // changed codes are walked once more, then prepared again
                    clear(prepared);
                    ogDrawPicture(prepared.s, p);
                }
                walk(p);
                ASSERT_TRUE(std::equal(prepared.pixels(), prepared.pixels() + 1024 * 768, walked.pixels()))
                    << "w=" << w << " h=" << h << " at " << x << "," << y << " trial " << trial << " pass " << pass;
                ++compared;
            }
            ogFree(p);
        }
    }
    const og::PreparedRleStats after = og::preparedRleStats();
    EXPECT_EQ(compared, 6 * 12 * 3);
    // Some places lie wholly off the surface, where nothing is drawn at all.
    EXPECT_GT(after.draws - before.draws, uint64_t(compared) * 3 / 4) << "the prepared forms were not used";
    EXPECT_LE(after.bytes, og::kPreparedRleBudget);
    ogFree(pal);
}

TEST(PreparedRle, IsMadeOnTheSecondDrawOnlyForSmallPicturesAndGoesWithItsBlock) {
    Palette pal;
    Screen sc;
    const og::PreparedRleStats start = og::preparedRleStats();
    OgPicture* small = ogtest::block(ogtest::picture(kRle, 6, 4, OG_TYPE_RLE, 0, 10, 20));
    ogDrawPicture(sc.s, small);
    EXPECT_EQ(og::preparedRleStats().builds, start.builds) << "a picture drawn once is only walked";
    ogDrawPicture(sc.s, small);
    ogDrawPicture(sc.s, small);
    EXPECT_EQ(og::preparedRleStats().builds, start.builds + 1);
    EXPECT_EQ(og::preparedRleStats().draws, start.draws + 2);
    // A full-screen picture is walked every time.
    const Bytes sky = {255, 3, 255, 3, 255, 3, 255, 3, 4, 3, 0, 0, 0, 1};
    OgPicture* big = ogtest::block(ogtest::picture(sky, 1024, 768, OG_TYPE_RLE));
    for (int i = 0; i < 3; ++i) ogDrawPicture(sc.s, big);
    EXPECT_EQ(og::preparedRleStats().builds, start.builds + 1);
    EXPECT_EQ(sc.at(1023, 767), 3 * 0x0841);
    // A picture without codes draws nothing, the second time too.
    OgPicture* none = ogtest::block(ogtest::picture({}, 5, 5, OG_TYPE_RLE, 0, 0, 0));
    for (int i = 0; i < 2; ++i) ogDrawPicture(sc.s, none);
    EXPECT_EQ(sc.area(0, 0, 5, 5), Rows(5, "....."));
    ogFree(none);
    // The form goes with its block, so nothing of a scene's pictures stays behind.
    const size_t held = og::preparedRleStats().entries;
    ogFree(small);
    EXPECT_EQ(og::preparedRleStats().entries, held - 1);
    ogFree(big);
}

TEST(Blocks, AllocZeroesAndKnowsItsSize) {
    uint8_t* b = ogAlloc(100);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ogBlockSize(b), 100u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(b[i], 0);
    uint8_t* e1 = ogAlloc(0);
    uint8_t* e2 = ogAlloc(0);
    EXPECT_NE(e1, e2);
    EXPECT_EQ(ogBlockSize(e1), 0u);
    EXPECT_EQ(ogAlloc(SIZE_MAX), nullptr);
    ogFree(b);
    ogFree(e1);
    ogFree(e2);
    ogFree(nullptr);
}

} // namespace
