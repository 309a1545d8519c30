// Entry points of the vector kernels, one set per instruction set. This header is included by
// the AVX2 file, which is compiled with -mavx2: it must hold declarations only, no inline code.
#pragma once
#include <cstddef>
#include <cstdint>

namespace og {
// An RLE picture of width columns drawn opaque within the clip: the rows of the stream from
// firstRow up to (not including) endRow and the columns from firstCol up to endCol are drawn.
// Stored row r lands on screen row bottomY - r, column c on screen column x + c.
struct RleJob {
    const uint8_t* codes;
    size_t size;
    int width;
    int64_t firstCol, endCol;
    int64_t firstRow, endRow;
    int64_t bottomY;
    uint16_t* surface;
    int pitch;
    int x;
    const uint16_t* palette;
    bool keyed;
    uint8_t key;
};
} // namespace og

#define OGRAF_SIMD_DECLS                                                                                               \
    void fill(uint16_t* d, int n, uint16_t colour);                                                                    \
    void blendFill(uint16_t* d, int n, uint16_t colour, uint32_t level);                                               \
    void shade(uint16_t* d, int n, int mode);                                                                          \
    void copyKeyed(uint16_t* d, const uint16_t* s, int n, uint16_t key);                                               \
    void rle(const og::RleJob& job);                                                                                   \
    void coverage(uint16_t* d, int pitch, const uint8_t* cov, int covPitch, int w, int h, uint16_t colour,             \
                  uint32_t level, bool slack);

namespace og::sse2 {
OGRAF_SIMD_DECLS
}
namespace og::avx2 {
OGRAF_SIMD_DECLS
}
#undef OGRAF_SIMD_DECLS
