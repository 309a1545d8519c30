// What the picture tools share: checked views of descriptors, result blocks and the RLE walk.
#pragma once
#include <cstdint>
#include <cstring>

#include "og/formats.h"
#include "og/ograf.h"
#include "playlets/engine.h"

namespace playlets::detail {

struct View {
    int w = 0, h = 0;
    uint32_t type = 0, flags = 0;
    const uint8_t* data = nullptr;
    size_t bytes = 0; // the header's data size, checked against what lies behind the pixels
    int64_t stride = 0;
};

// False for a null descriptor or one whose claims do not fit the bytes behind its pixels.
inline bool ViewOf(const OgPictureHeader* d, View& v) {
    if (!d || !d->pixels || !ogCheckDesc(d, ogAvailableBytes(d->pixels))) return false;
    v.w = d->width;
    v.h = d->height;
    v.type = d->type;
    v.flags = d->flags;
    v.data = d->pixels;
    v.bytes = size_t(d->dataSize);
    v.stride = ogfmt::cmpStride(d->width);
    return true;
}

// The pixels are the start of a live block, so the tools that write into them may.
inline bool Writable(const OgPictureHeader* d) { return d && d->pixels && ogBlockSize(d->pixels) != 0; }

inline int64_t RoundUp(int64_t n, int64_t to) { return (n + to - 1) / to * to; }

// A block of dataBytes + 32 with the header written behind the data, as a descriptor.
DescPtr Finish(BlockPtr block, const OgPictureHeader& header);
// A zeroed block for dataBytes of pixels and the header; null (after the message box) when
// memory runs out.
BlockPtr NewPictureBlock(int64_t dataBytes, const char* who);

// Walks RLE codes as the unpacker lays them out: position = stored row * stride + column, rows
// from the bottom, runs continuing into the next row. The sink gets
//   run(pos, n, value), literal(pos, bytes, n), fill(pos, n) (transparent), and stop(row)
// (true ends the walk). Returns the row and column where the codes ended.
struct RleEnd {
    int64_t row = 0, col = 0;
};
template <class Sink> RleEnd WalkRle(const uint8_t* p, size_t n, int64_t stride, int64_t rows, Sink& sink) {
    size_t i = 0;
    int64_t row = 0, col = 0;
    auto endRow = [&] {
        if (col < stride) sink.fill(row * stride + col, stride - col);
        ++row;
        col = 0;
    };
    while (i + 2 <= n && row < rows && !sink.stop(row)) {
        const uint8_t a = p[i], b = p[i + 1];
        i += 2;
        if (a != 0) {
            sink.run(row * stride + col, a, b);
            col += a;
        } else if (b == 0) {
            endRow();
        } else if (b == 1) {
            break;
        } else if (b == 2) {
            if (i + 2 > n) break;
            const uint8_t dx = p[i], dy = p[i + 1];
            i += 2;
            for (int k = 0; k < dy && row < rows; ++k) endRow();
            if (row >= rows) break;
            sink.fill(row * stride + col, dx);
            col += dx;
        } else {
            const size_t have = b < n - i ? b : n - i;
            sink.literal(row * stride + col, p + i, have);
            if (have < b) break;
            col += b;
            i += b;
            if (i & 1) ++i;
        }
    }
    return RleEnd{row, col};
}

} // namespace playlets::detail
