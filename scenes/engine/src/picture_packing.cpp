// RLE and CMP packings: unpacking, packing, pixel lookup, mirroring, flipping and the rotation
// square.
#include "playlets/picture_packing.h"

#include <algorithm>
#include <new>
#include <vector>

#include "packing_internal.h"
#include "playlets/imaging.h"

namespace playlets {

using detail::RoundUp;
using detail::View;
using detail::ViewOf;

namespace detail {

DescPtr Finish(BlockPtr block, const OgPictureHeader& header) {
    if (!block) return nullptr;
    OgPictureHeader h = header;
    h.pixels = block.get();
    if (!ogPutDesc(block.get(), &h)) return nullptr;
    return DescOfBlock(std::move(block));
}

BlockPtr NewPictureBlock(int64_t dataBytes, const char* who) {
    BlockPtr b;
    if (dataBytes >= 0 && dataBytes <= INT32_MAX) b.reset(ogAlloc(size_t(dataBytes) + ogfmt::kHeaderBytes));
    if (!b) ShowMessage("Not enough memory", who);
    return b;
}

} // namespace detail

DescPtr DescOfBlock(BlockPtr block) {
    OgPictureHeader h;
    if (!block || !ogGetDesc(block.get(), &h) || !ogCheckDesc(&h, ogAvailableBytes(block.get()))) return nullptr;
    auto* d = new (std::nothrow) OgPictureHeader(h);
    if (!d) return nullptr;
    block.release();
    return DescPtr(d);
}

int TransparentIndex() {
    if (!PaletteTable) return 0;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = PaletteTable + 4 * i;
        if (e[0] == 255 && e[1] == 255 && e[2] == 255) return i;
    }
    return 0;
}

