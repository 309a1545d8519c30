// Pictures: the header at the end of a block, the three packings, drawing and pixel lookup.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "internal.h"
#include "kernels.h"
#include "rle_cache.h"
#include "rle_walk.h"

namespace og {
namespace {

// Held while the table, its ready flag and its generation are set up, compared or replaced.
std::mutex g_paletteLock;
uint16_t g_palette[256];
bool g_paletteReady = false;
uint64_t g_paletteGeneration = 0; // counts the selections that changed a colour

// Before any selection 8-bit pictures show as a grey ramp, so a missing palette is visible.
void ensurePalette() {
    if (g_paletteReady) return;
    // Multiplying by 0x010101 repeats the index in all three channels: 128 gives 0x808080.
    for (int i = 0; i < 256; ++i) g_palette[i] = ogRgbTo565(uint32_t(i) * 0x010101u);
    g_paletteReady = true;
}

// The least data size a picture of this type and size can have. checkHeader bounds both sides
// before calling, so the products fit easily in 64 bits.
int64_t neededBytes(uint32_t type, int64_t w, int64_t h) {
    if (w == 0 || h == 0) return 0;
    // The last stored row needs just its w pixels, not the padding up to the stride.
    if (type == OG_TYPE_CMP) return ogfmt::cmpStride(w) * (h - 1) + w;
    if (type == OG_TYPE_565) return 2 * w * h;
    return 0; // RLE: the codes are walked within the data size
}

// The 32-byte header at the end of a live block, with the bytes in front of it.
bool blockHeader(const uint8_t* p, ogfmt::DiskHeader& h, size_t& dataBytes) {
    const size_t n = blockSize(p);
    if (n < ogfmt::kHeaderBytes) return false;
    h = ogfmt::readHeader(p + n - ogfmt::kHeaderBytes);
    // Also the header's offset in the block, which is how the setters below use it when they write
    // the header back.
    dataBytes = n - ogfmt::kHeaderBytes;
    return true;
}

// Fills v only when the header passes. The view's length is the header's dataSize, not the
// possibly larger available size, so an RLE walk ends where the picture says its codes end.
bool viewOf(const ogfmt::DiskHeader& h, const uint8_t* data, size_t available, PictureView& v) {
    if (!data || !checkHeader(h, available)) return false;
    v = PictureView{h.x, h.y, h.width, h.height, h.type, h.flags, data, static_cast<size_t>(h.dataSize)};
    return true;
}

bool blockView(const uint8_t* p, PictureView& v) {
    ogfmt::DiskHeader h;
    size_t dataBytes;
    // The order matters: h and dataBytes have no values until blockHeader succeeds.
    return blockHeader(p, h, dataBytes) && viewOf(h, p, dataBytes, v);
}

// Leaves out the pixels pointer and puts 0 in the slot after the height, so ogPutDesc stores no
// address in a block.
ogfmt::DiskHeader toDisk(const OgPictureHeader& h) {
    return ogfmt::DiskHeader{h.x, h.y, h.width, h.height, 0, h.type, h.dataSize, h.flags};
}

// What one drawPicture call hands to the drawing routines. It refers to the caller's view and must
// not outlive it; vis is not empty and level is at least 1.
struct Target {
    OgSurface* s;
    const PictureView& v;
    IRect vis; // the picture's rectangle on screen, clipped
    uint32_t level;
    const Kernels& k;
    const uint16_t* pal;
    uint64_t paletteGeneration;
};

// Screen span of picture columns [c, c + n) on stored row `row`; false when nothing is visible.
inline bool span(const Target& t, int64_t row, int64_t c, int64_t n, int& sy, int& sx1, int& sx2) {
    const int64_t y = int64_t(t.v.y) + t.v.height - 1 - row;
    if (row >= t.v.height || y < t.vis.y1 || y > t.vis.y2) return false;
    const int64_t x1 = std::max<int64_t>(int64_t(t.v.x) + c, t.vis.x1);
    // Both ends are inclusive. Codes may run past the width: with width 10, a run of 5 from column
    // 8 is cut to columns 8 and 9.
    const int64_t x2 = std::min<int64_t>(int64_t(t.v.x) + std::min<int64_t>(c + n, t.v.width) - 1, t.vis.x2);
    if (x1 > x2) return false;
    sy = static_cast<int>(y);
    sx1 = static_cast<int>(x1);
    sx2 = static_cast<int>(x2);
    return true;
}

void drawIndexed(const Target& t, uint16_t* d, const uint8_t* src, int n, bool keyed, uint8_t key) {
    for (int i = 0; i < n; ++i) {
        const uint8_t idx = src[i];
        // The key is compared as an index, not as a colour, so another index with the same colour
        // is still drawn.
        if (keyed && idx == key) continue;
        d[i] = t.level == 255 ? t.pal[idx] : blend565(t.pal[idx], d[i], t.level);
    }
}

void drawRle(const Target& t) {
    const bool keyed = (t.v.flags & OG_FLAG_KEYED) != 0;
    // The low byte of the flags is the transparent index; it counts only when OG_FLAG_KEYED is
    // set.
    const uint8_t key = static_cast<uint8_t>(t.v.flags);
    // Stored rows below the clip's bottom come first in the stream and are walked over.
    const int64_t stopRow = int64_t(t.v.y) + t.v.height - t.vis.y1;
    if (t.level == 255) {
        // A picture drawn again comes from its prepared form; tests that choose a kernel table
        // see that table's walk.
        if (&t.k == &fastKernels() && drawPreparedRle(t.s, t.v, t.vis, t.pal, t.paletteGeneration)) return;
        // Opaque: the row kernel, given the clip's rows and columns.
        const int64_t bottomY = int64_t(t.v.y) + t.v.height - 1;
        // Columns and rows go in relative to the picture, as half-open ranges. For a picture at 5,
        // 10 with height 20 and a visible part of x 8 to 12, y 15 to 25, bottomY is 29, the
        // columns are 3 up to 8 and the rows 4 up to 15.
        const RleJob job{t.v.data,
                         t.v.bytes,
                         t.v.width,
                         int64_t(t.vis.x1) - t.v.x,
                         int64_t(t.vis.x2) - t.v.x + 1,
                         bottomY - t.vis.y2,
                         std::min<int64_t>(stopRow, t.v.height),
                         bottomY,
                         t.s->pixels.get(),
                         kWidth,
                         t.v.x,
                         t.pal,
                         keyed,
                         key};
        t.k.rle(job);
        return;
    }
    // Blended drawing walks the codes here and clips each group through span. The walk ends at
    // stopRow, because later rows lie above the clip.
    walkRle(
        t.v.data, t.v.bytes, std::min<int64_t>(stopRow, t.v.height),
        [&](int64_t row, int64_t col, int n, uint8_t value) {
            int sy, sx1, sx2;
            // A run has one value, so a single key test drops all of it.
            if ((keyed && value == key) || !span(t, row, col, n, sy, sx1, sx2)) return;
            uint16_t* d = t.s->row(sy) + sx1;
            const int m = sx2 - sx1 + 1;
            const uint16_t c = t.pal[value];
            if (t.level != 255) {
                t.k.blendFill(d, m, c, t.level);
            } else if (m <= 8) {
                for (int i = 0; i < m; ++i) d[i] = c; // short runs: a call costs more than the stores
            } else {
                t.k.fill(d, m, c);
            }
        },
        [&](int64_t row, int64_t col, const uint8_t* bytes, int n) {
            int sy, sx1, sx2;
            if (!span(t, row, col, n, sy, sx1, sx2)) return;
            // The literal bytes cut off on the left: with the picture at x -3, col 0 and sx1 0,
            // the first byte used is number 3.
            const int64_t first = sx1 - (int64_t(t.v.x) + col);
            drawIndexed(t, t.s->row(sy) + sx1, bytes + first, sx2 - sx1 + 1, keyed, key);
        });
}

// Rows have a fixed stride, so the first visible pixel of each is addressed directly. The reads
// stay within the data because vis lies inside the picture and checkHeader required enough bytes
// for its size.
void drawCmp(const Target& t) {
    const bool keyed = (t.v.flags & OG_FLAG_KEYED) != 0;
    const uint8_t key = static_cast<uint8_t>(t.v.flags);
    const int64_t stride = ogfmt::cmpStride(t.v.width);
    for (int y = t.vis.y1; y <= t.vis.y2; ++y) {
        const int64_t row = int64_t(t.v.height) - 1 - (int64_t(y) - t.v.y);
        const uint8_t* src = t.v.data + row * stride + (t.vis.x1 - int64_t(t.v.x));
        drawIndexed(t, t.s->row(y) + t.vis.x1, src, t.vis.x2 - t.vis.x1 + 1, keyed, key);
    }
}

void draw565(const Target& t) {
    const bool keyed = (t.v.flags & OG_FLAG_KEY565) != 0;
    const int n = t.vis.x2 - t.vis.x1 + 1;
    // Declared outside the loop so that its storage is reused from row to row.
    std::vector<uint16_t> bounce;
    for (int y = t.vis.y1; y <= t.vis.y2; ++y) {
        const int64_t row = int64_t(t.v.height) - 1 - (int64_t(y) - t.v.y);
        const uint8_t* src = t.v.data + 2 * (row * t.v.width + (t.vis.x1 - int64_t(t.v.x)));
        uint16_t* d = t.s->row(y) + t.vis.x1;
        // With no key and no blending the row is a plain byte copy, which needs no alignment.
        if (!keyed && t.level == 255) {
            std::memcpy(d, src, size_t(n) * 2);
            continue;
        }
        const uint16_t* s16 = reinterpret_cast<const uint16_t*>(src);
        // Pixels can start at an odd address, for instance inside a pack, and must not be read
        // through a uint16_t pointer there. Such a row is copied to bounce first.
        if (reinterpret_cast<uintptr_t>(src) % alignof(uint16_t) != 0) {
            bounce.resize(size_t(n));
            std::memcpy(bounce.data(), src, size_t(n) * 2);
            s16 = bounce.data();
        }
        if (t.level == 255) {
            t.k.copyKeyed(d, s16, n, OG_KEY565);
            continue;
        }
        for (int i = 0; i < n; ++i)
            if (!keyed || s16[i] != OG_KEY565) d[i] = blend565(s16[i], d[i], t.level);
    }
}

} // namespace

bool checkHeader(const ogfmt::DiskHeader& h, size_t availableBytes) {
    // The sides are bounded before they are multiplied. Zero sides pass and draw nothing, and the
    // position is not judged here: drawPicture copes with any x and y.
    if (h.width < 0 || h.height < 0 || h.width > kMaxSide || h.height > kMaxSide) return false;
    if (int64_t(h.width) * h.height > kMaxArea) return false;
    // The sign is tested first, since a negative size would turn into a huge unsigned one.
    if (h.dataSize < 0 || static_cast<uint64_t>(h.dataSize) > availableBytes) return false;
    if (h.type != OG_TYPE_RLE && h.type != OG_TYPE_CMP && h.type != OG_TYPE_565) return false;
    // A 565 picture of 10 by 3 needs at least 60 bytes. RLE asks for none, because walkRle stops
    // at the end of the data whatever the codes say.
    return neededBytes(h.type, h.width, h.height) <= h.dataSize;
}

bool checkPictureBytes(const uint8_t* bytes, size_t size) {
    if (!bytes || size < ogfmt::kHeaderBytes) return false;
    // The header is the last thing in the bytes, so what lies in front of it is all its pixel data
    // may claim.
    return checkHeader(ogfmt::readHeader(bytes + size - ogfmt::kHeaderBytes), size - ogfmt::kHeaderBytes);
}

// Returns the shared table itself, not a copy. The generation is read under the same lock;
// drawPreparedRle uses it to tell whether its stored colours are still current.
const uint16_t* selectedPalette(uint64_t* generation) {
    std::lock_guard<std::mutex> g(g_paletteLock);
    ensurePalette();
    if (generation) *generation = g_paletteGeneration;
    return g_palette;
}

void drawPicture(OgSurface* s, const PictureView& v) {
    const uint32_t level = s->level();
    // An empty picture leaves here because the inclusive edges below would fall before its start.
    if (level == 0 || v.width == 0 || v.height == 0) return;
    // The far edges are summed in 64 bits and capped: x 2147483600 with width 100 would end at
    // 2147483699 and is held at 2147483647.
    const IRect place{v.x, v.y, int(std::min<int64_t>(int64_t(v.x) + v.width - 1, INT32_MAX)),
                      int(std::min<int64_t>(int64_t(v.y) + v.height - 1, INT32_MAX))};
    const IRect vis = intersect(place, s->clip);
    if (vis.empty()) return;
    uint64_t generation = 0;
    const uint16_t* palette = selectedPalette(&generation);
    const Target t{s, v, vis, level, kernels(), palette, generation};
    // checkHeader admits three types, so what is neither RLE nor CMP here is 565.
    if (v.type == OG_TYPE_RLE)
        drawRle(t);
    else if (v.type == OG_TYPE_CMP)
        drawCmp(t);
    else
        draw565(t);
    // Marks the whole visible rectangle, including pixels the key or the codes left untouched.
    s->dirty.mark(vis);
}

// x and y count from the picture's top left corner, not the screen's. The result is a palette
// index, or the 16-bit colour for a 565 picture; -1 means outside, transparent or not set by the
// codes.
int pictureIndexAt(const PictureView& v, int x, int y) {
    if (x < 0 || y < 0 || x >= v.width || y >= v.height) return -1;
    const int64_t row = int64_t(v.height) - 1 - y;
    const bool keyed = (v.flags & OG_FLAG_KEYED) != 0;
    const uint8_t key = static_cast<uint8_t>(v.flags);
    if (v.type == OG_TYPE_565) {
        uint16_t p;
        // Copied bytewise because the pixel may lie at an odd address.
        std::memcpy(&p, v.data + 2 * (row * v.width + x), 2);
        return (v.flags & OG_FLAG_KEY565) && p == OG_KEY565 ? -1 : p;
    }
    int found = -1;
    if (v.type == OG_TYPE_CMP) {
        found = v.data[row * ogfmt::cmpStride(v.width) + x];
    } else {
        // Stops once the wanted row is done: with height 4 and y 1, row is 2 and the walk ends at
        // row 3. A pixel that the codes skip leaves found at -1.
        walkRle(
            v.data, v.bytes, row + 1,
            [&](int64_t r, int64_t c, int n, uint8_t value) {
                if (r == row && x >= c && x < c + n) found = value;
            },
            [&](int64_t r, int64_t c, const uint8_t* bytes, int n) {
                if (r == row && x >= c && x < c + n) found = bytes[x - c];
            });
    }
    return keyed && found == key ? -1 : found;
}

} // namespace og

