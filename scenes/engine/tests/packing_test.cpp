// The RLE and CMP packings: exact codes, round trips, pixel lookup against the unpacked form on
// well-formed and on corrupt streams, mirroring, flipping and the rotation square.
#include <random>

#include "playlets/picture_packing.h"
#include "test_support.h"

using namespace playlets;
using namespace enginetest;

namespace {

class Packing : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        selectPalette(); // 255 is the only white entry: the transparent index
    }
};

Bytes codesOf(const OgPictureHeader* d) { return Bytes(d->pixels, d->pixels + d->dataSize); }

TEST_F(Packing, EncodeOfATwoRowPicture) {
    DescPtr c = cmp({{1, 1, 255, 255, 7}, {3, 3, 3, 3, 3}});
    DescPtr r = Encode(c.get());
    ASSERT_TRUE(r);
    // Bottom row first; the transparent pixels are a skip; no literal groups.
    EXPECT_EQ(codesOf(r.get()), (Bytes{5, 3, 0, 0, 2, 1, 0, 2, 2, 0, 1, 7, 0, 0, 0, 1}));
    EXPECT_EQ(r->type, OG_TYPE_RLE);
    EXPECT_EQ(r->flags, 0x100000FFu);
    EXPECT_EQ(r->x, 0);
    EXPECT_EQ(ogBlockSize(r->pixels), 16u + 32u) << "the codes padded to 16 bytes, then the header";

    DescPtr back = Decode(r.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, OG_TYPE_CMP);
    EXPECT_EQ(back->flags, OG_FLAG_KEYED | 255u);
    EXPECT_EQ(back->dataSize, 8 * 4) << "stride 8, rows up to a multiple of 4";
    EXPECT_EQ(indices(back.get()), (std::vector<Bytes>{{1, 1, 255, 255, 7}, {3, 3, 3, 3, 3}}));
}

