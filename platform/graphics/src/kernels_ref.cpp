#include "kernels.h"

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
void coverageRef(uint16_t* d, int pitch, const uint8_t* cov, int covPitch, int w, int h, uint16_t c, uint32_t level,
                 bool) {
    for (int y = 0; y < h; ++y) {
        uint16_t* row = d + ptrdiff_t(y) * pitch;
        const uint8_t* cr = cov + ptrdiff_t(y) * covPitch;
        for (int i = 0; i < w; ++i) {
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
    size_t i = 0;
    int64_t row = 0, col = 0;
    auto put = [&](int64_t c, uint8_t index) {
        if (row < j.firstRow || row >= j.endRow || c < j.firstCol || c >= j.endCol) return;
        if (j.keyed && index == j.key) return;
        j.surface[(j.bottomY - row) * j.pitch + j.x + c] = j.palette[index];
    };
    while (i + 2 <= j.size && row < j.endRow) {
        const uint8_t a = j.codes[i], b = j.codes[i + 1];
        i += 2;
        if (a != 0) {
            for (int k = 0; k < a; ++k) put(col + k, b);
            col += a;
        } else if (b == 0) {
            ++row;
            col = 0;
        } else if (b == 1) {
            return;
        } else if (b == 2) {
            if (i + 2 > j.size) return;
            const uint8_t dx = j.codes[i], dy = j.codes[i + 1];
            i += 2;
            if (dy != 0) {
                row += dy;
                col = dx;
            } else {
                col += dx;
            }
        } else {
            for (size_t k = 0; k < b; ++k) {
                if (i + k >= j.size) return;
                put(col + int64_t(k), j.codes[i + k]);
            }
            col += b;
            i += b;
            if (i & 1) ++i;
        }
    }
}

} // namespace

const Kernels& referenceKernels() {
    static const Kernels k{"reference", fillRef, blendFillRef, shadeRef, copyKeyedRef, coverageRef, rleRef};
    return k;
}

} // namespace og
