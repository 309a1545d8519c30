/*
 * Computes every row kernel one pixel at a time with the scalar formulas of kernels.h. RLE
 * pictures are decoded by walkRle, which hands runs and literals to callbacks that clip, key and
 * colour each pixel.
 */
#include "kernels.h"
#include "rle_walk.h"

#include <cstddef>

namespace og {
namespace {

void fillRef(uint16_t* d, int n, uint16_t c) {
    for (int i = 0; i < n; ++i) d[i] = c;
}
void blendFillRef(uint16_t* d, int n, uint16_t c, uint32_t a) {
    for (int i = 0; i < n; ++i) d[i] = blend565(c, d[i], a);
}
void shadeRef(uint16_t* d, int n, int mode) {
    for (int i = 0; i < n; ++i) d[i] = shade565(d[i], mode);
}
void copyKeyedRef(uint16_t* d, const uint16_t* s, int n, uint16_t key) {
    for (int i = 0; i < n; ++i)
        if (s[i] != key) d[i] = s[i];
}
// The unnamed slack flag is ignored, as nothing past column w is read or written.
void coverageRef(uint16_t* d, int pitch, const uint8_t* cov, int covPitch, int w, int h, uint16_t c, uint32_t level,
                 bool) {
    for (int y = 0; y < h; ++y) {
        uint16_t* row = d + ptrdiff_t(y) * pitch;
        const uint8_t* cr = cov + ptrdiff_t(y) * covPitch;
        for (int i = 0; i < w; ++i) {
            // Scaling can turn faint coverage into 0: 1 at level 100 gives (100 + 127) / 255 = 0,
            // and the pixel stays as it was.
            uint32_t a = scaleCoverage(cr[i], level);
            if (a == 255)
                row[i] = c;
            else if (a != 0)
                row[i] = blend565(c, row[i], a);
        }
    }
}

// The stream walked code by code, each pixel set on its own.
void rleRef(const RleJob& j) {
    auto put = [&](int64_t row, int64_t c, uint8_t index) {
        // walkRle is given endRow but no column bounds, so this test must come before the address
        // is formed.
        if (row < j.firstRow || row >= j.endRow || c < j.firstCol || c >= j.endCol) return;
        // The key is compared with the palette index, not the colour: another index of the same
        // colour is still drawn.
        if (j.keyed && index == j.key) return;
        j.surface[(j.bottomY - row) * j.pitch + j.x + c] = j.palette[index];
    };
    walkRle(
        j.codes, j.size, j.endRow,
        [&](int64_t row, int64_t col, int n, uint8_t value) {
            for (int k = 0; k < n; ++k) put(row, col + k, value);
        },
        [&](int64_t row, int64_t col, const uint8_t* bytes, int n) {
            for (int k = 0; k < n; ++k) put(row, col + k, bytes[k]);
        });
}

} // namespace

const Kernels& referenceKernels() {
    static const Kernels k{"reference", fillRef, blendFillRef, shadeRef, copyKeyedRef, coverageRef, rleRef};
    return k;
}

} // namespace og
