// Writers of QIB picture blocks in the three packings: the pixel data, padding up to 16 bytes,
// then the 32-byte header at the block's end (x and y 0, the pixels field 0).
#pragma once
#include <cstdint>
#include <vector>

#include "tg/canvas.h"
#include "tg/palette.h"

namespace tg {

// Nearest 5-6-5 value of a colour (rounded per channel, not truncated).
uint16_t to565(Rgba c);

// 16-bit: rows bottom-up, width x 2 bytes each. With a colour key, pixels whose alpha is below 128
// become the key 0xF81F (flag 0x02000000) and opaque pixels that would equal the key are moved off
// it; without one the alpha is ignored.
std::vector<uint8_t> writeQib565(const Canvas& picture, bool colourKey);

// 8-bit raw (CMP): rows bottom-up, stride rounded up to 4, the row count rounded up to 4 as the
// engine's own blocks have it; padding holds the transparent index (or 0). Flag 0x01000000 with
// the transparent index in the low byte when the picture has one.
std::vector<uint8_t> writeQibCmp(const IndexedImage& picture); // empty when the indices do not match the size

// The RLE8 codes of the picture, bottom row first: transparent pixels as skips (0, 2, n, 0), other
// pixels as runs of at most 255, (0, 0) after each row, (0, 1) at the end. No literal groups.
std::vector<uint8_t> encodeRle(const IndexedImage& picture);
// The codes in a block with flags 0x10000000 and the transparent index in the low byte.
std::vector<uint8_t> writeQibRle(const IndexedImage& picture);

} // namespace tg
