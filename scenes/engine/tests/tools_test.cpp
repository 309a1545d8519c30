// The rectangle tools: every rectangle clipped to both pictures on all sides, the files they
// write, the trimming of a picture to its content and the collision test.
#include "playlets/picture_packing.h"
#include "test_support.h"

using namespace playlets;
using namespace enginetest;

namespace {

class Tools : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        selectPalette();
    }
};

// 6 x 5, pixel (x, y) holds 10 y + x + 1.
DescPtr numbered() {
    std::vector<Bytes> rows;
    for (int y = 0; y < 5; ++y) {
        Bytes r;
        for (int x = 0; x < 6; ++x) r.push_back(uint8_t(10 * y + x + 1));
        rows.push_back(r);
    }
    return cmp(rows);
}

DescPtr readQib(const std::string& path) {
    const Bytes b = readFileBytes(path);
    BlockPtr block(ogAlloc(b.size()));
    if (!b.empty()) std::memcpy(block.get(), b.data(), b.size());
    return DescOfBlock(std::move(block));
}

TEST_F(Tools, CutPictureClipsEveryEdge) {
    DescPtr src = numbered();
    struct Case {
        int x, y, w, h;
        std::vector<Bytes> expected;
    };
    const Case cases[] = {
        {1, 1, 2, 2, {{12, 13}, {22, 23}}},
        {4, 3, 5, 5, {{35, 36}, {45, 46}}},
        {-2, -1, 4, 3, {{1, 2}, {11, 12}}},
        {-10, 2, 100, 1, {{21, 22, 23, 24, 25, 26}}},
    };
    for (const Case& c : cases) {
        for (bool rle : {false, true}) {
            const std::string path = "cut.qib";
            ASSERT_EQ(CutPicture(src.get(), c.x, c.y, c.w, c.h, path.c_str(), rle, OG_TYPE_CMP), path);
            DescPtr got = readQib(path);
            ASSERT_TRUE(got);
            EXPECT_EQ(got->type, rle ? OG_TYPE_RLE : OG_TYPE_CMP);
            if (!rle) {
                EXPECT_EQ(got->flags, 0u);
                EXPECT_EQ(got->dataSize, int(ogfmt::cmpStride(got->width) * ((got->height + 3) / 4 * 4)));
            }
            EXPECT_EQ(indices(got.get()), c.expected) << c.x << "," << c.y << " rle " << rle;
        }
    }
    // Nothing of the rectangle inside, a folder that does not exist, a 16-bit cut of 8 bits.
    EXPECT_EQ(CutPicture(src.get(), 6, 0, 2, 2, "none.qib", false, OG_TYPE_CMP), "");
    EXPECT_FALSE(std::filesystem::exists("none.qib"));
    EXPECT_EQ(CutPicture(src.get(), 0, 0, 2, 2, "no/such/folder/x.qib", false, OG_TYPE_CMP), "");
    EXPECT_EQ(CutPicture(src.get(), 0, 0, 2, 2, "x.qib", false, OG_TYPE_565), "");
}

// A 16-bit cut keeps rows of its width in pixels, the layout the graphics library reads.
TEST_F(Tools, CutOf16BitPictureHasRowsOfItsWidth) {
    std::vector<uint16_t> px; // 3 x 2, bottom row first
    for (uint16_t v : {0x0101, 0x0102, 0x0103, 0x0201, 0x0202, 0x0203}) px.push_back(v);
    Bytes data(px.size() * 2);
    for (size_t i = 0; i < px.size(); ++i) ogfmt::wr16(data.data() + 2 * i, px[i]);
    DescPtr src = desc(data, 3, 2, OG_TYPE_565);
    EXPECT_EQ(GetPixel565(src.get(), 0, 0), 0x0201);
    EXPECT_EQ(GetPixel565(src.get(), 2, 1), 0x0103);
    EXPECT_EQ(GetPixel565(src.get(), 3, 1), 0);
    ASSERT_EQ(CutPicture(src.get(), 1, 0, 5, 2, "wide.qib", true, OG_TYPE_565), "wide.qib");
    const Bytes file = readFileBytes("wide.qib");
    BlockPtr b(ogAlloc(file.size()));
    std::memcpy(b.get(), file.data(), file.size());
    EXPECT_EQ(ogGetWidth(b.get()), 2);
    EXPECT_EQ(ogGetPixel(b.get(), 0, 0), 0x0202);
    EXPECT_EQ(ogGetPixel(b.get(), 1, 0), 0x0203);
    EXPECT_EQ(ogGetPixel(b.get(), 0, 1), 0x0102);
    EXPECT_EQ(ogGetPixel(b.get(), 1, 1), 0x0103);
    EXPECT_EQ(GetPixel565(cmp({{1}}).get(), 0, 0), 0) << "8-bit pictures have no 16-bit pixel";
}

