// The walk over the codes of an RLE picture that drawing, pixel lookup and the prepared form of a
// picture share, so that each of them reads the codes in the same way.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace og {

// Walks RLE codes in stored order (row 0 is the picture's bottom row). run(row, col, n, value)
// and literal(row, col, bytes, n) are called for the pixels the codes set; columns may lie past
// the width (callers clip). Stops at the end code, at the end of the data or at row stopRow.
template <class Run, class Literal>
void walkRle(const uint8_t* p, size_t n, int64_t stopRow, Run&& run, Literal&& literal) {
    size_t i = 0;
    int64_t row = 0, col = 0;
    while (i + 2 <= n && row < stopRow) {
        const uint8_t a = p[i], b = p[i + 1];
        i += 2;
        if (a != 0) {
            run(row, col, a, b);
            col += a;
            continue;
        }
        if (b == 0) {
            ++row;
            col = 0;
        } else if (b == 1) {
            return;
        } else if (b == 2) {
            if (i + 2 > n) return;
            const uint8_t dx = p[i], dy = p[i + 1];
            i += 2;
            // As the picture tools unpack it: a skip that crosses rows starts its new row at column 0.
            if (dy != 0) {
                row += dy;
                col = dx;
            } else {
                col += dx;
            }
        } else {
            const size_t have = std::min<size_t>(b, n - i);
            literal(row, col, p + i, static_cast<int>(have));
            if (have < b) return;
            col += b;
            i += b;
            if (i & 1) ++i; // groups stay aligned to two bytes from the data start
        }
    }
}

} // namespace og