using og::PictureView;

void ogSelectPalette(const OgPalette* palette) {
    // Only a live block of 256 entries is read: a freed or foreign pointer keeps the selection.
    if (og::blockSize(palette) < 256 * sizeof(uint16_t)) return;
    std::lock_guard<std::mutex> g(og::g_paletteLock);
    // The scenes select their palette before every draw; only a change is a new generation.
    if (og::g_paletteReady && std::memcmp(og::g_palette, palette, sizeof og::g_palette) == 0) return;
    // The colours are copied, so the caller may free the palette afterwards.
    std::memcpy(og::g_palette, palette, sizeof og::g_palette);
    // Keeps ensurePalette from writing the grey ramp over the selection. The test above needs this
    // flag as well: a first palette of all zeros equals the untouched table, yet must still be
    // taken.
    og::g_paletteReady = true;
    ++og::g_paletteGeneration;
}

// Rewrites the header inside the block, so the next ogDrawPicture, which reads it afresh, uses the
// new position. A pointer that blockHeader refuses is ignored.
void ogSetPos(OgPicture* p, int x, int y) {
    ogfmt::DiskHeader h;
    size_t n;
    if (!og::blockHeader(p, h, n)) return;
    h.x = x;
    h.y = y;
    ogfmt::writeHeader(p + n, h);
}

