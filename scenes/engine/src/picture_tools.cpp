// The picture tools that cut, fill, copy and compare rectangles of pictures. Every rectangle is
// clipped to both pictures on all four sides before a byte moves.
#include <algorithm>
#include <vector>

#include "packing_internal.h"
#include "playlets/imaging.h"
#include "playlets/picture_packing.h"

namespace playlets {

using detail::RoundUp;
using detail::View;
using detail::ViewOf;

namespace {

// x, y, w, h clipped to a width x height picture; false when nothing is left.
bool clipRect(int64_t& x, int64_t& y, int64_t& w, int64_t& h, int64_t width, int64_t height) {
    // A negative origin takes its overhang off the size, so the pixels that remain keep their
    // places: x = -3 with w = 10 becomes x = 0 with w = 7.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    // An origin beyond the far edge makes width - x zero or negative, which the final test turns
    // into false. The callers pass 64-bit copies of their int arguments, so these sums cannot
    // overflow.
    w = std::min(w, width - x);
    h = std::min(h, height - y);
    return w > 0 && h > 0;
}

} // namespace

// x and y count from the top left corner, though rows are stored bottom-up. The result is path
// when the file was written and an empty string on any failure, so callers test for emptiness.
std::string CutPicture(const OgPictureHeader* source, int x, int y, int width, int height, const char* path,
                       bool rle, uint32_t type) {
    View v;
    if (!path || !ViewOf(source, v)) return std::string();
    DescPtr decoded;
    if (v.type == OG_TYPE_RLE) {
        // After the second ViewOf, v points into the decoded block, so decoded has to stay alive
        // until the rows are copied.
        decoded = Decode(source);
        if (!decoded || !ViewOf(decoded.get(), v)) return std::string();
    }
    const bool wide = v.type == OG_TYPE_565;
    // Pixels are never converted between 8 and 16 bits. An RLE source has been unpacked by now and
    // counts as 8-bit.
    if (wide != (type == OG_TYPE_565)) return std::string();
    int64_t cx = x, cy = y, cw = width, ch = height;
    if (!clipRect(cx, cy, cw, ch, v.w, v.h)) return std::string();
    // 16-bit rows are width pixels long (the layout the graphics library reads), 8-bit rows the
    // stride; both bottom-up with the row count rounded up to 4.
    const int64_t bpp = wide ? 2 : 1;
    const int64_t dstRow = wide ? cw * 2 : ogfmt::cmpStride(cw), srcRow = wide ? int64_t(v.w) * 2 : v.stride;
    const int64_t dataSize = dstRow * RoundUp(ch, 4);
    BlockPtr block = detail::NewPictureBlock(dataSize, "CutPicture");
    if (!block) return std::string();
    // Finds the stored row that holds the bottom line of the cut. With v.h = 10, cy = 2 and ch = 3
    // it is 5: stored rows 5, 6 and 7 are picture rows 4, 3 and 2. Copying upwards from there
    // keeps the cut bottom-up too.
    const int64_t firstRow = int64_t(v.h) - cy - ch;
    for (int64_t k = 0; k < ch; ++k)
        std::memcpy(block.get() + k * dstRow, v.data + (firstRow + k) * srcRow + cx * bpp, size_t(cw * bpp));
    DescPtr cut = detail::Finish(std::move(block), OgPictureHeader{0, 0, int32_t(cw), int32_t(ch), nullptr,
                                                                    wide ? OG_TYPE_565 : OG_TYPE_CMP,
                                                                    int32_t(dataSize), 0});
    if (!cut) {
        ShowMessage("Not enough memory", "CutPicture");
        return std::string();
    }
    const OgPictureHeader* out = cut.get();
    DescPtr encoded;
    // Only 8-bit cuts are packed; a 16-bit cut is written plain even when rle is set. The encoded
    // picture is held outside this block because out points at it until the file is written.
    if (rle && !wide) {
        encoded = Encode(cut.get());
        if (!encoded) return std::string();
        out = encoded.get();
    }
    // The file is the block byte for byte: the (padded) data, then the header.
    const uint8_t* bytes = out->pixels;
    if (!WriteDataFile(path, bytes, ogBlockSize(bytes))) return std::string();
    return std::string(path);
}

// Turns the background inside rect into the transparent index, finds the smallest box around what
// is left and has CutPicture write that box as RLE. Returns the top left corner of the box in the
// picture's own coordinates, so a caller can place the smaller picture where the old pixels were.
// A plain picture in a writable block is marked in place, so the caller's own pixels change.
CPoint TrimPicture(const OgPictureHeader* picture, const CRect* rect, const char* path) {
    View v;
    if (!ViewOf(picture, v) || (v.type != OG_TYPE_RLE && v.type != OG_TYPE_CMP)) return CPoint{};
    const bool wasRle = v.type == OG_TYPE_RLE;
    DescPtr work;
    const OgPictureHeader* cmp = picture;
    if (wasRle) {
        work = Decode(picture);
        cmp = work.get();
    } else if (!detail::Writable(picture)) {
        // Pixels that are no block of ours (a pack's) are marked on a copy.
        BlockPtr b(ogAlloc(v.bytes + ogfmt::kHeaderBytes));
        if (b) std::memcpy(b.get(), v.data, v.bytes);
        work = detail::Finish(std::move(b), *picture);
        cmp = work.get();
    }
    // Viewed again because cmp may now be a decoded or copied block; the marking loop writes
    // through this view.
    if (!ViewOf(cmp, v)) return CPoint{};
    // right and bottom are inclusive, here and in rect: a picture 100 wide runs from 0 to 99.
    int64_t left = 0, top = 0, right = v.w - 1, bottom = v.h - 1;
    if (rect) {
        left = std::max<int64_t>(rect->left, 0);
        top = std::max<int64_t>(rect->top, 0);
        right = std::min<int64_t>(rect->right, v.w - 1);
        bottom = std::min<int64_t>(rect->bottom, v.h - 1);
    }
    // A rect that misses the picture writes no file.
    if (left > right || top > bottom) return CPoint{int32_t(left), int32_t(top)};
    uint8_t* px = const_cast<uint8_t*>(v.data);
    const uint8_t transparent = uint8_t(TransparentIndex());
    // A decoded RLE picture uses the transparent index as its background. In a plain picture the
    // top left pixel of the area decides, so that pixel has to belong to the background.
    const uint8_t background = wasRle ? transparent : px[(int64_t(v.h) - 1 - top) * v.stride + left];
    // These start values lose to any real coordinate, and maxX still being -1 after the loop means
    // that no foreground pixel was found.
    int64_t minX = INT64_MAX, maxX = -1, minY = INT64_MAX, maxY = -1;
    for (int64_t y = bottom; y >= top; --y) {
        uint8_t* row = px + (int64_t(v.h) - 1 - y) * v.stride;
        for (int64_t x = left; x <= right; ++x) {
            if (row[x] == background) {
                row[x] = transparent;
                continue;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Nothing but background: one pixel, already marked transparent, is cut instead of an empty
    // box, which CutPicture would refuse.
    if (maxX < 0) {
        CutPicture(cmp, int(left), int(top), 1, 1, path, true, OG_TYPE_CMP);
        return CPoint{int32_t(left), int32_t(top)};
    }
    // Both ends belong to the box, hence the + 1: minX = 4 and maxX = 9 give a width of 6.
    CutPicture(cmp, int(minX), int(minY), int(maxX - minX + 1), int(maxY - minY + 1), path, true, OG_TYPE_CMP);
    return CPoint{int32_t(minX), int32_t(minY)};
}

// Fills part of a plain 8-bit picture in place; RLE, 16-bit and unwritable pictures are left
// alone. Mind the argument order: width stands before x, and height after y.
void SetPictureRect(const OgPictureHeader* cmp, int width, int x, int y, int height, uint8_t index) {
    View v;
    if (!ViewOf(cmp, v) || v.type != OG_TYPE_CMP || !detail::Writable(cmp)) return;
    int64_t cx = x, cy = y, cw = width, ch = height;
    if (!clipRect(cx, cy, cw, ch, v.w, v.h)) return;
    // One row of the clipped width is filled once and copied to each line, so clipping has to come
    // first.
    std::vector<uint8_t> row;
    row.assign(size_t(cw), index);
    uint8_t* px = const_cast<uint8_t*>(v.data);
    const int64_t firstRow = int64_t(v.h) - cy - ch;
    for (int64_t k = 0; k < ch; ++k) std::memcpy(px + (firstRow + k) * v.stride + cx, row.data(), size_t(cw));
}

// Copies plain 8-bit pixels, transparent ones included. sourceX and sourceY are added to the
// destination position and are not the source corner: x = 10 with sourceX = 20 reads from column
// 30. The result is the source stride even when nothing was copied, and 0 only when the source is
// no plain 8-bit picture.
int CopyPictureRect(const OgPictureHeader* dest, int width, int x, int y, int height, const OgPictureHeader* source,
                    int sourceX, int sourceY) {
    View d, s;
    if (!ViewOf(source, s) || s.type != OG_TYPE_CMP) return 0;
    const int srcStride = int(s.stride);
    if (!ViewOf(dest, d) || d.type != OG_TYPE_CMP || !detail::Writable(dest)) return srcStride;
    int64_t cx = x, cy = y, cw = width, ch = height;
    if (!clipRect(cx, cy, cw, ch, d.w, d.h)) return srcStride;
    // The same rectangle seen from the source, clipped there too.
    int64_t sx = cx + sourceX, sy = cy + sourceY;
    const int64_t sx0 = sx, sy0 = sy;
    if (!clipRect(sx, sy, cw, ch, s.w, s.h)) return srcStride;
    // What the source clipping cut off at the left and top must also be skipped in the
    // destination. With cx = 0 and sourceX = -4, sx goes from -4 to 0 and cx becomes 4.
    cx += sx - sx0;
    cy += sy - sy0;
    uint8_t* px = const_cast<uint8_t*>(d.data);
    for (int64_t k = 0; k < ch; ++k) {
        const int64_t dy = cy + k, syk = sy + k;
        // Each side flips its row with its own height, as the two pictures may differ in height.
        std::memcpy(px + (int64_t(d.h) - 1 - dy) * d.stride + cx, s.data + (int64_t(s.h) - 1 - syk) * s.stride + sx,
                    size_t(cw));
    }
    return srcStride;
}

namespace {

// A picture read as opaque or not at each pixel, unpacked first when RLE.
struct OpacityReader {
    // Points into decoded once an RLE picture is unpacked, so both live in the same object.
    View v;
    DescPtr decoded;
    int key = -1;        // 8-bit: the transparent index
    bool key565 = false; // 16-bit: the colour key applies
    bool ok = false;

    explicit OpacityReader(const OgPictureHeader* d) {
        if (!ViewOf(d, v)) return;
        if (v.type == OG_TYPE_RLE) {
            decoded = Decode(d);
            if (!decoded || !ViewOf(decoded.get(), v)) return;
            key = TransparentIndex();
        } else if (v.type == OG_TYPE_CMP) {
            // A keyed picture carries its own transparent index in the low byte of the flags;
            // others use the common one.
            key = (v.flags & OG_FLAG_KEYED) ? int(v.flags & 0xFF) : TransparentIndex();
        } else {
            key565 = (v.flags & OG_FLAG_KEY565) != 0;
        }
        ok = true;
    }
    // Positions outside the picture count as not opaque, so no caller can read beyond the pixels.
    bool opaque(int64_t x, int64_t y) const {
        if (x < 0 || y < 0 || x >= v.w || y >= v.h) return false;
        const int64_t row = int64_t(v.h) - 1 - y;
        // 16-bit rows are v.w pixels of two bytes each, so the stride is not used here.
        if (v.type == OG_TYPE_565) return !(key565 && ogfmt::rd16(v.data + 2 * (row * v.w + x)) == OG_KEY565);
        return v.data[row * v.stride + x] != key;
    }
};

} // namespace

// Returns 1 as soon as one position is opaque in both pictures, else 0. The positions place both
// pictures in one common space, while rectA is in the coordinates of a and limits which part of it
// counts.
int PicturesOverlap(const OgPictureHeader* a, const OgPictureHeader* b, int ax, int ay, int bx, int by,
                    const CRect* rectA) {
    if (!a || !b) return 0;
    int64_t a1x = ax, a1y = ay, a2x = int64_t(ax) + a->width - 1, a2y = int64_t(ay) + a->height - 1;
    if (rectA) {
        a1x = int64_t(ax) + std::max<int64_t>(rectA->left, 0);
        a1y = int64_t(ay) + std::max<int64_t>(rectA->top, 0);
        a2x = int64_t(ax) + std::min<int64_t>(rectA->right, a->width - 1);
        a2y = int64_t(ay) + std::min<int64_t>(rectA->bottom, a->height - 1);
    }
    const int64_t b2x = int64_t(bx) + b->width - 1, b2y = int64_t(by) + b->height - 1;
    // The shared area, both ends inclusive. With a at 10 and 20 wide (10 to 29) and b at 25 and 10
    // wide (25 to 34), columns 25 to 29 are compared.
    const int64_t x1 = std::max<int64_t>(a1x, bx), x2 = std::min(a2x, b2x);
    const int64_t y1 = std::max<int64_t>(a1y, by), y2 = std::min(a2y, b2y);
    // Tested before the readers are built, so pictures that lie apart cost no unpacking.
    if (x1 > x2 || y1 > y2) return 0;
    const OpacityReader ra(a), rb(b);
    if (!ra.ok || !rb.ok) return 0;
    for (int64_t y = y1; y <= y2; ++y)
        for (int64_t x = x1; x <= x2; ++x)
            if (rb.opaque(x - bx, y - by) && ra.opaque(x - ax, y - ay)) return 1;
    return 0;
}

} // namespace playlets