namespace {

// Writes of the RLE walk into a block of `limit` bytes; nothing lands beyond it.
struct BlockSink {
    uint8_t* out;
    int64_t limit;
    uint8_t transparent;
    bool stop(int64_t) const { return false; }
    void run(int64_t pos, int64_t n, uint8_t v) {
        if (pos < limit) std::memset(out + pos, v, size_t(std::min(n, limit - pos)));
    }
    void fill(int64_t pos, int64_t n) { run(pos, n, transparent); }
    void literal(int64_t pos, const uint8_t* src, size_t n) {
        if (pos < limit) std::memcpy(out + pos, src, size_t(std::min<int64_t>(int64_t(n), limit - pos)));
    }
};

// Decode's walk: the same codes as WalkRle with BlockSink, with the runs (nearly every code of
// a picture) stored 16 bytes at a time. A run may store up to 15 bytes past its end: the walk
// writes every position in order, so the next code, row end or end fill writes them again;
// below `fast` (the picture's own rows) there is room for that, and the rows past it stay as
// they were allocated.
detail::RleEnd decodeRuns(const uint8_t* p, size_t n, int64_t stride, int64_t rows, BlockSink& sink) {
    const int64_t fast = rows * stride;
    uint8_t* out = sink.out;
    size_t i = 0;
    int64_t row = 0, col = 0, base = 0;
    auto endRow = [&] {
        if (col < stride) sink.fill(base + col, stride - col);
        ++row;
        base += stride;
        col = 0;
    };
    while (i + 2 <= n) {
        const uint8_t a = p[i], b = p[i + 1];
        i += 2;
        if (a != 0) {
            const int64_t pos = base + col;
            if (pos + a + 15 <= fast) {
                uint8_t pattern[16];
                std::memset(pattern, b, sizeof pattern);
                for (int k = 0; k < a; k += 16) std::memcpy(out + pos + k, pattern, 16);
            } else {
                sink.run(pos, a, b);
            }
            col += a;
            continue;
        }
        if (b == 0) {
            endRow();
            if (row >= rows) break;
        } else if (b == 1) {
            break;
        } else if (b == 2) {
            if (i + 2 > n) break;
            const uint8_t dx = p[i], dy = p[i + 1];
            i += 2;
            for (int k = 0; k < dy && row < rows; ++k) endRow();
            if (row >= rows) break;
            sink.fill(base + col, dx);
            col += dx;
        } else {
            const size_t have = b < n - i ? b : n - i;
            sink.literal(base + col, p + i, have);
            if (have < b) break;
            col += b;
            i += b;
            if (i & 1) ++i;
        }
    }
    return detail::RleEnd{row, col};
}

// The value the walk leaves at one position: the last write that covers it.
struct ProbeSink {
    int64_t target, targetRow;
    uint8_t transparent;
    int value = -1;
    bool stop(int64_t row) const { return row > targetRow; }
    void run(int64_t pos, int64_t n, uint8_t v) {
        if (target >= pos && target < pos + n) value = v;
    }
    void fill(int64_t pos, int64_t n) { run(pos, n, transparent); }
    void literal(int64_t pos, const uint8_t* src, size_t n) {
        if (target >= pos && target < pos + int64_t(n)) value = src[target - pos];
    }
};

bool isEightBit(uint32_t type) { return type == OG_TYPE_RLE || type == OG_TYPE_CMP; }

// The length of the run of value that starts at row[x], at most `most` pixels; eight pixels are
// compared at a time.
inline int runLength(const uint8_t* row, int x, int most, uint8_t value) {
    const uint64_t pattern = uint64_t(value) * 0x0101010101010101ull;
    int run = 1;
    while (run + 8 <= most) {
        uint64_t word;
        std::memcpy(&word, row + x + run, 8);
        if (const uint64_t differ = word ^ pattern) return run + __builtin_ctzll(differ) / 8;
        run += 8;
    }
    while (run < most && row[x + run] == value) ++run;
    return run;
}

// The RLE codes of a CMP picture, bottom row first: transparent pixels as skips, others as runs
// of at most 255, a row end after each row, the end code. Written to out when Write is set;
// returns their length.
template <bool Write> size_t encodeRows(const detail::View& v, int transparent, uint8_t* out) {
    size_t n = 0;
    for (int r = 0; r < v.h; ++r) {
        const uint8_t* row = v.data + r * v.stride;
        for (int x = 0; x < v.w;) {
            const uint8_t value = row[x];
            const int run = runLength(row, x, std::min(255, v.w - x), value);
            if (value == transparent) {
                if constexpr (Write) {
                    out[n] = 0;
                    out[n + 1] = 2;
                    out[n + 2] = uint8_t(run);
                    out[n + 3] = 0;
                }
                n += 4;
            } else {
                if constexpr (Write) {
                    out[n] = uint8_t(run);
                    out[n + 1] = value;
                }
                n += 2;
            }
            x += run;
        }
        if constexpr (Write) out[n] = out[n + 1] = 0;
        n += 2;
    }
    if constexpr (Write) {
        out[n] = 0;
        out[n + 1] = 1;
    }
    return n + 2;
}

} // namespace

DescPtr Decode(const OgPictureHeader* rle) {
    View v;
    if (!ViewOf(rle, v)) return nullptr;
    const uint8_t transparent = uint8_t(TransparentIndex());
    if (v.type != OG_TYPE_RLE) {
        ShowMessage("Not RLE format", "Decode");
        return nullptr;
    }
    const int64_t dataSize = v.stride * RoundUp(v.h, 4);
    BlockPtr block = detail::NewPictureBlock(dataSize, "Decode");
    if (!block) return nullptr;
    BlockSink sink{block.get(), dataSize, transparent};
    const detail::RleEnd end = decodeRuns(v.data, v.bytes, v.stride, v.h, sink);
    // What the codes left open, up to the last row of the picture, is transparent.
    const int64_t from = end.row * v.stride + std::min(end.col, v.stride), to = int64_t(v.h) * v.stride;
    if (end.row < v.h && from < to) sink.fill(from, to - from);
    OgPictureHeader h{0, 0, v.w, v.h, nullptr, OG_TYPE_CMP, int32_t(dataSize), OG_FLAG_KEYED | transparent};
    DescPtr d = detail::Finish(std::move(block), h);
    if (!d) ShowMessage("Not enough memory", "Decode");
    return d;
}