void ogMovePos(OgPicture* p, int dx, int dy) {
    ogfmt::DiskHeader h;
    size_t n;
    if (!og::blockHeader(p, h, n)) return;
    // Added as unsigned because signed overflow is undefined; 2147483647 plus 1 wraps to
    // -2147483648.
    h.x = static_cast<int32_t>(static_cast<uint32_t>(h.x) + static_cast<uint32_t>(dx));
    h.y = static_cast<int32_t>(static_cast<uint32_t>(h.y) + static_cast<uint32_t>(dy));
    ogfmt::writeHeader(p + n, h);
}

void ogSetPosX(OgPicture* p, int x) {
    ogfmt::DiskHeader h;
    size_t n;
    if (!og::blockHeader(p, h, n)) return;
    h.x = x;
    ogfmt::writeHeader(p + n, h);
}

void ogSetPosY(OgPicture* p, int y) {
    ogfmt::DiskHeader h;
    size_t n;
    if (!og::blockHeader(p, h, n)) return;
    h.y = y;
    ogfmt::writeHeader(p + n, h);
}

// Reports the header's value without running checkHeader on it; 0 when there is no block with a
// header.
int ogGetWidth(const OgPicture* p) {
    ogfmt::DiskHeader h;
    size_t n;
    return og::blockHeader(p, h, n) ? h.width : 0;
}

