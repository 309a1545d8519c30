// File layouts of the graphics library, shared by its readers and by the build tools that write
// them. Every number is little-endian and every layout is read and written field by field.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ogfmt {

inline uint32_t rd32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline void wr32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void wr16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// ---- Picture (.qib and .dib entries): pixel data, then the 32-byte header ----
// header: x, y, width, height, pixels (0 on disk), type, data size, flags.
inline constexpr size_t kHeaderBytes = 32;
struct DiskHeader {
    int32_t x, y, width, height;
    uint32_t pixels, type;
    int32_t dataSize;
    uint32_t flags;
};
inline DiskHeader readHeader(const uint8_t* p) {
    return DiskHeader{int32_t(rd32(p)),      int32_t(rd32(p + 4)), int32_t(rd32(p + 8)),  int32_t(rd32(p + 12)),
                      rd32(p + 16),          rd32(p + 20),         int32_t(rd32(p + 24)), rd32(p + 28)};
}
inline void writeHeader(uint8_t* p, const DiskHeader& h) {
    wr32(p, uint32_t(h.x));
    wr32(p + 4, uint32_t(h.y));
    wr32(p + 8, uint32_t(h.width));
    wr32(p + 12, uint32_t(h.height));
    wr32(p + 16, h.pixels);
    wr32(p + 20, h.type);
    wr32(p + 24, uint32_t(h.dataSize));
    wr32(p + 28, h.flags);
}
// Row stride of an 8-bit raw picture.
inline constexpr int64_t cmpStride(int64_t width) { return (width + 3) & ~int64_t(3); }

// ---- Pack (.pak, .nl) ----
// header (16 bytes): magic "OGPK", version 1, entry count, offset of the index from the file start.
// index entry: name length (u8, 1..255), name bytes (stored lower-case, compared without case),
//              flags (u8: bit 0 packed with zlib), data offset (u32), stored size (u32),
//              unpacked size (u32).
// Entry data starts on 16-byte boundaries, so unpacked pixels can be used in place.
inline constexpr uint8_t kPackMagic[4] = {'O', 'G', 'P', 'K'};
inline constexpr uint32_t kPackVersion = 1;
inline constexpr size_t kPackHeaderBytes = 16;
inline constexpr uint8_t kPackFlagPacked = 1;
inline constexpr size_t kPackAlign = 16;

// ---- Palette (.pal entries of the game's packs): 256 entries of red, green, blue, 0 ----
inline constexpr size_t kPaletteBytes = 1024;

// ---- Font (.eft entries) ----
// header (32 bytes): magic "OGFT", version 1, line height, ascent, widest advance, glyph count
//                    (256: one per 1252 byte), offset of the glyph table, offset of the coverage data.
// glyph (16 bytes each): advance (i16), left bearing (i16), top (i16, from the line's top),
//                        width (u16), height (u16), pad (u16), coverage offset (u32, from the data start).
// coverage: width x height bytes per glyph, 0 transparent to 255 opaque, rows top first.
inline constexpr uint8_t kFontMagic[4] = {'O', 'G', 'F', 'T'};
inline constexpr uint32_t kFontVersion = 1;
inline constexpr size_t kFontHeaderBytes = 32;
inline constexpr size_t kGlyphBytes = 16;
inline constexpr uint32_t kFontGlyphs = 256;

} // namespace ogfmt