TEST_F(Tools, TrimKeepsTheContentBox) {
    // Background 4 (the top-left pixel of a raw picture); content at columns 2..4, rows 1..3.
    std::vector<Bytes> rows(6, Bytes(8, 4));
    rows[1][2] = 7;
    rows[3][4] = 8;
    rows[2][3] = 4;
    DescPtr src = cmp(rows);
    const CPoint at = TrimPicture(src.get(), nullptr, "trim.qib");
    EXPECT_EQ(at, (CPoint{2, 1}));
    DescPtr got = readQib("trim.qib");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, OG_TYPE_RLE);
    EXPECT_EQ(indices(got.get()), (std::vector<Bytes>{{7, 255, 255}, {255, 255, 255}, {255, 255, 8}}));
    EXPECT_EQ(GetPictureIndex(src.get(), 0, 0), 255) << "the background was marked in the given pixels";

    // A rectangle of background only: one pixel at its top-left.
    const CRect bg{5, 4, 7, 9};
    EXPECT_EQ(TrimPicture(src.get(), &bg, "one.qib"), (CPoint{5, 4}));
    DescPtr one = readQib("one.qib");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->width, 1);
    EXPECT_EQ(one->height, 1);

    // An RLE picture's background is the transparent index.
    DescPtr r = Encode(cmp({{255, 255, 255}, {255, 9, 255}}).get());
    EXPECT_EQ(TrimPicture(r.get(), nullptr, "rle.qib"), (CPoint{1, 1}));
    EXPECT_EQ(indices(readQib("rle.qib").get()), (std::vector<Bytes>{{9}}));
}

TEST_F(Tools, SetAndCopyRectanglesClipToBothPictures) {
    struct Case {
        int x, y, w, h;
        std::vector<Bytes> expected;
    };
    const Case fills[] = {
        {-1, -1, 2, 2, {{9, 0, 0}, {0, 0, 0}}},
        {2, 1, 5, 5, {{0, 0, 0}, {0, 0, 9}}},
        {0, 0, 3, 2, {{9, 9, 9}, {9, 9, 9}}},
        {3, 0, 1, 1, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : fills) {
        DescPtr d = cmp({{0, 0, 0}, {0, 0, 0}});
        SetPictureRect(d.get(), c.w, c.x, c.y, c.h, 9);
        EXPECT_EQ(indices(d.get()), c.expected) << c.x << "," << c.y;
    }
    DescPtr src = cmp({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    struct Copy {
        int x, y, w, h, sx, sy;
        std::vector<Bytes> expected;
    };
    const Copy copies[] = {
        {1, 1, 4, 4, -1, -1, {{0, 0, 0, 0}, {0, 1, 2, 3}, {0, 4, 5, 6}, {0, 7, 8, 9}}},
        {0, 0, 4, 4, 2, 1, {{6, 0, 0, 0}, {9, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {-2, -2, 4, 4, 2, 2, {{9, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {0, 0, 4, 4, -2, -2, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 2}, {0, 0, 4, 5}}},
    };
    for (const Copy& c : copies) {
        DescPtr d = cmp(std::vector<Bytes>(4, Bytes(4, 0)));
        EXPECT_EQ(CopyPictureRect(d.get(), c.w, c.x, c.y, c.h, src.get(), c.sx, c.sy), 4) << "the source's stride";
        EXPECT_EQ(indices(d.get()), c.expected) << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
    }
}

TEST_F(Tools, OverlapOfOpaquePixels) {
    DescPtr a = cmp({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, OG_FLAG_KEYED);
    DescPtr hole = cmp({{1, 1, 1}, {1, 1, 1}, {1, 1, 0}}, OG_FLAG_KEYED);
    DescPtr b = Encode(cmp({{2, 255}, {255, 255}}).get()); // one opaque pixel, top-left
    struct Case {
        const OgPictureHeader* a;
        int bx, by;
        const CRect* rect;
        int expected;
    };
    const CRect topLeft{0, 0, 1, 1};
    const Case cases[] = {
        {a.get(), 2, 2, nullptr, 1},       // touching in the last row and column of the overlap
        {a.get(), 3, 0, nullptr, 0},       // side by side
        {hole.get(), 2, 2, nullptr, 0},    // over A's transparent pixel
        {a.get(), 2, 2, &topLeft, 0},      // outside the part of A that takes part
        {a.get(), 1, 1, &topLeft, 1},
        {a.get(), -1, -1, nullptr, 0},     // B's opaque pixel outside A
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesOverlap(c.a, b.get(), 0, 0, c.bx, c.by, c.rect), c.expected) << c.bx << "," << c.by;
    EXPECT_EQ(PicturesOverlap(b.get(), a.get(), 10, 10, 10, 10), 1);
    EXPECT_EQ(PicturesOverlap(nullptr, a.get(), 0, 0, 0, 0), 0);
}

} // namespace
