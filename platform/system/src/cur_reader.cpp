/*
 * Turns the bytes of a cursor or icon directory into one 32-bit ARGB image. decode checks the
 * six-byte directory head, ranks the entries by how near their listed sides are to 32, and tries
 * each in turn with decodeImage until one is accepted. decodeImage proves that palette, pixels and
 * mask fit in the bytes it was given before it reads them, then builds the colours in one pass and
 * settles transparency in a second. The caller's Image is replaced only on success, and nothing is
 * kept between calls.
 */
#include "cur_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace sys::cur {
namespace {

uint16_t rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t rd32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

constexpr int kMaxSide = 256;

bool decodeImage(const uint8_t* p, size_t avail, int hotX, int hotY, Image& out) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (avail >= 8 && std::memcmp(p, kPng, 8) == 0) return false; // PNG images are not read
    if (avail < 40) return false;
    uint32_t headerSize = rd32(p);
    // A longer header is accepted and its extra fields ignored; the palette starts where the
    // header says it ends.
    if (headerSize < 40 || headerSize > avail) return false;
    int32_t w = static_cast<int32_t>(rd32(p + 4));
    int32_t doubledH = static_cast<int32_t>(rd32(p + 8));
    uint16_t bpp = rd16(p + 14);
    uint32_t compression = rd32(p + 16);
    uint32_t colorsUsed = rd32(p + 32);
    // The height counts the colour image and the mask; a top-down (negative) height is not used.
    if (w < 1 || w > kMaxSide || doubledH < 2 || doubledH / 2 > kMaxSide) return false;
    // A stored height of 64 gives 32 rows of colour and 32 rows of mask.
    int h = doubledH / 2;
    if (compression != 0) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;

    size_t paletteCount = 0;
    if (bpp <= 8) {
        // Zero means a full table: 16 entries at 4 bits, 256 at 8.
        paletteCount = colorsUsed ? colorsUsed : (1u << bpp);
        if (paletteCount > (1u << bpp)) return false;
    } else if (colorsUsed > 256) {
        return false;
    } else {
        paletteCount = colorsUsed; // an optional table that true-colour images do not use
    }
    size_t paletteOff = headerSize;
    size_t xorOff = paletteOff + paletteCount * 4;
    // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 * 4 = 12
    // bytes, not 9.
    size_t xorStride = (static_cast<size_t>(w) * bpp + 31) / 32 * 4;
    size_t andStride = (static_cast<size_t>(w) + 31) / 32 * 4;
    size_t xorSize = xorStride * static_cast<size_t>(h);
    size_t andSize = andStride * static_cast<size_t>(h);
    // The offset is tested first, so that the subtraction after it cannot wrap below zero.
    if (xorOff > avail || xorSize > avail - xorOff) return false;
    size_t andOff = xorOff + xorSize;
    // Only a 32-bit image may lack its mask, since it can carry alpha instead.
    bool haveMask = andSize <= avail - andOff;
    if (!haveMask && bpp != 32) return false;

    auto paletteColour = [&](size_t index) -> uint32_t {
        // A short table is legal, so a pixel can name an entry past it; that pixel becomes black
        // instead of reading pixel bytes as a colour.
        if (index >= paletteCount) return 0;
        const uint8_t* q = p + paletteOff + index * 4;
        return static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
    };

    std::vector<uint32_t> colour(static_cast<size_t>(w) * static_cast<size_t>(h));
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = p + xorOff + static_cast<size_t>(h - 1 - y) * xorStride; // rows bottom up
        uint32_t* dst = &colour[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            uint32_t c = 0;
            switch (bpp) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            case 1: c = paletteColour((row[x >> 3] >> (7 - (x & 7))) & 1); break;
            case 4: c = paletteColour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
            case 8: c = paletteColour(row[x]); break;
            case 24: {
                const uint8_t* q = row + x * 3;
                c = static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
                break;
            }
            default: {
                const uint8_t* q = row + x * 4;
                c = static_cast<uint32_t>(q[3]) << 24 | static_cast<uint32_t>(q[2]) << 16 |
                    static_cast<uint32_t>(q[1]) << 8 | q[0];
                // If alpha is zero throughout, the image is taken to have none and the mask
                // decides; otherwise it would come out wholly invisible.
                if (q[3]) anyAlpha = true;
                break;
            }
            }
            dst[x] = c;
        }
    }

    out.width = w;
    out.height = h;
    out.hotX = std::clamp(hotX, 0, w - 1);
    out.hotY = std::clamp(hotY, 0, h - 1);
    // Everything starts transparent, so the second pass leaves black pixels under a set mask bit
    // unwritten.
    out.argb.assign(colour.size(), 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* mask = haveMask ? p + andOff + static_cast<size_t>(h - 1 - y) * andStride : nullptr;
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            uint32_t c = colour[i];
            if (anyAlpha) {
                out.argb[i] = c; // the alpha channel decides; the mask is only for old displays
                continue;
            }
            uint32_t rgb = c & 0xFFFFFF;
            bool maskSet = mask && ((mask[x >> 3] >> (7 - (x & 7))) & 1);
            if (!maskSet)
                out.argb[i] = 0xFF000000u | rgb;
            else if (rgb != 0)
                out.argb[i] = 0xFF000000u; // screen-inverting pixels cannot be shown by colour: black
            // else transparent
        }
    }
    return true;
}

} // namespace

bool decode(const uint8_t* data, size_t size, Image& out, bool icon) {
    if (!data || size < 6) return false;
    // Type 2 is a cursor; type 1 an icon, whose entries hold planes and bits where a cursor
    // holds its hot spot.
    const uint16_t type = rd16(data + 2);
    if (rd16(data) != 0 || type != (icon ? 1 : 2)) return false;
    size_t count = rd16(data + 4);
    // Each entry takes 16 bytes after the head; this keeps the reads in side() and the loop inside
    // data.
    if (count == 0 || count > (size - 6) / 16) return false;

    // The image closest to the usual 32 x 32 first, as the system would choose; then the others.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    auto side = [&](size_t i, int k) {
        int v = data[6 + 16 * i + k];
        // A side is stored in one byte, where 0 stands for 256.
        return v ? v : 256;
    };
    // Ties keep file order: 16 x 16 and 48 x 48 both score 32, so the one listed first is tried
    // first.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::abs(side(a, 0) - 32) + std::abs(side(a, 1) - 32) <
               std::abs(side(b, 0) - 32) + std::abs(side(b, 1) - 32);
    });
    for (size_t i : order) {
        const uint8_t* e = data + 6 + 16 * i;
        int hotX = type == 2 ? rd16(e + 4) : 0, hotY = type == 2 ? rd16(e + 6) : 0;
        uint32_t bytes = rd32(e + 8);
        uint32_t offset = rd32(e + 12);
        if (offset >= size) continue;
        size_t avail = size - offset;
        // A byte count of zero or one that runs past the end is replaced by what remains of the
        // file.
        if (bytes != 0 && bytes < avail) avail = bytes;
        Image img;
        if (decodeImage(data + offset, avail, hotX, hotY, img)) {
            out = std::move(img);
            return true;
        }
    }
    return false;
}

} // namespace sys::cur
