// Points and rectangles of 32-bit signed coordinates. A CRect is four edges; whether the right
// and bottom edges are inclusive is the caller's convention (the scene code uses inclusive ones).
#pragma once
#include <cstdint>

struct CPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const CRect&, const CRect&) = default;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    void Offset(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Both rectangles taken with inclusive edges.
    bool IntersectsInclusive(const CRect& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    bool ContainsInclusive(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