int ogGetHeight(const OgPicture* p) {
    ogfmt::DiskHeader h;
    size_t n;
    return og::blockHeader(p, h, n) ? h.height : 0;
}

// The pixels pointer is the block itself, so the description is of use for drawing only while the
// block lives.
bool ogGetDesc(const OgPicture* p, OgPictureHeader* header) {
    ogfmt::DiskHeader h;
    size_t n;
    if (!header || !og::blockHeader(p, h, n)) return false;
    *header = OgPictureHeader{h.x, h.y, h.width, h.height, p, h.type, h.dataSize, h.flags};
    return true;
}

// Stores the fields unchecked. Drawing and pixel lookup check them in viewOf, so a bad header
// makes the picture draw nothing.
bool ogPutDesc(OgPicture* p, const OgPictureHeader* header) {
    ogfmt::DiskHeader h;
    size_t n;
    if (!header || !og::blockHeader(p, h, n)) return false;
    ogfmt::writeHeader(p + n, og::toDisk(*header));
    return true;
}

void ogDrawPicture(OgSurface* s, const OgPicture* p) {
    PictureView v;
    if (s && og::blockView(p, v)) og::drawPicture(s, v);
}

void ogDrawDesc(OgSurface* s, const OgPictureHeader* header) {
    if (!s || !header || !header->pixels) return;
    PictureView v;
    // The header comes from the caller, so its dataSize is held against the bytes that
    // bytesAvailableAt reports behind the pointer, and the draw is dropped when it claims more.
    if (og::viewOf(og::toDisk(*header), header->pixels, og::bytesAvailableAt(header->pixels), v)) og::drawPicture(s, v);
}

int ogGetPixel(const OgPicture* p, int x, int y) {
    PictureView v;
    return og::blockView(p, v) ? og::pictureIndexAt(v, x, y) : -1;
}

// Judges the fields against a size the caller supplies; the pixels pointer is not looked at.
bool ogCheckDesc(const OgPictureHeader* header, size_t availableBytes) {
    return header && og::checkHeader(og::toDisk(*header), availableBytes);
}
