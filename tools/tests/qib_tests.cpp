/*
 * Encodes tiny pictures in three pixel formats, run-length codes, plain indices and 16-bit colour,
 * and compares the bytes with values worked out by hand. In each block the pixel data comes first
 * and the header last, and rows are stored from the bottom up. The tests therefore find the header
 * from the end of the block and turn the row order round when they compare. How transparency is
 * marked differs by format and shows in the header flags.
 */
#include <gtest/gtest.h>

#include "og/formats.h"
#include "og/ograf.h"
#include "tg/qib.h"

namespace {

// The indices are given row by row from the top, and a transparent value of -1 means that no index
// is transparent.
tg::IndexedImage image(int w, int h, std::vector<uint8_t> indices, int transparent) {
    return tg::IndexedImage{w, h, std::move(indices), transparent};
}

// The header is the tail of the block, so the block must hold at least kHeaderBytes; an empty one
// would make the pointer fall before its start.
ogfmt::DiskHeader headerOf(const std::vector<uint8_t>& block) {
    return ogfmt::readHeader(block.data() + block.size() - ogfmt::kHeaderBytes);
}

using Codes = std::vector<uint8_t>;

} // namespace

TEST(RleWriter, SplitsLongRowsIntoRunsAndSkips) {
    // A pair is a count and an index, with 255 as the largest count, so 300 pixels become 255 +
    // 45. A leading 0 is an escape: 0,0 ends a row, 0,1 ends the picture, and 0,2 is followed by
    // the columns and rows to skip. Transparent pixels at the end of a row are still written as a
    // skip.
    const struct {
        const char* what;
        tg::IndexedImage picture;
        Codes codes;
    } cases[] = {
        {"300 equal pixels", image(300, 1, std::vector<uint8_t>(300, 7), 255), {255, 7, 45, 7, 0, 0, 0, 1}},
        {"300 transparent pixels", image(300, 1, std::vector<uint8_t>(300, 255), 255),
         {0, 2, 255, 0, 0, 2, 45, 0, 0, 0, 0, 1}},
        // Rows bottom first: the bottom row (2, T, T) before the top row (1, 1, T).
        {"two rows", image(3, 2, {1, 1, 255, 2, 255, 255}, 255),
         {1, 2, 0, 2, 2, 0, 0, 0, 2, 1, 0, 2, 1, 0, 0, 0, 0, 1}},
        {"no transparency", image(2, 1, {0, 0}, -1), {2, 0, 0, 0, 0, 1}},
        {"empty picture", image(0, 0, {}, 255), {0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(tg::encodeRle(c.picture), c.codes) << c.what;
}

TEST(RleWriter, BlockHoldsPaddedCodesThenHeader) {
    const auto pic = image(3, 2, {1, 1, 255, 2, 255, 255}, 255);
    const std::vector<uint8_t> block = tg::writeQibRle(pic);
    const Codes codes = tg::encodeRle(pic);
    ASSERT_EQ(block.size(), 32u + 32u); // 18 code bytes padded to 32, then the header
    // Only the code bytes are compared; the content of the padding is left open.
    EXPECT_TRUE(std::equal(codes.begin(), codes.end(), block.begin()));
    const ogfmt::DiskHeader h = headerOf(block);
    EXPECT_EQ(h.x, 0);
    EXPECT_EQ(h.y, 0);
    EXPECT_EQ(h.width, 3);
    EXPECT_EQ(h.height, 2);
    EXPECT_EQ(h.pixels, 0u);
    EXPECT_EQ(h.type, OG_TYPE_RLE);
    // The size in the header is the 18 code bytes, not the 32 they take up with padding.
    EXPECT_EQ(h.dataSize, int32_t(codes.size()));
    // The low byte of the flags carries the transparent index.
    EXPECT_EQ(h.flags, OG_FLAG_RLESKIP | 255u);
}

TEST(CmpWriter, StoresRowsBottomUpWithPaddedStrideAndRows) {
    // 3 x 5: stride 4, rows rounded up to 8.
    std::vector<uint8_t> idx(15);
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = uint8_t(i + 1);
    const std::vector<uint8_t> block = tg::writeQibCmp(image(3, 5, idx, 9));
    const ogfmt::DiskHeader h = headerOf(block);
    // Unlike the run-length format, the size here includes the padding: a stride of 4 times 8 rows
    // is 32.
    ASSERT_EQ(h.dataSize, 4 * 8);
    ASSERT_EQ(block.size(), 32u + 32u);
    EXPECT_EQ(h.type, OG_TYPE_CMP);
    EXPECT_EQ(h.flags, OG_FLAG_KEYED | 9u);
    // Row y starts at (4 - y) * 4, so the top left pixel is at byte 16 and the bottom row at byte
    // 0.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(block[size_t((5 - 1 - y) * 4 + x)], idx[size_t(y * 3 + x)]) << x << "," << y;
    EXPECT_EQ(block[3], 9);  // row padding holds the transparent index
    EXPECT_EQ(block[31], 9); // and so do the padding rows
    // A 3 by 5 picture needs 15 indices; with 14 the writer returns an empty block.
    EXPECT_TRUE(tg::writeQibCmp(image(3, 5, std::vector<uint8_t>(14), 0)).empty()) << "indices do not fill the picture";
}

TEST(Writer565, KeysTransparentPixelsAndKeepsOpaqueOnesOffTheKey) {
    tg::Canvas c(2, 2);
    c.setPixel(0, 0, tg::rgb(0xFFFFFF));
    c.setPixel(1, 0, tg::Rgba{10, 20, 30, 0}); // transparent
    // Packed into 16 bits this is 0xF81F. One step of green adds 0x20 and gives 0xF83F, so the
    // pixel stays visible in a keyed picture.
    c.setPixel(0, 1, tg::rgb(0xFF00FF));       // opaque magenta
    c.setPixel(1, 1, tg::rgb(0x840000));
    const std::vector<uint8_t> block = tg::writeQib565(c, true);
    const ogfmt::DiskHeader h = headerOf(block);
    EXPECT_EQ(h.type, OG_TYPE_565);
    EXPECT_EQ(h.flags, OG_FLAG_KEY565);
    // Two pixels of two bytes fill a row, and two rows make 8 bytes without padding.
    EXPECT_EQ(h.dataSize, 8);
    // Bottom row first, width x 2 bytes per row.
    EXPECT_EQ(ogfmt::rd16(&block[0]), 0xF83F); // magenta moved one green step off the key
    // 132 * 31 / 255 is just over 16, and 16 shifted up by 11 bits is 0x8000.
    EXPECT_EQ(ogfmt::rd16(&block[2]), 0x8000); // 0x84 = 132 rounds to red 16
    EXPECT_EQ(ogfmt::rd16(&block[4]), 0xFFFF);
    // The pixel's own colour, 10, 20, 30, is lost: zero alpha turns it into the key.
    EXPECT_EQ(ogfmt::rd16(&block[6]), OG_KEY565);

    const std::vector<uint8_t> plain = tg::writeQib565(c, false);
    EXPECT_EQ(headerOf(plain).flags, 0u);
    EXPECT_EQ(ogfmt::rd16(&plain[0]), 0xF81F) << "without a key the colour is kept as it is";
}