TEST_F(Packing, LongRunsAreSplitAt255) {
    struct Case {
        int length;
        uint8_t value;
        Bytes codes;
    };
    const Case cases[] = {
        {300, 9, {255, 9, 45, 9, 0, 0, 0, 1}},
        {300, 255, {0, 2, 255, 0, 0, 2, 45, 0, 0, 0, 0, 1}},
        {255, 4, {255, 4, 0, 0, 0, 1}},
        {256, 4, {255, 4, 1, 4, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        DescPtr r = Encode(cmp({Bytes(size_t(c.length), c.value)}).get());
        ASSERT_TRUE(r);
        EXPECT_EQ(codesOf(r.get()), c.codes) << c.length << " x " << int(c.value);
        DescPtr back = Decode(r.get());
        EXPECT_EQ(indices(back.get()), (std::vector<Bytes>{Bytes(size_t(c.length), c.value)}));
    }
}

TEST_F(Packing, WithoutAPaletteIndexZeroIsTransparent) {
    PaletteTable = nullptr;
    EXPECT_EQ(TransparentIndex(), 0);
    DescPtr r = Encode(cmp({{0, 0, 5}}).get());
    EXPECT_EQ(codesOf(r.get()), (Bytes{0, 2, 2, 0, 1, 5, 0, 0, 0, 1}));
}

// Alternating transparent and opaque pixels take three bytes a pixel: more than a work buffer of
// twice the data would hold.
TEST_F(Packing, EncodeOfAlternatingPixelsFits) {
    std::vector<Bytes> rows(8, Bytes(64));
    for (auto& row : rows)
        for (size_t x = 0; x < row.size(); ++x) row[x] = x % 2 ? 255 : uint8_t(x % 7);
    DescPtr r = Encode(cmp(rows).get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->dataSize, 8 * (32 * 4 + 32 * 2 + 2) + 2);
    EXPECT_EQ(indices(Decode(r.get()).get()), rows);
}

TEST_F(Packing, RoundTripsAndLookupAgreeOnRandomPictures) {
    std::mt19937 rng(7);
    for (int k = 0; k < 60; ++k) {
        const int w = 1 + int(rng() % 70), h = 1 + int(rng() % 20);
        std::vector<Bytes> rows(size_t(h), Bytes(size_t(w), 0));
        const uint8_t palette[] = {0, 1, 2, 200, 255};
        for (auto& row : rows) {
            size_t x = 0;
            while (x < row.size()) {
                const size_t run = 1 + rng() % (k % 3 == 0 ? 400 : 6);
                const uint8_t v = palette[rng() % 5];
                for (size_t i = 0; i < run && x < row.size(); ++i) row[x++] = v;
            }
        }
        DescPtr c = cmp(rows);
        DescPtr r = Encode(c.get());
        ASSERT_TRUE(r);
        EXPECT_EQ(indices(r.get()), rows) << "lookup in the codes, picture " << k;
        EXPECT_EQ(indices(Decode(r.get()).get()), rows) << "unpacked, picture " << k;
        EXPECT_EQ(indices(c.get()), rows);
        EXPECT_EQ(indices(ReverseImage(ReverseImage(r.get()).get()).get()), rows) << "mirrored twice " << k;
        EXPECT_EQ(indices(FlipVertical(FlipVertical(r.get()).get()).get()), rows) << "flipped twice " << k;
    }
}

TEST_F(Packing, DecodeFillsOnlyTheRowsOfThePicture) {
    // Height 5: rows up to 8 are allocated, the three past the picture stay as allocated (0).
    DescPtr r = Encode(cmp(std::vector<Bytes>(5, Bytes{9, 9, 9})).get());
    DescPtr d = Decode(r.get());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->dataSize, 4 * 8);
    for (int i = 0; i < 4 * 8; ++i) EXPECT_EQ(d->pixels[i], i < 4 * 5 ? (i % 4 == 3 ? 255 : 9) : 0) << i;
}

// Codes that claim more than the picture holds (runs past the last row, literal groups cut off,
// skips across rows) write nothing outside the block, and the lookup in the codes still gives
// what the unpacked picture holds.
TEST_F(Packing, CorruptStreamsStayInsideAndLookupMatchesDecode) {
    std::mt19937 rng(11);
    for (int k = 0; k < 300; ++k) {
        Bytes codes(1 + rng() % 120);
        for (auto& b : codes) {
            const uint32_t r = rng() % 10;
            b = r < 3 ? 0 : r < 5 ? uint8_t(rng() % 4) : uint8_t(rng());
        }
        const int w = 1 + int(rng() % 12), h = 1 + int(rng() % 6);
        DescPtr r = desc(codes, w, h, OG_TYPE_RLE);
        ASSERT_TRUE(r);
        DescPtr d = Decode(r.get());
        ASSERT_TRUE(d);
        EXPECT_EQ(indices(r.get()), indices(d.get())) << "stream " << k;
        // The tools that move codes around make pictures of them too.
        DescPtr made[] = {ReverseImage(r.get()), FlipVertical(r.get())};
        for (const DescPtr& t : made) {
            ASSERT_TRUE(t) << k;
            indices(t.get());
        }
        EXPECT_TRUE(MakeRotationSquare(r.get())) << k;
    }
    // A header claiming more data than the block holds is no picture.
    EXPECT_FALSE(Decode(desc({0, 1}, 4, 4, OG_TYPE_RLE, 0, 4000).get()));
    EXPECT_EQ(GetPictureIndex(nullptr, 0, 0), 255);
}

TEST_F(Packing, WrongPackingIsReported) {
    DescPtr c = cmp({{1}});
    EXPECT_FALSE(Decode(c.get()));
    EXPECT_TRUE(reported("Not RLE format", "Decode"));
    DescPtr r = Encode(c.get());
    EXPECT_FALSE(Encode(r.get()));
    EXPECT_TRUE(reported("Encode", "Not CMP format"));
}

TEST_F(Packing, MirrorAndFlipBothPackings) {
    const std::vector<Bytes> rows = {{1, 2, 3, 255}, {4, 4, 255, 5}, {6, 7, 7, 7}};
    std::vector<Bytes> mirrored, flipped(rows.rbegin(), rows.rend());
    for (Bytes r : rows) {
        std::reverse(r.begin(), r.end());
        mirrored.push_back(r);
    }
    DescPtr c = cmp(rows);
    DescPtr r = Encode(c.get());
    for (const OgPictureHeader* d : {c.get(), r.get()}) {
        DescPtr m = ReverseImage(d), f = FlipVertical(d);
        ASSERT_TRUE(m && f);
        EXPECT_EQ(m->type, d->type);
        EXPECT_EQ(indices(m.get()), mirrored);
        EXPECT_EQ(indices(f.get()), flipped);
        EXPECT_EQ(indices(ReverseImage(m.get()).get()), rows);
        EXPECT_EQ(m->flags, d->flags) << "the header is the source's";
    }
    // 16-bit pictures: rows of width pixels, bottom row first.
    Bytes px(12);
    const uint16_t words[] = {1, 2, 3, 4, 5, 6}; // bottom row 1 2 3, top row 4 5 6
    for (int i = 0; i < 6; ++i) ogfmt::wr16(px.data() + 2 * i, words[i]);
    DescPtr wide = desc(px, 3, 2, OG_TYPE_565);
    DescPtr wm = ReverseImage(wide.get()), wf = FlipVertical(wide.get());
    ASSERT_TRUE(wm && wf);
    EXPECT_EQ(GetPixel565(wm.get(), 0, 0), 6);
    EXPECT_EQ(GetPixel565(wm.get(), 2, 1), 1);
    EXPECT_EQ(GetPixel565(wf.get(), 0, 0), 1);
    EXPECT_EQ(GetPixel565(wf.get(), 2, 1), 6);
    // The mirrored RLE codes are the row's codes in reverse order, each code whole.
    EXPECT_EQ(codesOf(ReverseImage(Encode(cmp({{1, 1, 255, 2}}).get()).get()).get()),
              (Bytes{1, 2, 0, 2, 1, 0, 2, 1, 0, 0, 0, 1}));
}

// Rows whose codes end early (a row end, a skip to a later row, the end of the picture) are
// transparent to their right; mirrored, every row keeps its pixels at the mirrored columns.
TEST_F(Packing, MirroringAnRleRowThatEndsEarly) {
    const uint8_t t = uint8_t(TransparentIndex());
    const Bytes codes = {2, 7, 0, 0,          // bottom row: two 7s, then the row ends
                         0, 3, 1, 2, 3, 0,    // a literal of three, then a skip of 1 to the next row
                         0, 2, 1, 1, 1, 9,    // top row: from column 1, one 9
                         0, 1};
    DescPtr r = desc(codes, 5, 3, OG_TYPE_RLE);
    ASSERT_TRUE(r);
    std::vector<Bytes> expected = indices(r.get());
    for (Bytes& row : expected) std::reverse(row.begin(), row.end());
    DescPtr m = ReverseImage(r.get());
    ASSERT_TRUE(m);
    EXPECT_EQ(indices(m.get()), expected);
    EXPECT_EQ(expected.back(), (Bytes{t, t, t, 7, 7}));
    EXPECT_EQ(indices(ReverseImage(m.get()).get()), indices(r.get()));
}

TEST_F(Packing, RotationSquareHoldsThePictureInItsCentre) {
    DescPtr r = Encode(cmp({{1, 2, 3}, {255, 5, 6}}).get());
    DescPtr sq = MakeRotationSquare(r.get());
    ASSERT_TRUE(sq);
    EXPECT_EQ(sq->width, 256);
    EXPECT_EQ(sq->height, 256);
    EXPECT_EQ(sq->dataSize, 65536);
    EXPECT_EQ(sq->flags, uint32_t(OG_FLAG_KEYED));
    const int ox = (256 - 3) / 2, oy = (256 - 2) / 2;
    EXPECT_EQ(GetPictureIndex(sq.get(), ox, oy), 1);
    EXPECT_EQ(GetPictureIndex(sq.get(), ox + 2, oy + 1), 6);
    EXPECT_EQ(GetPictureIndex(sq.get(), ox, oy + 1), 0) << "a skip leaves index 0, the square's transparent one";
    EXPECT_EQ(GetPictureIndex(sq.get(), ox - 1, oy), 0);
    // Larger than the square: no square.
    EXPECT_FALSE(MakeRotationSquare(Encode(cmp({Bytes(257, 1)}).get()).get()));
}

} // namespace
