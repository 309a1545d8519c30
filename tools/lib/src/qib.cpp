/*
 * Encodes pictures as blocks made of pixel data, zero padding and a trailing header. The three
 * writers cover 16-bit 565, plain 8-bit and run-length 8-bit data; each stores the rows bottom up
 * and hands its bytes to makeBlock. The 8-bit writers return an empty vector when the index count
 * does not match the size.
 */
#include "tg/qib.h"

#include <algorithm>
#include <cmath>

#include "og/formats.h"
#include "og/ograf.h"

namespace tg {
namespace {

// Rounds up to a multiple: 17 to 16 gives 32, while 16 and 0 stay as they are.
size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Negative sizes are refused before the casts, which would turn them into huge values.
bool wellFormed(const IndexedImage& p) {
    return p.width >= 0 && p.height >= 0 && p.indices.size() == size_t(p.width) * size_t(p.height);
}

// Data padded to 16 bytes, then the header.
std::vector<uint8_t> makeBlock(std::vector<uint8_t> data, int width, int height, uint32_t type, uint32_t flags) {
    // Taken before the resize, since the header records the length without padding: 20 bytes of
    // data are padded to 32 but recorded as 20.
    const size_t dataSize = data.size();
    data.resize(roundUp(dataSize, 16) + ogfmt::kHeaderBytes, 0);
    ogfmt::DiskHeader h{0, 0, width, height, 0, type, int32_t(dataSize), flags};
    ogfmt::writeHeader(data.data() + data.size() - ogfmt::kHeaderBytes, h);
    return data;
}

} // namespace

// Rounds to the nearest step: 128 becomes 16 in red and blue and 32 in green, and 255 gives the
// full 31 or 63.
uint16_t to565(Rgba c) {
    const auto r = uint16_t(std::lrint(float(c.r) * 31.0f / 255.0f));
    const auto g = uint16_t(std::lrint(float(c.g) * 63.0f / 255.0f));
    const auto b = uint16_t(std::lrint(float(c.b) * 31.0f / 255.0f));
    return uint16_t(r << 11 | g << 5 | b);
}

std::vector<uint8_t> writeQib565(const Canvas& picture, bool colourKey) {
    const int w = picture.width(), h = picture.height();
    std::vector<uint8_t> data(size_t(w) * size_t(h) * 2);
    for (int y = 0; y < h; ++y) {
        uint8_t* dst = data.data() + size_t(h - 1 - y) * size_t(w) * 2;
        const Rgba* src = picture.row(y);
        for (int x = 0; x < w; ++x) {
            uint16_t v = to565(src[x]);
            // The key value must mark transparent pixels alone, so an opaque pixel that lands on
            // it is moved by the lowest green bit. Without the key, alpha is ignored.
            if (colourKey) {
                if (src[x].a < 128) v = OG_KEY565;
                else if (v == OG_KEY565) v = uint16_t(OG_KEY565 ^ 0x0020); // green one step up
            }
            ogfmt::wr16(dst + size_t(x) * 2, v);
        }
    }
    return makeBlock(std::move(data), w, h, OG_TYPE_565, colourKey ? OG_FLAG_KEY565 : 0);
}

std::vector<uint8_t> writeQibCmp(const IndexedImage& picture) {
    if (!wellFormed(picture)) return {};
    const int w = picture.width, h = picture.height;
    // The row count is padded to a multiple of 4, so 5 rows take the space of 8; the spare rows
    // follow the picture's own.
    const size_t stride = size_t(ogfmt::cmpStride(w)), rows = roundUp(size_t(std::max(h, 0)), 4);
    const uint8_t pad = picture.transparentIndex >= 0 ? uint8_t(picture.transparentIndex) : 0;
    std::vector<uint8_t> data(stride * rows, pad);
    for (int y = 0; y < h; ++y)
        std::copy_n(picture.indices.data() + size_t(y) * size_t(w), size_t(w),
                    data.data() + size_t(h - 1 - y) * stride);
    // The low byte of the flags carries the transparent index.
    const uint32_t flags = picture.transparentIndex >= 0 ? OG_FLAG_KEYED | pad : 0;
    return makeBlock(std::move(data), w, h, OG_TYPE_CMP, flags);
}

// Codes are (run, value), (0, 2, run, 0) to skip transparent pixels, (0, 0) at the end of a row
// and (0, 1) at the end of the picture. With key 9 the row 5 5 5 9 becomes 3 5, 0 2 1 0, 0 0.
std::vector<uint8_t> encodeRle(const IndexedImage& picture) {
    if (!wellFormed(picture)) return {};
    const int w = picture.width, h = picture.height;
    const int key = picture.transparentIndex;
    std::vector<uint8_t> codes;
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* row = picture.indices.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w;) {
            const uint8_t v = row[x];
            // A run has to fit one byte and stays within its row: 300 equal pixels become 255 and
            // 45.
            int run = 1;
            while (x + run < w && run < 255 && row[x + run] == v) ++run;
            if (int(v) == key) codes.insert(codes.end(), {0, 2, uint8_t(run), 0});
            else codes.insert(codes.end(), {uint8_t(run), v});
            x += run;
        }
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    return codes;
}

std::vector<uint8_t> writeQibRle(const IndexedImage& picture) {
    if (!wellFormed(picture)) return {};
    const uint32_t low = picture.transparentIndex >= 0 ? uint32_t(picture.transparentIndex & 0xFF) : 0;
    return makeBlock(encodeRle(picture), picture.width, picture.height, OG_TYPE_RLE, OG_FLAG_RLESKIP | low);
}

} // namespace tg