DescPtr Encode(const OgPictureHeader* cmp) {
    View v;
    if (!ViewOf(cmp, v)) return nullptr;
    if (v.type != OG_TYPE_CMP) {
        ShowMessage("Encode", "Not CMP format");
        return nullptr;
    }
    const int transparent = TransparentIndex();
    // The codes are measured first and then written straight into the block, so no work buffer
    // is needed (one sized for the worst case would be four bytes a pixel).
    const size_t length = encodeRows<false>(v, transparent, nullptr);
    BlockPtr block = detail::NewPictureBlock(RoundUp(int64_t(length), 16), "Encode");
    if (!block) return nullptr;
    encodeRows<true>(v, transparent, block.get());
    OgPictureHeader h{0, 0, v.w, v.h, nullptr, OG_TYPE_RLE, int32_t(length), 0x100000FF};
    DescPtr d = detail::Finish(std::move(block), h);
    if (!d) ShowMessage("Not enough memory", "Encode");
    return d;
}

int GetPictureIndex(const OgPictureHeader* picture, int x, int y) {
    View v;
    const int transparent = TransparentIndex();
    if (!ViewOf(picture, v) || !isEightBit(v.type) || x < 0 || y < 0 || x >= v.w || y >= v.h) return transparent;
    const int64_t row = int64_t(v.h) - 1 - y;
    if (v.type == OG_TYPE_CMP) return v.data[row * v.stride + x];
    ProbeSink probe{row * v.stride + x, row, uint8_t(transparent)};
    const detail::RleEnd end = detail::WalkRle(v.data, v.bytes, v.stride, v.h, probe);
    // What Decode fills after the codes end, from where they ended.
    if (end.row < v.h && probe.target >= end.row * v.stride + std::min(end.col, v.stride)) return transparent;
    return probe.value < 0 ? transparent : probe.value;
}

int GetPixel565(const OgPictureHeader* picture, int x, int y) {
    View v;
    if (!ViewOf(picture, v) || v.type != OG_TYPE_565 || x < 0 || y < 0 || x >= v.w || y >= v.h) return 0;
    return ogfmt::rd16(v.data + 2 * ((int64_t(v.h) - 1 - y) * v.w + x));
}

namespace {

// The codes of an RLE picture split into rows, each row a list of whole codes (byte ranges) with
// skips across rows turned into row ends and a skip within the next row, so rows can be moved.
struct RleCode {
    size_t at = 0, len = 0; // in the source; len 0 marks a skip of dx made from a row-crossing skip
    uint8_t dx = 0;
};
using RleRow = std::vector<RleCode>;

std::vector<RleRow> splitRows(const View& v) {
    std::vector<RleRow> rows(1);
    const uint8_t* p = v.data;
    const size_t n = v.bytes;
    size_t i = 0;
    while (i + 2 <= n && int64_t(rows.size()) <= int64_t(v.h)) {
        const uint8_t a = p[i], b = p[i + 1];
        if (a != 0) {
            rows.back().push_back({i, 2});
            i += 2;
        } else if (b == 0) {
            rows.emplace_back();
            i += 2;
        } else if (b == 1) {
            break;
        } else if (b == 2) {
            if (i + 4 > n) break;
            const uint8_t dx = p[i + 2], dy = p[i + 3];
            if (dy == 0) {
                rows.back().push_back({i, 4});
            } else {
                for (int k = 0; k < dy; ++k) rows.emplace_back();
                if (dx) rows.back().push_back({0, 0, dx});
            }
            i += 4;
        } else {
            size_t len = 2 + size_t(b);
            if (i + len > n) break;
            if ((i + len) & 1) ++len;
            rows.back().push_back({i, std::min(len, n - i)});
            i += len;
        }
    }
    // The row after the last row end holds nothing unless codes followed it.
    if (rows.size() > 1 && rows.back().empty()) rows.pop_back();
    if (int64_t(rows.size()) > v.h) rows.resize(size_t(v.h));
    return rows;
}

// The pixels the codes of a row cover.
int64_t rowWidth(const View& v, const RleRow& row) {
    int64_t w = 0;
    for (const RleCode& c : row) {
        if (c.len == 0) {
            w += c.dx;
            continue;
        }
        const uint8_t* p = v.data + c.at;
        w += p[0] != 0 ? p[0] : p[1] == 2 ? p[2] : p[1];
    }
    return w;
}

// Appends one code to out; literal groups are re-padded for their new offset and, when mirror is
// set, their bytes reversed.
void putCode(std::vector<uint8_t>& out, const View& v, const RleCode& c, bool mirror) {
    if (c.len == 0) {
        out.insert(out.end(), {0, 2, c.dx, 0});
        return;
    }
    const uint8_t* p = v.data + c.at;
    if (p[0] != 0 || p[1] == 2) {
        out.insert(out.end(), p, p + c.len);
        return;
    }
    const size_t count = p[1];
    out.insert(out.end(), {0, uint8_t(count)});
    const size_t first = out.size();
    out.insert(out.end(), p + 2, p + 2 + count);
    if (mirror) std::reverse(out.begin() + long(first), out.end());
    if (out.size() & 1) out.push_back(0);
}

DescPtr finishRle(const View& v, const OgPictureHeader* source, std::vector<uint8_t> codes, const char* who) {
    codes.insert(codes.end(), {0, 1});
    const int64_t keep = std::max<int64_t>(int64_t(codes.size()), int64_t(v.bytes));
    BlockPtr block = detail::NewPictureBlock(RoundUp(keep, 16), who);
    if (!block) return nullptr;
    std::memcpy(block.get(), codes.data(), codes.size());
    OgPictureHeader h = *source;
    h.dataSize = int32_t(codes.size());
    DescPtr d = detail::Finish(std::move(block), h);
    if (!d) ShowMessage("Not enough memory", who);
    return d;
}

DescPtr copyCmp(const View& v, const OgPictureHeader* source, const char* who) {
    BlockPtr block = detail::NewPictureBlock(int64_t(v.bytes), who);
    if (!block) return nullptr;
    std::memcpy(block.get(), v.data, v.bytes);
    DescPtr d = detail::Finish(std::move(block), *source);
    if (!d) ShowMessage("Not enough memory", who);
    return d;
}

// 16-bit pictures (rows of width pixels) are mirrored and flipped row by row as well.
DescPtr flip565(const OgPictureHeader* picture, bool mirror) {
    View v;
    if (!ViewOf(picture, v) || v.type != OG_TYPE_565) return nullptr;
    DescPtr d = copyCmp(v, picture, mirror ? "ReverseImage" : "FlipVertical");
    if (!d) return nullptr;
    uint8_t* px = const_cast<uint8_t*>(d->pixels);
    const int64_t row = int64_t(v.w) * 2;
    if (mirror) {
        for (int r = 0; r < v.h; ++r) {
            uint8_t* p = px + r * row;
            for (int a = 0, b = v.w - 1; a < b; ++a, --b) {
                std::swap(p[2 * a], p[2 * b]);
                std::swap(p[2 * a + 1], p[2 * b + 1]);
            }
        }
    } else {
        for (int r = 0; r < v.h / 2; ++r)
            std::swap_ranges(px + r * row, px + (r + 1) * row, px + (int64_t(v.h) - 1 - r) * row);
    }
    return d;
}

} // namespace

DescPtr ReverseImage(const OgPictureHeader* picture) {
    View v;
    if (!ViewOf(picture, v)) return nullptr;
    if (v.type == OG_TYPE_CMP) {
        DescPtr d = copyCmp(v, picture, "ReverseImage");
        if (!d) return nullptr;
        uint8_t* px = const_cast<uint8_t*>(d->pixels);
        for (int r = 0; r < v.h; ++r) std::reverse(px + r * v.stride, px + r * v.stride + v.w);
        return d;
    }
    if (v.type == OG_TYPE_565) return flip565(picture, true);
    if (v.type != OG_TYPE_RLE) return nullptr;
    std::vector<uint8_t> codes;
    codes.reserve(v.bytes + 16);
    const std::vector<RleRow> rows = splitRows(v);
    for (size_t r = 0; r < rows.size(); ++r) {
        // A row whose codes end before the width is transparent to its right: mirrored, that
        // part comes first.
        for (int64_t left = int64_t(v.w) - rowWidth(v, rows[r]); left > 0; left -= 255)
            codes.insert(codes.end(), {0, 2, uint8_t(std::min<int64_t>(left, 255)), 0});
        for (auto it = rows[r].rbegin(); it != rows[r].rend(); ++it) putCode(codes, v, *it, true);
        if (r + 1 < rows.size() || int64_t(rows.size()) == v.h) codes.insert(codes.end(), {0, 0});
    }
    return finishRle(v, picture, std::move(codes), "ReverseImage");
}

DescPtr FlipVerticalCmp(const OgPictureHeader* cmp) {
    View v;
    if (!ViewOf(cmp, v) || v.type != OG_TYPE_CMP) return nullptr;
    DescPtr d = copyCmp(v, cmp, "FlipVerticalCmp");
    if (!d) return nullptr;
    uint8_t* px = const_cast<uint8_t*>(d->pixels);
    for (int r = 0; r < v.h / 2; ++r)
        std::swap_ranges(px + r * v.stride, px + (r + 1) * v.stride, px + (int64_t(v.h) - 1 - r) * v.stride);
    return d;
}

DescPtr FlipVerticalRle(const OgPictureHeader* rle) {
    View v;
    if (!ViewOf(rle, v) || v.type != OG_TYPE_RLE) return nullptr;
    const std::vector<RleRow> rows = splitRows(v);
    std::vector<uint8_t> codes;
    codes.reserve(v.bytes + 2 * size_t(v.h) + 16);
    // Rows the codes never reached are the top of the picture: after the flip they come first.
    for (int64_t k = int64_t(rows.size()); k < v.h; ++k) codes.insert(codes.end(), {0, 0});
    for (size_t r = rows.size(); r-- > 0;) {
        for (const RleCode& c : rows[r]) putCode(codes, v, c, false);
        codes.insert(codes.end(), {0, 0});
    }
    return finishRle(v, rle, std::move(codes), "FlipVerticalRle");
}

DescPtr FlipVertical(const OgPictureHeader* picture) {
    if (picture && picture->type == OG_TYPE_565) return flip565(picture, false);
    return picture && picture->type == OG_TYPE_CMP ? FlipVerticalCmp(picture) : FlipVerticalRle(picture);
}

DescPtr MakeRotationSquare(const OgPictureHeader* rle) {
    View v;
    if (!ViewOf(rle, v) || v.type != OG_TYPE_RLE || v.w > 256 || v.h > 256) return nullptr;
    BlockPtr block = detail::NewPictureBlock(65536, "MakeRotationSquare");
    if (!block) return nullptr;
    if (v.w == 0 || v.h == 0) return detail::Finish(std::move(block), OgPictureHeader{0, 0, 256, 256, nullptr, OG_TYPE_CMP, 65536, OG_FLAG_KEYED});
    // Pixels of the picture's own layout, moved into the square; padding columns are no pixels.
    struct SquareSink {
        uint8_t* out;
        int64_t stride, width, rows, ox, oy;
        bool stop(int64_t) const { return false; }
        void put(int64_t pos, uint8_t value) {
            const int64_t r = pos / stride, c = pos % stride;
            if (r < rows && c < width) out[(r + oy) * 256 + c + ox] = value;
        }
        void run(int64_t pos, int64_t n, uint8_t value) {
            for (int64_t k = 0; k < n; ++k) put(pos + k, value);
        }
        void fill(int64_t, int64_t) {}
        void literal(int64_t pos, const uint8_t* src, size_t n) {
            for (size_t k = 0; k < n; ++k) put(pos + int64_t(k), src[k]);
        }
    } sink{block.get(), v.stride, v.w, v.h, (256 - v.w) / 2, (256 - v.h) / 2};
    detail::WalkRle(v.data, v.bytes, v.stride, v.h, sink);
    return detail::Finish(std::move(block), OgPictureHeader{0, 0, 256, 256, nullptr, OG_TYPE_CMP, 65536, OG_FLAG_KEYED});
}

} // namespace playlets
